// The handout against a scheduler that misbehaves: a proxy (support/cups_proxy)
// in front of the private CUPS scheduler of the print tests holds a question,
// the job or the document, stalls the upload, answers busy, asks for a sign-in
// or closes the connection, on the first or on a later print of the run. Each
// time the error box names the cause within a step's bound while the windows
// answer, nothing of the failed handout is printed later, and the program ends
// at once when it is closed meanwhile.

#include "support/CupsProxy.h"
#include "support/ErrorBoxCatcher.h"

#include "platform/Application.h"
#include "platform/ErrorDisplay.h"
#include "platform/Screen.h"
#include "printing/MapPrint.h"
#include "windows/CalculatorWindow.h"
#include "windows/MapWindow.h"
#include "app/WindowSet.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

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

// The system error with the system's words for it, as the error box shows it.
QString systemError(int code)
{
    return ErrorDisplay::errorText(systemErrorMessage(code, QString::fromLocal8Bit(std::strerror(code))));
}

// The box that says the handout may still print, with the job the box names
// (the test learns its number from the box) on the printer.
QString mayStillPrint(int code, const QString &shown, const QString &printer)
{
    const QRegularExpressionMatch job = QRegularExpression(QStringLiteral("Der Auftrag (\\d+) auf")).match(shown);
    return ErrorDisplay::errorText(mayStillPrintMessage(code, QString::fromLocal8Bit(std::strerror(code)),
                                                        job.hasMatch() ? job.captured(1).toInt() : -1, printer));
}

// The queue that holds every job until it is released.
const QString haltQueue = QStringLiteral("Kirmes-Halt");

// Whatever the scheduler still holds of a failed handout is given its chance
// to print: the jobs held in the halt queue are released, and the queue is
// waited for until it is empty, by which time a page that was to come lies in
// its folder (the backend writes each job whole before the job leaves the
// queue; a job whose document never came whole goes within a few seconds).
bool letTheQueueRunDry()
{
    for (const QString &line : lpstat({QStringLiteral("-o"), haltQueue}).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString job = line.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('-'), -1);
        QProcess::execute(QStringLiteral("lp"), {QStringLiteral("-h"), schedulerSocket(), QStringLiteral("-i"), job,
                                                 QStringLiteral("-H"), QStringLiteral("resume")});
    }
    QElapsedTimer clock;
    clock.start();
    while (!lpstat({QStringLiteral("-o")}).trimmed().isEmpty()) {
        if (clock.elapsed() > 30000)
            return false;
        QTest::qWait(200);
    }
    return true;
}

// The misbehaving scheduler: the proxy on a socket of its own in front of the
// private scheduler, in one of its modes.
struct Proxy : CupsProxy
{
    explicit Proxy(const QString &mode, const QStringList &options = {})
        : CupsProxy(schedulerSocket(), mode, options)
    {
    }
};

QPushButton *printButton(MapWindow &form)
{
    return form.findChild<QPushButton *>(QStringLiteral("Button1"));
}

// A child that prints as often as it is told, each print once the last has
// ended, and then runs until it is told to end.
const char printUntilEndedArgument[] = "--print-until-ended";

int printUntilEnded(int argc, char **argv, int prints)
{
    Application app(argc, argv);
    MapWindow form;
    form.showModeless();
    QTimer next;
    QObject::connect(&next, &QTimer::timeout, &form, [&] {
        if (!form.printing() && prints-- > 0)
            printButton(form)->click();
    });
    next.start(20);
    return app.exec();
}

// A child that runs as the program does, with its hub: it prints from the map
// window as often as it is told, each print once the last has ended, and when
// a line comes on its standard input, closes the hub and leaves the farewell
// dialog through Ja.
const char printThenJaArgument[] = "--print-then-ja";

