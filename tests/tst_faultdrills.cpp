// Fault drills: what a visitor's machine may do to the program. No CUPS
// scheduler at all, a pasted text of a million characters in the calculator,
// picture bytes that ask for gigabytes or for endless scans, a window picture
// that does not decode. Each ends in the program's own message, and the window
// goes on working afterwards.

#include "support/ErrorBoxCatcher.h"

#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/ErrorDisplay.h"
#include "platform/Screen.h"
#include "assets/AssetCatalogue.h"
#include "assets/Jpeg.h"
#include "controls/Label.h"
#include "printing/MapPrint.h"
#include "printing/PrintModule.h"
#include "printing/PrintSystem.h"
#include "windows/GalleryWindow.h"
#include "controls/Picture.h"
#include "windows/FridayWindow.h"
#include "windows/CalculatorWindow.h"
#include "windows/MapWindow.h"

#include <QClipboard>
#include <QLineEdit>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QResource>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <jpeglib.h>
#include <jerror.h>
#include <arpa/inet.h>
#include <dlfcn.h>
#include <grp.h>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <netinet/in.h>
#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>
#include <memory>

namespace {

// A copy of a catalogue picture whose frame header claims width x height.
QByteArray withFrameSize(const QString &key, int width, int height)
{
    QByteArray bytes = AssetCatalogue::data(key);
    for (const char marker : {'\xC0', '\xC2'}) {
        const qsizetype frame = bytes.indexOf(QByteArray("\xFF") + marker);
        if (frame < 0)
            continue;
        bytes[frame + 5] = char(height >> 8);
        bytes[frame + 6] = char(height & 0xFF);
        bytes[frame + 7] = char(width >> 8);
        bytes[frame + 8] = char(width & 0xFF);
        return bytes;
    }
    return {};
}

// A progressive catalogue picture whose first scan is repeated over and over:
// each repetition is another full pass for the decoder.
QByteArray withRepeatedScan(const QString &key, int repetitions)
{
    const QByteArray bytes = AssetCatalogue::data(key);
    const qsizetype scan = bytes.indexOf("\xFF\xDA");
    const qsizetype header = scan + 2 + ((uchar(bytes[scan + 2]) << 8) | uchar(bytes[scan + 3]));
    qsizetype end = header;
    // The scan's data runs up to the next marker (stuffed zeros and restarts aside).
    while (end + 1 < bytes.size()
           && !(uchar(bytes[end]) == 0xFF && bytes[end + 1] != 0 && (uchar(bytes[end + 1]) & 0xF8) != 0xD0))
        ++end;
    return bytes.left(end) + bytes.mid(scan, end - scan).repeated(repetitions) + bytes.mid(end);
}

// A local port that is bound but never listens: every connection to it is refused.
class RefusingPort
{
public:
    RefusingPort()
    {
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr *>(&address), length) == 0
            && ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) == 0)
            port = ntohs(address.sin_port);
    }
    ~RefusingPort()
    {
        if (socket >= 0)
            ::close(socket);
    }
    int port = 0;

private:
    int socket = -1;
};

// A message as the error box shows it.
QString shown(const QString &message)
{
    return ErrorDisplay::errorText(message);
}

QPushButton *printButton(MapWindow &form)
{
    return form.findChild<QPushButton *>(QStringLiteral("Button1"));
}

QString jpegError(int code)
{
    return QStringLiteral("JPEG-Fehler #%1").arg(code);
}

// The map's print button in a process that can make no thread: run as a child
// of this test, which reads its exit status.
const char printWithoutThreadsArgument[] = "--print-without-threads";

