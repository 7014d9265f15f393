// The handout against a scheduler that misbehaves: a proxy (support/cups_proxy)
// in front of the private CUPS scheduler of the print tests holds the job, stalls
// the upload or closes the connection. Each time the error box names the cause
// within a step's bound while the windows answer, and nothing of the failed
// handout is printed later, when the scheduler goes on again.

#include "support/ErrorBoxCatcher.h"

#include "platform/Application.h"
#include "platform/Screen.h"
#include "printing/MapPrint.h"
#include "windows/MapWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace {

QString state()
{
    return qEnvironmentVariable("KIRMES_CUPS");
}

QString schedulerSocket()
{
    return state() + QStringLiteral("/cups.sock");
}

QString lpstat(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("lpstat"), QStringList{QStringLiteral("-h"), schedulerSocket()} + arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

int printedFiles()
{
    return int(QDir(state() + QStringLiteral("/pdf")).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

// The system error as the error box shows it: a "." is added after a last
// character that comes after "." in character-code order.
QString systemError(int code)
{
    const QString message = QStringLiteral("Systemfehler.  Code: %1.\n%2").arg(code).arg(QString::fromLocal8Bit(std::strerror(code)));
    return message.back() > QLatin1Char('.') ? message + QLatin1Char('.') : message;
}

// The misbehaving scheduler: the proxy on a socket of its own in front of the
// private scheduler, in one of its modes.
class Proxy
{
public:
    explicit Proxy(const QString &mode) : socket(folder.path() + QStringLiteral("/proxy.sock"))
    {
        process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/cups_proxy"), {socket, schedulerSocket(), mode});
    }
    ~Proxy()
    {
        process.kill();
        process.waitForFinished(5000);
    }

    // Whether the proxy has said the line within the time, while events are handled.
    bool said(const QString &line, int waitMs = 10000)
    {
        QElapsedTimer clock;
        clock.start();
        do {
            output += QString::fromUtf8(process.readAllStandardOutput());
            if (output.split(QLatin1Char('\n')).contains(line))
                return true;
            QTest::qWait(10);
        } while (clock.elapsed() < waitMs && process.state() != QProcess::NotRunning);
        output += QString::fromUtf8(process.readAllStandardOutput());
        return output.split(QLatin1Char('\n')).contains(line);
    }
    void letGo() { ::kill(pid_t(process.processId()), SIGUSR1); }

    QTemporaryDir folder;
    QString socket;
    QProcess process;
    QString output;
};

QPushButton *printButton(MapWindow &form)
{
    return form.findChild<QPushButton *>(QStringLiteral("Button1"));
}

// A child that clicks the print button and then runs until it is told to end.
const char printUntilEndedArgument[] = "--print-until-ended";

int printUntilEnded(int argc, char **argv)
{
    Application app(argc, argv);
    MapWindow form;
    form.showModeless();
    printButton(form)->click();
    return app.exec();
}

} // namespace

class PrintFaultTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void failedHandoutIsNeverPrinted_data();
    void failedHandoutIsNeverPrinted();
    void closedConnectionNamesItsCause_data();
    void closedConnectionNamesItsCause();
    void programEndsAtOnceWhileAHandoutHangs();

private:
    std::unique_ptr<MapWindow> form;
};

void PrintFaultTest::initTestCase()
{
    if (state().isEmpty())
        QFAIL("needs the private CUPS scheduler that CTest starts (KIRMES_CUPS): run it through ctest");
    QVERIFY2(QFile::exists(schedulerSocket()), "the private CUPS scheduler is not running");
    QVERIFY2(lpstat({QStringLiteral("-d")}).contains(QStringLiteral("Kirmes-PDF")), "the private scheduler has no default printer Kirmes-PDF");
    form = std::make_unique<MapWindow>();
    form->showModeless();
}

void PrintFaultTest::init()
{
    QVERIFY2(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), "jobs are waiting in the queue");
    Screen::instance().setCursor(crDefault);
}

void PrintFaultTest::cleanup()
{
    qputenv("CUPS_SERVER", schedulerSocket().toLocal8Bit());
}

void PrintFaultTest::failedHandoutIsNeverPrinted_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("operation");

    // Create-Job: the scheduler never makes the job.
    QTest::newRow("job request held") << QStringLiteral("hold") << 0x0005;
    // Send-Document: the job exists and is cancelled.
    QTest::newRow("document held") << QStringLiteral("hold-document") << 0x0006;
    QTest::newRow("upload stalled") << QStringLiteral("stall-document") << 0x0006;
}