int printThenJa(int argc, char **argv, int prints)
{
    Application app(argc, argv);
    MapWindow *map = nullptr;
    QTimer steps;
    QSocketNotifier told(0, QSocketNotifier::Read);
    bool closing = false;
    bool answeredJa = false;
    QObject::connect(&told, &QSocketNotifier::activated, &app, [&] {
        told.setEnabled(false);
        closing = true;
        Application::instance()->mainForm()->close();
    });
    QObject::connect(&steps, &QTimer::timeout, &app, [&] {
        if (!map) {
            for (QWidget *window : QApplication::topLevelWidgets())
                if (window->objectName() == QLatin1String("Form7"))
                    map = qobject_cast<MapWindow *>(window);
            if (!map)
                return;
            map->showModeless();
        }
        if (!closing && !map->printing() && prints-- > 0)
            printButton(*map)->click();
        for (QWidget *window : QApplication::topLevelWidgets())
            if (closing && window->objectName() == QLatin1String("Form6") && window->isVisible())
                if (QWidget *ja = window->findChild<QWidget *>(QStringLiteral("Image1"))) {
                    answeredJa = true;
                    QTest::mouseClick(ja, Qt::LeftButton, {}, QPoint(40, 40));
                }
    });
    steps.start(20);
    const int status = app.run(createStartupForms);
    // The program ended through the farewell dialog, not past it.
    return answeredJa ? status : 40;
}

// A child on a terminal (its standard input and error a terminal, as when the
// program is started from one) whose print is asked for a sign-in, which it
// declines in the dialog.
const char signInOnTerminalArgument[] = "--sign-in-on-terminal";

int signInOnTerminal(int argc, char **argv)
{
    if (!::isatty(0) || !::isatty(2)) {
        std::fprintf(stderr, "the child is not on a terminal\n");
        return 30;
    }
    Application app(argc, argv);
    MapWindow form;
    form.showModeless();
    ErrorBoxCatcher catcher;
    int asked = 0;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, &form, [&] {
        auto *dialog = form.findChild<QDialog *>(QStringLiteral("SignInDialog"));
        if (!dialog || !dialog->isVisible())
            return;
        ++asked;
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("Abbrechen"))
                button->click();
    });
    answer.start(20);
    printButton(form)->click();
    for (int waited = 0; waited < 1000 && (form.printing() || catcher.boxes.isEmpty()); ++waited)
        QTest::qWait(20);
    if (asked != 1)
        return 31;
    if (catcher.boxes.size() != 1 || catcher.boxes[0].text != systemError(EACCES))
        return 32;
    return 0;
}

// The user the sign-in dialog names at first: the login name.
QString loginName()
{
    const passwd *entry = ::getpwuid(::getuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
}

// Answers the scheduler's sign-in question as told, once, and remembers what
// the dialog showed.
class SignInAnswerer : public QObject
{
public:
    SignInAnswerer(QWidget *owner, const QString &password) : owner(owner), password(password)
    {
        connect(&timer, &QTimer::timeout, this, [this] { look(); });
        timer.start(20);
    }

    int asked = 0;
    QString userShown;
    bool passwordHidden = false;
    bool modalToTheMap = false;
    QString accessibleNames;
    QString question;
    bool questionPlain = false;
    // What the password field gives back, shown and undone, once it has
    // handed the password over.
    QString leftInTheField;

private:
    void look()
    {
        auto *dialog = owner->findChild<QDialog *>(QStringLiteral("SignInDialog"));
        if (!dialog || !dialog->isVisible())
            return;
        ++asked;
        auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("user"));
        auto *secret = dialog->findChild<QLineEdit *>(QStringLiteral("password"));
        userShown = user->text();
        passwordHidden = secret->echoMode() == QLineEdit::Password;
        modalToTheMap = dialog->isModal() && dialog->windowModality() == Qt::WindowModal && dialog->parentWidget() == owner;
        accessibleNames = user->accessibleName() + QLatin1Char('|') + secret->accessibleName();
        auto *label = dialog->findChild<QLabel *>(QStringLiteral("question"));
        question = label->text();
        questionPlain = label->textFormat() == Qt::PlainText;
        QString wanted = QStringLiteral("OK");
        if (password.isNull()) {
            wanted = QStringLiteral("Abbrechen");
        } else {
            user->setText(QStringLiteral("kirmes"));
            // Typed key by key, as a user types, so that the field keeps its
            // history of what was typed.
            QTest::keyClicks(secret, password);
        }
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == wanted) {
                button->click();
                secret->setEchoMode(QLineEdit::Normal);
                leftInTheField = secret->text();
                for (int step = 0; step < 3 && leftInTheField.isEmpty(); ++step) {
                    secret->undo();
                    leftInTheField = secret->text();
                }
                return;
            }
        QFAIL(qPrintable(QStringLiteral("the sign-in dialog has no button %1").arg(wanted)));
    }

    QWidget *owner;
    QString password;
    QTimer timer;
};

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
    void programEndsAtOnceWhileAHandoutHangs_data();
    void programEndsAtOnceWhileAHandoutHangs();
    void everyPrintOfARunIsBounded_data();
    void everyPrintOfARunIsBounded();
    void signInIsAskedInAWindow_data();
    void signInIsAskedInAWindow();
    void errorWhileABoxIsUpIsShownAfterIt_data();
    void errorWhileABoxIsUpIsShownAfterIt();
    void refusedReconnectLeavesTheTrueCause_data();
    void refusedReconnectLeavesTheTrueCause();
    void signInNeverPromptsOnTheTerminal();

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
    qunsetenv("LPDEST");
}

