// A print server named by the user whose name server never answers: the lookup
// of its name gives up at the step's bound, while the windows answer. The test
// makes that machine itself (support/OwnWorld.h): in a network of its own, the
// system's resolver asks a name server on 127.0.0.1 that reads every question
// and answers none.

#include "support/ErrorBoxCatcher.h"
#include "support/OwnWorld.h"

#include "platform/Application.h"
#include "platform/ErrorDisplay.h"
#include "platform/Screen.h"
#include "printing/MapPrint.h"
#include "windows/MapWindow.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <unistd.h>

namespace {

// The name server that never answers; the test's resolver asks nobody else.
int silentNameServer = -1;
QTemporaryDir *settings = nullptr;

const char serverName[] = "drucker.kirmes-tinkeln.test";

// Makes the machine: the silent name server and the resolver's settings that
// point at it, for host names first in the files, then by DNS.
int makeWorld()
{
    if (!OwnWorld::bringUpLoopback())
        return OwnWorld::fail("bringing up the loopback interface");
    silentNameServer = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (silentNameServer < 0 || ::bind(silentNameServer, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return OwnWorld::fail("listening as a name server on 127.0.0.1 port 53");
    settings = new QTemporaryDir;
    const QByteArray resolver = (settings->path() + QStringLiteral("/resolv.conf")).toLocal8Bit();
    const QByteArray switchFile = (settings->path() + QStringLiteral("/nsswitch.conf")).toLocal8Bit();
    QFile file(QString::fromLocal8Bit(resolver));
    if (!file.open(QIODevice::WriteOnly) || file.write("nameserver 127.0.0.1\n") < 0)
        return OwnWorld::fail("writing the resolver's settings");
    file.close();
    file.setFileName(QString::fromLocal8Bit(switchFile));
    if (!file.open(QIODevice::WriteOnly) || file.write("hosts: files dns\n") < 0)
        return OwnWorld::fail("writing the name service switch");
    file.close();
    // Where the files are missing (a bare root), glibc asks DNS, and the name
    // server on 127.0.0.1, by default.
    if (::access("/etc/resolv.conf", F_OK) == 0 && !OwnWorld::hideFile("/etc/resolv.conf", resolver.constData()))
        return OwnWorld::fail("putting the resolver's settings over /etc/resolv.conf");
    if (::access("/etc/nsswitch.conf", F_OK) == 0 && !OwnWorld::hideFile("/etc/nsswitch.conf", switchFile.constData()))
        return OwnWorld::fail("putting the name service switch over /etc/nsswitch.conf");
    qputenv("CUPS_SERVER", serverName);
    qputenv("HOME", settings->path().toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    return 0;
}

// How many questions the silent name server has been asked so far.
int questionsAsked()
{
    int count = 0;
    char question[512];
    while (::recv(silentNameServer, question, sizeof question, MSG_DONTWAIT) > 0)
        ++count;
    return count;
}

} // namespace

class PrintLookupTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void silentNameServerIsGivenUpAtTheBound();
};

void PrintLookupTest::initTestCase()
{
    // The machine as claimed: the name is nobody's but the silent server's
    // (the test below also proves that server was asked).
    QFile resolver(QStringLiteral("/etc/resolv.conf"));
    if (resolver.open(QIODevice::ReadOnly))
        QCOMPARE(resolver.readAll(), QByteArray("nameserver 127.0.0.1\n"));
    QFile hosts(QStringLiteral("/etc/hosts"));
    if (hosts.open(QIODevice::ReadOnly))
        QVERIFY2(!hosts.readAll().contains(serverName), "/etc/hosts names the print server");
}

void PrintLookupTest::silentNameServerIsGivenUpAtTheBound()
{
    MapWindow form;
    form.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    int ticks = 0;
    QTimer ticker;
    connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
    ticker.start(100);
    ErrorBoxCatcher catcher;
    questionsAsked();

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(catcher.boxes.size(), 1, 15000);
    const qint64 elapsed = clock.elapsed();
    qInfo("error box %lld ms after the click", elapsed);
    // The resolver asked the silent server, which is what the wait was for.
    QVERIFY(questionsAsked() > 0);
    QCOMPARE(catcher.boxes[0].text,
             ErrorDisplay::errorText(systemErrorMessage(ETIMEDOUT, QString::fromLocal8Bit(std::strerror(ETIMEDOUT)))));
    // The time from the click also holds loading the printing module and, on a
    // busy machine, the threads' turns; a lookup left to the resolver's own
    // waits would take twice its 5 s time-out.
    QVERIFY2(elapsed >= MapPrinter::stepWaitMs - 100 && elapsed <= MapPrinter::stepWaitMs + 1500,
             qPrintable(QString::number(elapsed)));
    QVERIFY2(ticks >= 40, qPrintable(QString::number(ticks)));
    QCOMPARE(Screen::instance().cursor(), int(crDefault));
    QVERIFY(!form.printing());
}

int main(int argc, char *argv[])
{
    if (!OwnWorld::inside())
        return OwnWorld::runInside(argc, argv);
    if (const int failed = makeWorld())
        return failed;
    Application app(argc, argv);
    PrintLookupTest test;
    const int status = QTest::qExec(&test, argc, argv);
    delete settings;
    return status;
}

#include "tst_printlookup.moc"