int printWithoutThreads(int argc, char **argv)
{
    Application app(argc, argv);
    // The module is loaded while the files of a private build folder can still
    // be read; then the process becomes an unprivileged user (a process limit
    // does not bind root) that may have no further process or thread.
    try {
        loadedPrintSystem();
    } catch (const AppError &error) {
        std::fprintf(stderr, "the printing module did not load: %s\n", qPrintable(error.message()));
        return 20;
    }
    if (::geteuid() == 0) {
        const gid_t nobodyGroup = 65534;
        const uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobodyGroup) != 0 || ::setuid(nobody) != 0)
            return 21;
    }
    const rlimit none = {0, 0};
    if (::setrlimit(RLIMIT_NPROC, &none) != 0)
        return 22;
    try {
        std::thread([] {}).join();
        std::fprintf(stderr, "a thread could be started\n");
        return 23;
    } catch (const std::system_error &) {
    }

    // The window is not shown: Qt's raster painter splits large fills among
    // threads of its own and, when it cannot start one, waits for that share
    // for ever. Its button is clicked all the same.
    MapWindow form;
    form.ensureControls();
    ErrorBoxCatcher catcher;
    const QString expected = shown(systemErrorMessage(EAGAIN, QString::fromLocal8Bit(std::strerror(EAGAIN))));
    // Twice: a thread that could not start leaves no handout in progress behind.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        printButton(form)->click();
        for (int waited = 0; waited < 100 && catcher.boxes.size() < attempt; ++waited)
            QTest::qWait(20);
        if (catcher.boxes.size() != attempt || catcher.boxes.last().text != expected) {
            std::fprintf(stderr, "attempt %d: %s\n", attempt,
                         catcher.boxes.isEmpty() ? "no error box" : qPrintable(catcher.boxes.last().text));
            return 24;
        }
        if (form.printing())
            return 25;
    }
    return 0;
}

} // namespace

class FaultDrillTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void unloadableModuleShowsTheLoaderText();
    void printingModuleLoadsAndAnswers();
    void refusingSchedulerShowsTheSystemError();
    void silentSchedulerTimesOutWhileTheWindowsAnswer();
    void printThreadThatCannotStartLeavesNothingInProgress();
    void millionCharacterPaste_data();
    void millionCharacterPaste();
    void hostilePictureIsRefused_data();
    void hostilePictureIsRefused();
    void refusedPictureStaysBlankWithoutFurtherErrors();
    void brokenPictureShowsItsErrorWhenPainted();

private:
    RefusingPort refusing;
    QString module;
};

void FaultDrillTest::initTestCase()
{
    // The print drills name their scheduler: a local port that refuses.
    QVERIFY(refusing.port > 0);
    qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(refusing.port));
    module = QCoreApplication::applicationDirPath() + QStringLiteral("/kirmes-printing.so");
    QVERIFY2(QFile::exists(module), qPrintable(module));
}

void FaultDrillTest::printingModuleLoadsAndAnswers()
{
    // A printer query through the loaded module answers, with the refusal of the
    // scheduler named, and no error box comes up.
    ErrorBoxCatcher catcher;
    std::atomic<bool> stop = false;
    bool drawn = false;
    Handout handout;
    handout.printer = QStringLiteral("Gibt-es-nicht");
    handout.stepWaitMs = 1000;
    handout.stop = &stop;
    handout.draw = [&](QPainter &) { drawn = true; };
    const HandoutResult result = loadedPrintSystem().print(handout);
    QCOMPARE(int(result.outcome), int(HandoutResult::Outcome::SystemError));
    QCOMPARE(result.systemError, ECONNREFUSED);
    QVERIFY(result.printer.isEmpty());
    QVERIFY(!drawn);
    QCoreApplication::processEvents();
    QVERIFY(catcher.boxes.isEmpty());
}

void FaultDrillTest::refusingSchedulerShowsTheSystemError()
{
    MapWindow form;
    form.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Screen::instance().setCursor(crMalet);
    ErrorBoxCatcher catcher;
    // Twice: a failed attempt leaves no document behind that would refuse the next.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        QTest::mouseClick(printButton(form), Qt::LeftButton);
        QTRY_COMPARE(catcher.boxes.size(), attempt);
        // The scheduler the user named refused the connection: that is no missing
        // default printer but a system error, with its code and the system's words.
        QCOMPARE(catcher.boxes.last().text,
                 shown(systemErrorMessage(ECONNREFUSED, QString::fromLocal8Bit(std::strerror(ECONNREFUSED)))));
        QCOMPARE(catcher.boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(Screen::instance().cursor(), int(crMalet));
        QVERIFY(!form.printing());
    }
    Screen::instance().setCursor(crDefault);
}