void PrintFaultTest::failedHandoutIsNeverPrinted_data()
{
    QTest::addColumn<QStringList>("proxyArguments");
    QTest::addColumn<QString>("printer");
    QTest::addColumn<QString>("held");
    QTest::addColumn<bool>("mayStillPrint");

    // Create-Job: the scheduler never makes the job.
    QTest::newRow("job request held") << QStringList{QStringLiteral("hold")} << QString() << QStringLiteral("held 5") << false;
    // Send-Document: the job exists and is cancelled.
    QTest::newRow("document held") << QStringList{QStringLiteral("hold-document")} << QString() << QStringLiteral("held 6")
                                   << false;
    QTest::newRow("upload stalled") << QStringList{QStringLiteral("stall-document")} << QString()
                                    << QStringLiteral("held 6") << false;
    // The scheduler takes the whole document (into the halt queue, where it
    // would print once released) and never answers: the job is cancelled.
    QTest::newRow("answer held")
        << QStringList{QStringLiteral("hold-answers"), QStringLiteral("3"), QStringLiteral("1")} << haltQueue
        << QStringLiteral("held answer 6") << false;
    // The cancel is never answered either: the box says the handout may still
    // print, and which job it is.
    QTest::newRow("answer held, cancel unanswered")
        << QStringList{QStringLiteral("hold-answers"), QStringLiteral("3"), QStringLiteral("0")} << haltQueue
        << QStringLiteral("held answer 6") << true;
}

void PrintFaultTest::failedHandoutIsNeverPrinted()
{
    QFETCH(QStringList, proxyArguments);
    QFETCH(QString, printer);
    QFETCH(QString, held);
    QFETCH(bool, mayStillPrint);
    Proxy proxy(proxyArguments.first(), proxyArguments.mid(1));
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    qputenv("CUPS_SERVER", proxy.socket.toLocal8Bit());
    // A map window of its own, whose printer is the one of the row.
    MapWindow map;
    map.showModeless();
    if (!printer.isEmpty())
        qputenv("LPDEST", printer.toLocal8Bit());
    const int printedBefore = printedFiles();

    // While the scheduler holds the job, timers fire and another window reacts.
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(100);
    ErrorBoxCatcher catcher;
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(printButton(map), Qt::LeftButton);
    QVERIFY(map.printing());
    QVERIFY2(proxy.said(held), qPrintable(proxy.output));
    const qint64 heldAt = clock.elapsed();
    QCOMPARE(Screen::instance().cursor(), int(crHourGlass));
    MapWindow other;
    other.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    other.hide();

    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes.size(), 1, 10000);
    const qint64 elapsed = clock.elapsed();
    qInfo("%s: error box %lld ms after the click, %lld ms after the scheduler began to hold", QTest::currentDataTag(),
          elapsed, elapsed - heldAt);
    const QString shown = catcher.boxes[0].text;
    QCOMPARE(shown, mayStillPrint ? ::mayStillPrint(ETIMEDOUT, shown, printer) : systemError(ETIMEDOUT));
    // The box came within the bound of the step that hangs, cancelling
    // included, not at a later one: the program let go of the held connection.
    QVERIFY2(proxy.said(QStringLiteral("dropped")), qPrintable(proxy.output));
    QVERIFY2(elapsed - heldAt < MapPrinter::stepWaitMs + 500, qPrintable(QString::number(elapsed - heldAt)));
    QVERIFY2(ticks >= 30, qPrintable(QString::number(ticks)));
    QCOMPARE(Screen::instance().cursor(), int(crDefault));
    QVERIFY(!map.printing());

    // The scheduler goes on, and what it holds of the handout may print: no
    // page of it comes out (where the box said it may, the cancel that was
    // never answered reached the scheduler all the same).
    proxy.letGo();
    QVERIFY(proxy.said(QStringLiteral("released")));
    QVERIFY2(letTheQueueRunDry(), "the queue did not run dry within 30 seconds");
    QCOMPARE(printedFiles(), printedBefore);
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
    QVERIFY(!form->printing());
    // The proxy closed the connection before the job request reached the
    // scheduler: nothing of it is left to come out later.
    QCOMPARE(printedFiles(), printedBefore);
    QVERIFY(lpstat({QStringLiteral("-o")}).trimmed().isEmpty());
}

