#include "printing/PrintModule.h"

#include "printing/PrintSystem.h"
#include "platform/AppError.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <dlfcn.h>
#include <mutex>

namespace {

// Where the module may lie, relative to the program's own folder: the package's
// private library folder, then beside the program (a build folder).
QStringList modulePlaces()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {programFolder + QStringLiteral("/" KIRMES_PRINTING_FROM_PROGRAM "/kirmes-printing.so"),
            programFolder + QStringLiteral("/kirmes-printing.so")};
}

PrintSystem *loadFrom(const QStringList &places)
{
    // The first place that holds a file decides; where none does, the loader
    // explains why the installed place could not be opened.
    QString place = places.value(0);
    for (const QString &candidate : places) {
        if (QFileInfo::exists(candidate)) {
            place = candidate;
            break;
        }
    }
    const QByteArray path = QFileInfo(place).absoluteFilePath().toLocal8Bit();
    void *module = ::dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw AppError(QString::fromLocal8Bit(::dlerror()));
    auto entry = reinterpret_cast<PrintSystem *(*)()>(::dlsym(module, "kirmesPrintSystem"));
    if (!entry) {
        const QString reason = QString::fromLocal8Bit(::dlerror());
        ::dlclose(module);
        throw AppError(reason);
    }
    return entry();
}

} // namespace

PrintSystem &loadedPrintSystem()
{
    // Kept once loaded; a failed load is not remembered, so the next print tries
    // again. Loaded on a print thread, of which each map printer has its own.
    static std::mutex loading;
    static PrintSystem *system = nullptr;
    const std::lock_guard lock(loading);
    if (!system)
        system = loadFrom(modulePlaces());
    return *system;
}