void FaultDrillTest::unloadableModuleShowsTheLoaderText()
{
    // The module is put aside for the drill and comes back during the same run.
    // This runs before anything else of the run loads it: the system's loader
    // would hand out a loaded module again without looking at its file.
    const QString aside = module + QStringLiteral(".aside");
    QVERIFY(QFile::rename(module, aside));
    auto putBack = qScopeGuard([&] {
        QFile::remove(module);
        QFile::rename(aside, module);
    });
    MapWindow form;
    form.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    ErrorBoxCatcher catcher;

    // Null: no file at the module's place.
    const QByteArray standIns[] = {QByteArray(), QByteArray("Kirmes in Tinkeln\n"), QByteArray("\x7f" "ELF\x02\x01\x01", 7)};
    for (const QByteArray &standIn : standIns) {
        QFile::remove(module);
        if (!standIn.isNull()) {
            QFile file(module);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(standIn);
        }
        // What the system's loader says of that file, in its own words. Where no
        // module lies anywhere, the box names the place the package installs it.
        QVERIFY(!::dlopen(QFile::encodeName(module).constData(), RTLD_NOW | RTLD_LOCAL));
        const QString loaderText = QString::fromLocal8Bit(::dlerror());
        const QString expected = shown(standIn.isNull() ? loaderText.mid(loaderText.indexOf(QStringLiteral(".so: "))) : loaderText);

        const qsizetype before = catcher.boxes.size();
        QTest::mouseClick(printButton(form), Qt::LeftButton);
        QTRY_COMPARE(catcher.boxes.size(), before + 1);
        if (standIn.isNull())
            QVERIFY2(catcher.boxes.last().text.endsWith(QStringLiteral("/kirmes/kirmes-printing") + expected),
                     qPrintable(catcher.boxes.last().text));
        else
            QCOMPARE(catcher.boxes.last().text, expected);
        QCOMPARE(catcher.boxes.last().icon, QMessageBox::Critical);
        QCOMPARE(Screen::instance().cursor(), int(crDefault));
        QVERIFY(!form.printing());
    }

    // Once the module is back, the next click loads it and reaches the scheduler.
    putBack.dismiss();
    QFile::remove(module);
    QVERIFY(QFile::rename(aside, module));
    QTest::mouseClick(printButton(form), Qt::LeftButton);
    QTRY_COMPARE(catcher.boxes.size(), 4);
    QVERIFY2(catcher.boxes.last().text.startsWith(systemErrorMessage(ECONNREFUSED, QString())),
             qPrintable(catcher.boxes.last().text));
}

void FaultDrillTest::silentSchedulerTimesOutWhileTheWindowsAnswer()
{
    // A scheduler that takes the connection and never says a word.
    const int silent = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    auto closeSilent = qScopeGuard([silent] { ::close(silent); });
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    QVERIFY(::bind(silent, reinterpret_cast<sockaddr *>(&address), length) == 0);
    QVERIFY(::listen(silent, 8) == 0);
    QVERIFY(::getsockname(silent, reinterpret_cast<sockaddr *>(&address), &length) == 0);
    const QByteArray refusingServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", "127.0.0.1:" + QByteArray::number(ntohs(address.sin_port)));
    auto restoreServer = qScopeGuard([&] { qputenv("CUPS_SERVER", refusingServer); });

    MapWindow form;
    form.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // While the program waits, timers fire and another window opens and paints.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(100);
    GalleryWindow gallery;
    bool galleryPainted = false;
    QTimer::singleShot(1000, this, [&] {
        gallery.showModeless();
        galleryPainted = QTest::qWaitForWindowExposed(&gallery);
        gallery.hide();
    });

    ErrorBoxCatcher catcher;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ticks = 0;
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(printButton(form), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes.size(), attempt, 8000);
        qInfo("error box %lld ms after the click", clock.elapsed());
        // Its wait over, the program closed every connection it made, and made
        // exactly two: its own check of the address, then the one it asked on
        // (a hidden reconnect would be a third). Each ends at the silent
        // scheduler after what the program had sent, none stays open.
        const auto closedByProgram = [](int taken) {
            char buffer[4096];
            ssize_t got;
            while ((got = ::recv(taken, buffer, sizeof buffer, 0)) > 0) {
            }
            return got == 0;
        };
        int connections = 0;
        for (int taken; (taken = ::accept4(silent, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)) >= 0;) {
            ++connections;
            auto closeTaken = qScopeGuard([taken] { ::close(taken); });
            QTRY_VERIFY_WITH_TIMEOUT(closedByProgram(taken), 2000);
        }
        QCOMPARE(connections, 2);
        QCOMPARE(catcher.boxes.last().text,
                 shown(systemErrorMessage(ETIMEDOUT, QString::fromLocal8Bit(std::strerror(ETIMEDOUT)))));
        // The error box came after the wait, and the timers ran all through it.
        QVERIFY2(ticks >= 30, qPrintable(QString::number(ticks)));
        QCOMPARE(Screen::instance().cursor(), int(crDefault));
        QVERIFY(!form.printing());
    }
    QVERIFY(galleryPainted);
}