void PrintFaultTest::programEndsAtOnceWhileAHandoutHangs_data()
{
    QTest::addColumn<bool>("byJa");
    QTest::addColumn<QStringList>("proxyArguments");
    QTest::addColumn<int>("prints");
    QTest::addColumn<QString>("held");

    // Ended as the desktop ends it at log-off, or by the user: the hub closed
    // and the farewell dialog answered with Ja.
    for (const bool byJa : {false, true}) {
        const char *ending = byJa ? "Ja" : "log-off";
        QTest::addRow("%s, first print, job held", ending)
            << byJa << QStringList{QStringLiteral("hold")} << 1 << QStringLiteral("held 5");
        // The first print goes through (three requests); the second's question hangs.
        QTest::addRow("%s, second print, question held", ending)
            << byJa << QStringList{QStringLiteral("hold-all"), QStringLiteral("4")} << 2 << QStringLiteral("held 11");
        // The user has not answered the sign-in dialog yet.
        QTest::addRow("%s, sign-in dialog up", ending)
            << byJa
            << QStringList{QStringLiteral("sign-in"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("kirmes:geheim")}
            << 1 << QStringLiteral("asked 16385");
        // The scheduler took the whole document and holds its answer.
        QTest::addRow("%s, document's answer held", ending)
            << byJa << QStringList{QStringLiteral("hold-answers"), QStringLiteral("3"), QStringLiteral("1")} << 1
            << QStringLiteral("held answer 6");
        // The document's connection was closed at once, and the cancel of its
        // job, which has most of the document's step left, is held.
        QTest::addRow("%s, cancel running", ending)
            << byJa << QStringList{QStringLiteral("close-then-hold"), QStringLiteral("3")} << 1 << QStringLiteral("held 8");
    }
}

void PrintFaultTest::programEndsAtOnceWhileAHandoutHangs()
{
    QFETCH(bool, byJa);
    QFETCH(QStringList, proxyArguments);
    QFETCH(int, prints);
    QFETCH(QString, held);
    Proxy proxy(proxyArguments.first(), proxyArguments.mid(1));
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), proxy.socket);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(byJa ? printThenJaArgument : printUntilEndedArgument), QString::number(prints)});
    QVERIFY(child.waitForStarted());
    QVERIFY2(proxy.said(held, 20000), qPrintable(proxy.output));

    QElapsedTimer clock;
    clock.start();
    if (byJa)
        child.write("Ja\n");
    else
        ::kill(pid_t(child.processId()), SIGTERM);
    const bool ended = child.waitForFinished(10000);
    const qint64 elapsed = clock.elapsed();
    qInfo("the program ended %lld ms after it was told to", elapsed);
    QVERIFY2(ended, "the program did not end within 10 seconds");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    if (byJa) {
        QVERIFY2(child.exitCode() != 40, "the program ended without the farewell dialog's Ja");
        QCOMPARE(child.exitCode(), 0);
    }
    // Ended within a second, without waiting for the hanging step's bound
    // (the time is printed above).
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    if (held.startsWith(QLatin1String("held")))
        QVERIFY(proxy.said(QStringLiteral("dropped")));
    // The handout of a first print that went through leaves the queue.
    QTRY_VERIFY_WITH_TIMEOUT(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), 30000);
}