void PrintFaultTest::failedHandoutIsNeverPrinted()
{
    QFETCH(QString, mode);
    QFETCH(int, operation);
    Proxy proxy(mode);
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    qputenv("CUPS_SERVER", proxy.socket.toLocal8Bit());
    const int printedBefore = printedFiles();

    // While the scheduler holds the job, timers fire and another window reacts.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(100);
    ErrorBoxCatcher catcher;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(printButton(*form), Qt::LeftButton);
    QVERIFY(MapPrinter::inProgress());
    QVERIFY2(proxy.said(QStringLiteral("held %1").arg(operation)), qPrintable(proxy.output));
    const qint64 held = clock.elapsed();
    QCOMPARE(Screen::instance().cursor(), int(crHourGlass));
    MapWindow other;
    other.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.hide();

    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes.size(), 1, 10000);
    const qint64 elapsed = clock.elapsed();
    qInfo("%s: error box %lld ms after the click, %lld ms after the scheduler began to hold", qPrintable(mode),
          elapsed, elapsed - held);
    QCOMPARE(catcher.boxes[0].text, systemError(ETIMEDOUT));
    // The wait ended at the bound of the step that hangs, not at a later one:
    // the program let go of the held connection.
    QVERIFY2(proxy.said(QStringLiteral("dropped")), qPrintable(proxy.output));
    QVERIFY2(elapsed - held < 2 * MapPrinter::stepWaitMs, qPrintable(QString::number(elapsed - held)));
    QVERIFY2(ticks >= 40, qPrintable(QString::number(ticks)));
    QCOMPARE(Screen::instance().cursor(), int(crDefault));
    QVERIFY(!MapPrinter::inProgress());

    // The scheduler goes on: what it was holding never reaches it whole. The
    // proxy dropped the held request with its connection, so nothing of it is
    // left to reach the scheduler after the release.
    proxy.letGo();
    QVERIFY(proxy.said(QStringLiteral("released")));
    QCOMPARE(printedFiles(), printedBefore);
    QVERIFY2(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), "a job of the failed handout is waiting in the queue");
}

void PrintFaultTest::closedConnectionNamesItsCause_data()
{
    QTest::addColumn<QString>("mode");

    QTest::newRow("closed after a question") << QStringLiteral("close-after-question");
    QTest::newRow("closed at the job") << QStringLiteral("close-at-job");
}

void PrintFaultTest::closedConnectionNamesItsCause()
{
    QFETCH(QString, mode);
    Proxy proxy(mode);
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    qputenv("CUPS_SERVER", proxy.socket.toLocal8Bit());
    const int printedBefore = printedFiles();

    ErrorBoxCatcher catcher;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(printButton(*form), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes.size(), 1, 10000);
    qInfo("%s: error box %lld ms after the click", qPrintable(mode), clock.elapsed());
    QVERIFY2(proxy.output.contains(QStringLiteral("closed")) || proxy.said(QStringLiteral("closed"), 0), qPrintable(proxy.output));
    // The connection the scheduler closed, in the system's words: the pipe
    // broke under the request being written, or the peer reset it.
    QVERIFY2(catcher.boxes[0].text == systemError(EPIPE) || catcher.boxes[0].text == systemError(ECONNRESET),
             qPrintable(catcher.boxes[0].text));
    QVERIFY(!MapPrinter::inProgress());
    // The proxy closed the connection before the job request reached the
    // scheduler: nothing of it is left to come out later.
    QCOMPARE(printedFiles(), printedBefore);
    QVERIFY(lpstat({QStringLiteral("-o")}).trimmed().isEmpty());
}

void PrintFaultTest::programEndsAtOnceWhileAHandoutHangs()
{
    Proxy proxy(QStringLiteral("hold"));
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), proxy.socket);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(printUntilEndedArgument)});
    QVERIFY(child.waitForStarted());
    QVERIFY2(proxy.said(QStringLiteral("held 5")), qPrintable(proxy.output));

    // Ended as the desktop ends it at log-off.
    QElapsedTimer clock;
    clock.start();
    ::kill(pid_t(child.processId()), SIGTERM);
    const bool ended = child.waitForFinished(10000);
    const qint64 elapsed = clock.elapsed();
    qInfo("the program ended %lld ms after it was told to", elapsed);
    QVERIFY2(ended, "the program did not end within 10 seconds");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // It let go of the hanging connection and did not wait out the step's bound.
    QVERIFY(proxy.said(QStringLiteral("dropped")));
    QVERIFY2(elapsed < MapPrinter::stepWaitMs, qPrintable(QString::number(elapsed)));
}

int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], printUntilEndedArgument) == 0)
        return printUntilEnded(argc, argv);
    // Qt's printing and libcups talk to the private scheduler only; a user's own
    // default printer settings do not count.
    if (!state().isEmpty()) {
        qputenv("CUPS_SERVER", schedulerSocket().toLocal8Bit());
        qputenv("HOME", state().toLocal8Bit());
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
    }
    Application app(argc, argv);
    PrintFaultTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printfaults.moc"