void FaultDrillTest::printThreadThatCannotStartLeavesNothingInProgress()
{
    // A child that can make no thread, started anew so that it holds no state of
    // this one. In the sanitizer build LeakSanitizer would look for leaks at its
    // exit from a thread of its own, which that process cannot make; a desktop's
    // platform theme (KDE's) cannot start without a thread either.
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asanOptions = environment.value(QStringLiteral("ASAN_OPTIONS"));
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       asanOptions + (asanOptions.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("detect_leaks=0"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORMTHEME"), QString());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(printWithoutThreadsArgument)});
    QVERIFY2(child.waitForFinished(60000), "the child without threads did not end within 60 seconds");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    switch (child.exitCode()) {
    case 20: QFAIL("the printing module did not load");
    case 21: QFAIL("could not become an unprivileged user");
    case 22: QFAIL("could not limit the processes");
    case 23: QFAIL("the process limit did not stop a thread");
    case 24: QFAIL("the click did not show the system error of the thread that could not start");
    case 25: QFAIL("a handout stayed in progress");
    default: break;
    }
    QCOMPARE(child.exitCode(), 0);
}

void FaultDrillTest::millionCharacterPaste_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<bool>("isNumber");

    QTest::newRow("letters") << QString(1000000, QLatin1Char('a')) << false;
    QTest::newRow("digits beyond any double") << QString(1000000, QLatin1Char('9')) << false;
    QTest::newRow("blanks") << QString(1000000, QLatin1Char(' ')) << false;
    QTest::newRow("a tiny number") << QStringLiteral("0,") + QString(999997, QLatin1Char('0')) + QLatin1Char('1') << true;
}

void FaultDrillTest::millionCharacterPaste()
{
    QFETCH(QString, pasted);
    QFETCH(bool, isNumber);

    CalculatorWindow form;
    form.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    auto *edit = form.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    edit->setFocus();
    QApplication::clipboard()->setText(pasted);
    // Ctrl+V as the keyboard sends it: the control character 22 as its text.
    QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
    QApplication::sendEvent(edit, &paste);
    const QString entry = edit->text();
    QVERIFY(!entry.isEmpty());
    QVERIFY(pasted.startsWith(entry));

    ErrorBoxCatcher catcher;
    QTest::keyClick(edit, Qt::Key_Return);
    const Label *beer = form.findChild<Label *>(QStringLiteral("Label10"));
    if (isNumber) {
        QVERIFY(catcher.boxes.isEmpty());
        QCOMPARE(beer->text(), QStringLiteral("0,00 Liter Bier."));
    } else {
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].text, QStringLiteral("'%1' ist kein gültiger Gleitkommawert.").arg(entry));
        QVERIFY(beer->text().isEmpty());
    }

    // The calculator goes on as before.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("15"));
    QCOMPARE(edit->text(), QStringLiteral("15"));
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    QCOMPARE(beer->text(), QStringLiteral("3,00 Liter Bier."));
    QCOMPARE(catcher.boxes.size(), isNumber ? 0 : 1);
}