void PrintFaultTest::everyPrintOfARunIsBounded_data()
{
    QTest::addColumn<int>("printsBefore");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("times");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("line");
    // Whether the box says the handout may still print.
    QTest::addColumn<bool>("mayStillPrint");

    // The first print of a map window asks for the default printer (request 1,
    // CUPS-Get-Default, 16385) and hands the job over (2 and 3); the second
    // asks for that printer by name (request 4, Get-Printer-Attributes, 11)
    // and hands its job over (5 and 6), within the same bounds.
    const QString hold = QStringLiteral("hold-all");
    const QString busy = QStringLiteral("busy");
    QTest::newRow("first print, scheduler silent") << 0 << hold << 1 << 0 << int(ETIMEDOUT) << QStringLiteral("held 16385") << false;
    QTest::newRow("second print, scheduler silent") << 1 << hold << 4 << 0 << int(ETIMEDOUT) << QStringLiteral("held 11") << false;
    QTest::newRow("first print, job held") << 0 << hold << 2 << 0 << int(ETIMEDOUT) << QStringLiteral("held 5") << false;
    QTest::newRow("second print, job held") << 1 << hold << 5 << 0 << int(ETIMEDOUT) << QStringLiteral("held 5") << false;
    // Only the document is held: the job is cancelled within the document's bound.
    QTest::newRow("first print, document held") << 0 << hold << 3 << 1 << int(ETIMEDOUT) << QStringLiteral("held 6") << false;
    QTest::newRow("second print, document held") << 1 << hold << 6 << 1 << int(ETIMEDOUT) << QStringLiteral("held 6") << false;
    // The scheduler hangs from the document on, the cancel included: still
    // one bound, and the box says the job may print (it was handed over whole).
    QTest::newRow("first print, scheduler hangs from the document on")
        << 0 << hold << 3 << 0 << int(ETIMEDOUT) << QStringLiteral("held 6") << true;
    QTest::newRow("second print, scheduler hangs from the document on")
        << 1 << hold << 6 << 0 << int(ETIMEDOUT) << QStringLiteral("held 6") << true;
    QTest::newRow("first print, scheduler busy") << 0 << busy << 1 << 0 << int(EBUSY) << QStringLiteral("busy 16385") << false;
    QTest::newRow("second print, scheduler busy") << 1 << busy << 4 << 0 << int(EBUSY) << QStringLiteral("busy 11") << false;
    QTest::newRow("second print, job busy") << 1 << busy << 5 << 0 << int(EBUSY) << QStringLiteral("busy 5") << false;
    // Busy for a moment: asked again, and the handout comes out.
    QTest::newRow("busy twice, then printed") << 0 << busy << 1 << 2 << 0 << QStringLiteral("busy 16385") << false;
    // The scheduler's queue of connections is full for a second: tried again
    // within the step, and the handout comes out.
    QTest::newRow("backlog full for a second, then printed")
        << 0 << QStringLiteral("backlog-full") << 1 << 0 << 0 << QStringLiteral("backlog full") << false;
}

