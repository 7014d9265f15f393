// A long visit in little: the game window opened, played and closed 200 times,
// every window shown and hidden 200 times, every asset decoded again and again.
// The heap in use must not grow from round to round, and in the sanitizer build
// LeakSanitizer, the judge of leaks, checks at exit that nothing was lost. The
// test runs with glibc's thread cache of freed chunks switched off
// (GLIBC_TUNABLES=glibc.malloc.tcache_count=0, set by CTest): glibc counts the
// chunks held there as in use, and a long run fills that cache slowly.

#include "support/Trigger.h"
#include "support/OpenWindows.h"

#include "app/WindowSet.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "assets/AssetCatalogue.h"
#include "windows/HubWindow.h"
#include "windows/FarewellDialog.h"
#include "game/GameWindow.h"

#include <QtTest>
#include <cstddef>
#include <cstdlib>
#include <functional>
#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
#define KIRMES_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIRMES_ASAN 1
#endif
#endif
#ifdef KIRMES_ASAN
// From the sanitizer runtime (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int rounds = 200;

// The chunks in use in every arena and those mapped on their own (large pictures).
long long heapInUse()
{
#ifdef KIRMES_ASAN
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 heap = mallinfo2();
    return static_cast<long long>(heap.uordblks + heap.hblkhd);
#endif
}

// Runs one round a few times to fill Qt's caches (glyphs, styles), then the
// given number of rounds, and gives the growth of the heap over the latter.
long long growthOver(int count, const std::function<void()> &round)
{
    for (int i = 0; i < 10; ++i)
        round();
    QCoreApplication::processEvents();
    const long long before = heapInUse();
    for (int i = 0; i < count; ++i)
        round();
    QCoreApplication::processEvents();
    const long long growth = heapInUse() - before;
    qInfo("the heap grew by %lld bytes over %d rounds", growth, count);
    return growth;
}

// What a real leak would come to at the least: a window or a cursor picture
// lost per round is several kilobytes, so 200 of them lie far above this.
constexpr long long allowedGrowth = 64 * 1024;

int objectCount(QObject *root)
{
    return int(root->findChildren<QObject *>().size());
}

} // namespace

class LeakTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;

private slots:
    void initTestCase();
    void gameWindowOpenedPlayedAndClosed();
    void everyWindowShownAndHidden();
    void everyAssetDecoded();
};

void LeakTest::initTestCase()
{
    QCOMPARE(qgetenv("GLIBC_TUNABLES"), QByteArray("glibc.malloc.tcache_count=0"));
#ifndef KIRMES_ASAN
    // Small chunks freed go back to the arena, where they count as free, not
    // into a thread cache, where 7 of each size would still count as in use.
    constexpr int count = 8;
    constexpr std::size_t size = 1000;
    void *chunks[count];
    for (void *&chunk : chunks)
        chunk = std::malloc(size);
    const std::size_t held = mallinfo2().uordblks;
    for (void *chunk : chunks)
        std::free(chunk);
    const std::size_t freed = held - mallinfo2().uordblks;
    QVERIFY2(freed >= count * size, qPrintable(QStringLiteral("%1 of %2 bytes freed").arg(freed).arg(count * size)));
#endif
    // Offscreen windows cannot be raised nor hint their sizes; thousands of notes of that say nothing.
    static QtMessageHandler forward = nullptr;
    forward = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &message) {
        if (!message.startsWith(QLatin1String("This plugin does not support ")))
            forward(type, context, message);
    });
    windows = &createStartupForms();
    windows->hub().setProperty("centred", true);
    windows->hub().showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&windows->hub()));
}

void LeakTest::gameWindowOpenedPlayedAndClosed()
{
    const int hubObjects = objectCount(&windows->hub());
    const qsizetype topLevels = QApplication::topLevelWidgets().size();
    int played = 0;
    // One visit as the hub makes it: the window is created (registering the
    // hammer cursors anew), a game is started and ticked, a strike lands, and
    // the window is closed and destroyed.
    const auto visit = [&] {
        QTimer::singleShot(0, &windows->hub(), [&] {
            QVERIFY(openGame(*windows));
            Trigger::choose(openGame(*windows), "New1");
            for (int tick = 0; tick < 30; ++tick)
                Trigger::tick(openGame(*windows));
            openGame(*windows)->pressOnSurface(Qt::LeftButton, 60, 60);
            openGame(*windows)->releaseOnSurface(Qt::LeftButton, 60, 60);
            openGame(*windows)->client()->repaint();
            openGame(*windows)->close();
            ++played;
        });
        Trigger::click(&windows->hub(), "Image9");
    };
    const long long growth = growthOver(rounds, visit);
    QCOMPARE(played, rounds + 10);
    QVERIFY(!openGame(*windows));
    QCOMPARE(objectCount(&windows->hub()), hubObjects);
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
    QVERIFY(Screen::instance().isRegistered(crMalet) && Screen::instance().isRegistered(crMaletDown));
    QCOMPARE(Screen::instance().cursor(), int(crDefault));
    QVERIFY2(growth < allowedGrowth, qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(growth)));
}

void LeakTest::everyWindowShownAndHidden()
{
    QList<QWidget *> forms;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (isProgramWindow(window))
            forms << window;
    QCOMPARE(forms.size(), 10);
    const qsizetype topLevels = QApplication::topLevelWidgets().size();

    const auto showAndHideAll = [&] {
        for (QWidget *window : forms) {
            if (window == &windows->hub())
                continue;
            showModeless(window);
            window->repaint();
            window->hide();
        }
        // The modal path too: the farewell dialog is shown and closed again.
        QTimer::singleShot(0, &windows->hub(), [this] { windows->farewell().close(); });
        windows->farewell().showModal();
    };
    const long long growth = growthOver(rounds, showAndHideAll);
    QCOMPARE(QApplication::topLevelWidgets().size(), topLevels);
    QVERIFY2(growth < allowedGrowth, qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(growth)));
}

void LeakTest::everyAssetDecoded()
{
    const QStringList keys = AssetCatalogue::keys();
    QCOMPARE(keys.size(), 42);
    int decoded = 0;
    const auto decodeAll = [&] {
        for (const QString &key : keys) {
            const QByteArray bytes = AssetCatalogue::data(key);
            QVERIFY(!bytes.isEmpty());
            if (bytes.startsWith("\xFF\xD8")) {
                QVERIFY(!AssetCatalogue::windowPicture(key)->image().isNull());
            } else if (key.endsWith(QLatin1String("Icon")) || key == QLatin1String("MAINICON")) {
                QVERIFY(!AssetCatalogue::windowIcon(key).isNull());
                QVERIFY(!AssetCatalogue::decodeIcon(bytes).isNull());
            } else if (key == QLatin1String("Live") || key == QLatin1String("Dead")) {
                QVERIFY(!AssetCatalogue::bitmap(key).isNull());
            } else {
                const auto cursor = AssetCatalogue::cursor(key);
                QVERIFY(cursor);
                QVERIFY(!cursor->toCursor().pixmap().isNull());
            }
            ++decoded;
        }
    };
    const long long growth = growthOver(20, decodeAll);
    QCOMPARE(decoded, 30 * keys.size());
    QVERIFY2(growth < allowedGrowth, qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(growth)));
}

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    LeakTest test;
    const int failures = QTest::qExec(&test, argc, argv);
    // The windows go as the program ends, so that LeakSanitizer sees the end of a real run.
    app.destroyForms();
    return failures;
}

#include "tst_leaks.moc"