void FaultDrillTest::hostilePictureIsRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // Without the limits these ask for 12.7 GB of picture and 2.7 GB of
    // coefficients, and for a thousand passes over the picture.
    QTest::newRow("baseline of 65000 x 65000") << withFrameSize(QStringLiteral("Form8.Image1"), 65000, 65000)
                                               << jpegError(JERR_IMAGE_TOO_BIG);
    QTest::newRow("progressive of 30000 x 30000") << withFrameSize(QStringLiteral("Form1.Image1"), 30000, 30000)
                                                  << jpegError(JERR_IMAGE_TOO_BIG);
    QTest::newRow("one pixel over the limit") << withFrameSize(QStringLiteral("Form8.Image1"), 2049, 2048)
                                              << jpegError(JERR_IMAGE_TOO_BIG);
    QTest::newRow("a thousand scans") << withRepeatedScan(QStringLiteral("SwatForm.Image2"), 1000)
                                      << jpegError(JERR_BAD_PROGRESSION);
}

void FaultDrillTest::hostilePictureIsRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    // The header alone is harmless and still read.
    QVERIFY(Jpeg::readHeader(bytes).width > 0);
    try {
        Jpeg::decode(bytes);
        QFAIL("the picture was decoded");
    } catch (const AppError &raised) {
        QCOMPARE(raised.message(), error);
    }
}

void FaultDrillTest::refusedPictureStaysBlankWithoutFurtherErrors()
{
    // At the limit a picture is still decoded: the limit refuses only what lies beyond.
    const QByteArray atLimit = withFrameSize(QStringLiteral("Form8.Image1"), 2048, 2048);
    try {
        QCOMPARE(Jpeg::decode(atLimit).size(), QSize(2048, 2048));
    } catch (const AppError &raised) {
        QVERIFY2(raised.message() != jpegError(JERR_IMAGE_TOO_BIG), "refused at the limit");
    }
    QCOMPARE(Jpeg::decode(withRepeatedScan(QStringLiteral("SwatForm.Image2"), Jpeg::ScanLimit - 10)).size(),
             QSize(104, 21));

    // A window picture that is refused raises its error once and then paints nothing.
    JpegPicture picture(withFrameSize(QStringLiteral("Form8.Image1"), 65000, 65000));
    QCOMPARE(picture.width(), 65000);
    QVERIFY_THROWS_EXCEPTION(AppError, picture.image());
    QVERIFY(picture.image().isNull());
}

void FaultDrillTest::brokenPictureShowsItsErrorWhenPainted()
{
    // While the day window is made and builds its controls, its poster comes from the drill's resource
    // file: the program's own pictures are taken away and put back behind it, so
    // the drill's bytes are found first. Those bytes stay registered as long as
    // the window holds them.
    const QString broken = QStringLiteral(KIRMES_BROKEN_PICTURES);
    std::unique_ptr<FridayWindow> form;
    {
        Q_CLEANUP_RESOURCE(assets);
        const auto restore = qScopeGuard([] { Q_INIT_RESOURCE(assets); });
        QVERIFY(QResource::registerResource(broken, QStringLiteral("/assets")));
        form = std::make_unique<FridayWindow>();
        // The window builds its controls, and so takes its poster, now.
        form->ensureControls();
    }
    const auto unregister = qScopeGuard([&form, broken] {
        form.reset();
        QResource::unregisterResource(broken, QStringLiteral("/assets"));
    });
    const JpegPicture *poster = form->findChild<Picture *>(QStringLiteral("Image1"))->picture();
    QCOMPARE(QSize(poster->width(), poster->height()), QSize(104, 21));
    QVERIFY(!AssetCatalogue::data(QStringLiteral("Form8.Image1")).isEmpty());

    // The poster is decoded on its first paint, whose error reaches the error box.
    ErrorBoxCatcher catcher;
    form->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    QTRY_COMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, jpegError(JERR_NO_QUANT_TABLE) + QLatin1Char('.'));
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(catcher.boxes[0].title, ::applicationTitle());

    // The window goes on; the poster stays blank without raising its error again.
    form->repaint();
    QTest::qWait(100);
    QCOMPARE(catcher.boxes.size(), 1);
    QVERIFY(form->isVisible());
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], printWithoutThreadsArgument) == 0)
        return printWithoutThreads(argc, argv);
    // The printing layer looks for a scheduler at an address where none runs,
    // and no user settings name a printer.
    QTemporaryDir home;
    qputenv("CUPS_SERVER", (home.path() + QStringLiteral("/no-cups.sock")).toLocal8Bit());
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    Application app(argc, argv);
    FaultDrillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faultdrills.moc"