void PrintFaultTest::everyPrintOfARunIsBounded()
{
    QFETCH(int, printsBefore);
    QFETCH(QString, mode);
    QFETCH(int, from);
    QFETCH(int, times);
    QFETCH(int, error);
    QFETCH(QString, line);
    QFETCH(bool, mayStillPrint);
    Proxy proxy(mode, {QString::number(from), QString::number(times)});
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    qputenv("CUPS_SERVER", proxy.socket.toLocal8Bit());
    // A map window of its own: its printer has not printed yet in this run.
    MapWindow map;
    map.showModeless();
    ErrorBoxCatcher catcher;
    int printedBefore = printedFiles();
    if (printsBefore > 0) {
        QTest::mouseClick(printButton(map), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!map.printing(), 15000);
        QCOMPARE(catcher.boxes.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(printedFiles() == printedBefore + 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), 30000);
        printedBefore = printedFiles();
    }

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(printButton(map), Qt::LeftButton);
    // The step that fails begins about when the proxy says so.
    QVERIFY2(proxy.said(line, 15000), qPrintable(proxy.output));
    const qint64 failingStep = clock.elapsed();
    QTRY_VERIFY_WITH_TIMEOUT(!map.printing(), 15000);
    const qint64 elapsed = clock.elapsed();
    if (error == 0) {
        QVERIFY2(catcher.boxes.isEmpty(), qPrintable(catcher.boxes.value(0).text));
        QCOMPARE(proxy.count(QStringLiteral("busy")), times);
        QTRY_VERIFY_WITH_TIMEOUT(printedFiles() == printedBefore + 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), 30000);
        return;
    }
    QTRY_COMPARE(catcher.boxes.size(), 1);
    qInfo("%s: error box %lld ms after the click, %lld ms after the failing step began", QTest::currentDataTag(), elapsed,
          elapsed - failingStep);
    const QString shown = catcher.boxes[0].text;
    QCOMPARE(shown, mayStillPrint ? ::mayStillPrint(error, shown, QStringLiteral("Kirmes-PDF")) : systemError(error));
    // The box comes at the hanging step's bound (the times are printed above);
    // a wait that runs on past it, into libcups' own 30 or 60 s or a second
    // bound for the cancel, fails here, with room for a loaded machine.
    QVERIFY2(elapsed - failingStep < MapPrinter::stepWaitMs + 500, qPrintable(QString::number(elapsed - failingStep)));
    // A busy scheduler was asked again, more than once, within the bound.
    if (mode == QLatin1String("busy"))
        QVERIFY2(proxy.count(QStringLiteral("busy")) >= 3, qPrintable(proxy.output));
    QCOMPARE(Screen::instance().cursor(), int(crDefault));
    // Once the queue is empty, a handout that had reached the printer would
    // already lie in its folder.
    proxy.letGo();
    QVERIFY2(letTheQueueRunDry(), "the queue did not run dry within 30 seconds");
    QCOMPARE(printedFiles(), printedBefore);
}

void PrintFaultTest::signInIsAskedInAWindow_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("printed");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("question");

    // Asked at the first request, when the scheduler's default printer is not
    // known yet, or at the job, for the printer.
    const QString atQuestion = QStringLiteral("Der Druckdienst auf localhost verlangt eine Anmeldung.");
    QTest::newRow("Abbrechen") << QString() << false << 1 << atQuestion;
    QTest::newRow("wrong password") << QStringLiteral("falsch") << false << 1 << atQuestion;
    QTest::newRow("right password") << QStringLiteral("geheim") << true << 1 << atQuestion;
    QTest::newRow("right password, asked at the job")
        << QStringLiteral("geheim") << true << 2 << QStringLiteral("Der Drucker \"Kirmes-PDF\" auf localhost verlangt eine Anmeldung.");
}

void PrintFaultTest::signInIsAskedInAWindow()
{
    QFETCH(QString, password);
    QFETCH(bool, printed);
    QFETCH(int, from);
    QFETCH(QString, question);
    // Every request from the from-th on without the sign-in kirmes:geheim gets 401.
    Proxy proxy(QStringLiteral("sign-in"), {QString::number(from), QStringLiteral("0"), QStringLiteral("kirmes:geheim")});
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    qputenv("CUPS_SERVER", proxy.socket.toLocal8Bit());
    MapWindow map;
    map.showModeless();
    const int printedBefore = printedFiles();
    ErrorBoxCatcher catcher;
    SignInAnswerer answerer(&map, password);

    QTest::mouseClick(printButton(map), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!map.printing(), 20000);
    QCOMPARE(answerer.asked, 1);
    QCOMPARE(answerer.userShown, loginName());
    QVERIFY(answerer.passwordHidden);
    QVERIFY(answerer.modalToTheMap);
    QCOMPARE(answerer.accessibleNames, QStringLiteral("Benutzername|Kennwort"));
    // The dialog names the scheduler and the printer, as plain text, and keeps
    // nothing of the password once it has handed it over.
    QCOMPARE(answerer.question, question);
    QVERIFY(answerer.questionPlain);
    QCOMPARE(answerer.leftInTheField, QString());
    if (printed) {
        QCOMPARE(catcher.boxes.size(), 0);
        QVERIFY2(proxy.count(QStringLiteral("signed in 5")) == 1 && proxy.count(QStringLiteral("signed in 6")) == 1,
                 qPrintable(proxy.output));
        QTRY_VERIFY_WITH_TIMEOUT(printedFiles() == printedBefore + 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), 30000);
        // Nothing of the sign-in is kept: the next print asks again.
        QTest::mouseClick(printButton(map), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!map.printing(), 20000);
        QCOMPARE(answerer.asked, 2);
        QCOMPARE(catcher.boxes.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(printedFiles() == printedBefore + 2, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), 30000);
        return;
    }
    // The scheduler refused the sign-in: the box says so in the system's words.
    QTRY_COMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, systemError(EACCES));
    // Asked once with nothing, once more with what was typed, if anything.
    QCOMPARE(proxy.count(QStringLiteral("asked")), password.isNull() ? 1 : 2);
    QCOMPARE(printedFiles(), printedBefore);
}

void PrintFaultTest::errorWhileABoxIsUpIsShownAfterIt_data()
{
    QTest::addColumn<bool>("calculator");
    QTest::addColumn<QString>("first");

    // The second click's "Druckvorgang läuft" box, or the calculator's message
    // for too much money, is up when the first handout fails.
    QTest::newRow("error box") << false << QStringLiteral("Druckvorgang läuft.");
    QTest::newRow("calculator's message") << true << QStringLiteral("So viel Geld hast Du doch garnicht???");
}

void PrintFaultTest::errorWhileABoxIsUpIsShownAfterIt()
{
    QFETCH(bool, calculator);
    QFETCH(QString, first);
    // The question of the first click hangs.
    Proxy proxy(QStringLiteral("hold-all"));
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    qputenv("CUPS_SERVER", proxy.socket.toLocal8Bit());
    CalculatorWindow calculatorWindow;
    QStringList shown;
    int mostUpAtOnce = 0;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        QList<QMessageBox *> up;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
                up << box;
        mostUpAtOnce = std::max(mostUpAtOnce, int(up.size()));
        // The first box stays up until the handout has failed behind it.
        if (up.isEmpty() || (shown.isEmpty() && form->printing()))
            return;
        shown << up.first()->text();
        up.first()->button(QMessageBox::Ok)->click();
    });
    answer.start(20);
    QTest::mouseClick(printButton(*form), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(proxy.count(QStringLiteral("held")) == 1, 10000);
    if (calculator) {
        calculatorWindow.showModeless();
        calculatorWindow.findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("5000"));
        calculatorWindow.findChild<QPushButton *>(QStringLiteral("Button1"))->click();
    } else {
        QTest::mouseClick(printButton(*form), Qt::LeftButton);
    }
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 2, 10000);
    QCOMPARE(shown, (QStringList{first, systemError(ETIMEDOUT)}));
    // Never one box over another.
    QCOMPARE(mostUpAtOnce, 1);
}

void PrintFaultTest::refusedReconnectLeavesTheTrueCause_data()
{
    QTest::addColumn<int>("from");

    // The connection closes as the document begins, and the scheduler takes no
    // further connection, so that cancelling the job is refused.
    QTest::newRow("first print") << 3;
    QTest::newRow("second print") << 6;
}

void PrintFaultTest::refusedReconnectLeavesTheTrueCause()
{
    QFETCH(int, from);
    Proxy proxy(QStringLiteral("close-from"), {QString::number(from)});
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    qputenv("CUPS_SERVER", proxy.socket.toLocal8Bit());
    // Where the test fails before the queue ran dry, the jobs left go, so that
    // the next test finds an empty queue.
    auto cancelLeftJobs = qScopeGuard([] {
        QProcess::execute(QStringLiteral("cancel"), {QStringLiteral("-h"), schedulerSocket(), QStringLiteral("-a")});
        QTRY_VERIFY_WITH_TIMEOUT(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), 10000);
    });
    MapWindow map;
    map.showModeless();
    ErrorBoxCatcher catcher;
    int printedBefore = printedFiles();
    if (from > 3) {
        QTest::mouseClick(printButton(map), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!map.printing(), 15000);
        QCOMPARE(catcher.boxes.size(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(printedFiles() == printedBefore + 1, 30000);
        printedBefore = printedFiles();
    }
    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(printButton(map), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes.size(), 1, 10000);
    qInfo("%s: error box %lld ms after the click", QTest::currentDataTag(), clock.elapsed());
    QVERIFY2(proxy.said(QStringLiteral("closed"), 0), qPrintable(proxy.output));
    // The box names the closed connection, not the refusal that came after it.
    QVERIFY2(catcher.boxes[0].text == systemError(EPIPE) || catcher.boxes[0].text == systemError(ECONNRESET),
             qPrintable(catcher.boxes[0].text));
    QVERIFY(clock.elapsed() < MapPrinter::stepWaitMs);
    // The document never reached the scheduler whole, so the job of this
    // handout, whose cancel was refused, never prints: it goes when the
    // scheduler gives up waiting for its document.
    QVERIFY2(letTheQueueRunDry(), "the queue did not run dry within 30 seconds");
    QCOMPARE(printedFiles(), printedBefore);
}

void PrintFaultTest::signInNeverPromptsOnTheTerminal()
{
    Proxy proxy(QStringLiteral("sign-in"), {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("kirmes:geheim")});
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString()));
    // script(1) runs the child on a terminal of its own and writes all that
    // appears on it (a password prompt included) to its standard output.
    QProcess terminal;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), proxy.socket);
    terminal.setProcessEnvironment(environment);
    terminal.setProcessChannelMode(QProcess::MergedChannels);
    terminal.setStandardInputFile(QProcess::nullDevice());
    const QString command = QStringLiteral("'%1' %2").arg(QCoreApplication::applicationFilePath(), QLatin1String(signInOnTerminalArgument));
    terminal.start(QStringLiteral("script"), {QStringLiteral("-qec"), command, QStringLiteral("/dev/null")});
    QVERIFY2(terminal.waitForStarted(), qPrintable(terminal.errorString()));
    const bool ended = terminal.waitForFinished(30000);
    const QString shown = QString::fromLocal8Bit(terminal.readAll());
    if (!ended) {
        terminal.kill();
        terminal.waitForFinished(5000);
    }
    // libcups' own question, "Password for ..." or "Passwort für ...".
    QVERIFY2(!shown.contains(QLatin1String("assw")), qPrintable(QStringLiteral("a password was asked on the terminal:\n") + shown));
    QVERIFY2(ended, qPrintable(QStringLiteral("the child on a terminal did not end within 30 seconds:\n") + shown));
    switch (terminal.exitCode()) {
    case 30: QFAIL("the child was not on a terminal");
    case 31: QFAIL(qPrintable(QStringLiteral("the child was not asked once in the sign-in dialog:\n") + shown));
    case 32: QFAIL(qPrintable(QStringLiteral("the child did not show the refused sign-in:\n") + shown));
    default: break;
    }
    QCOMPARE(terminal.exitCode(), 0);
    QTRY_COMPARE(proxy.count(QStringLiteral("asked")), 1);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], printThenJaArgument) == 0)
        return printThenJa(argc, argv, std::atoi(argv[2]));
    if (argc == 2 && std::strcmp(argv[1], signInOnTerminalArgument) == 0)
        return signInOnTerminal(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], printUntilEndedArgument) == 0)
        return printUntilEnded(argc, argv, std::atoi(argv[2]));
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
