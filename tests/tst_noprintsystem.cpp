// A machine without a print system: CUPS is not installed or not running, and
// the user named no scheduler. Printing the map then finds no default printer.
// The test makes that machine itself (support/OwnWorld.h), so that it holds on
// a machine whose CUPS runs: an empty /run/cups, no client configuration, a
// home folder of its own and a network of its own with nothing on port 631.

#include "support/ErrorBoxCatcher.h"
#include "support/OwnWorld.h"

#include "printing/MapPrint.h"
#include "windows/MapWindow.h"
#include "platform/Screen.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Whether something accepts connections at the address.
bool listens(const sockaddr *address, socklen_t length)
{
    const int socket = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const bool connected = socket >= 0 && ::connect(socket, address, length) == 0;
    if (socket >= 0)
        ::close(socket);
    return connected;
}

} // namespace

class NoPrintSystemTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printingFindsNoDefaultPrinter();
};

void NoPrintSystemTest::initTestCase()
{
    // The machine as this test claims it: no scheduler named, none at the local default.
    QVERIFY2(qEnvironmentVariableIsEmpty("CUPS_SERVER"), "CUPS_SERVER names a scheduler");
    QVERIFY2(!QFile::exists(QDir::homePath() + QStringLiteral("/.cups/client.conf")), "a client configuration names a scheduler");
    sockaddr_un local = {};
    local.sun_family = AF_UNIX;
    std::strcpy(local.sun_path, "/run/cups/cups.sock");
    QVERIFY2(!listens(reinterpret_cast<sockaddr *>(&local), sizeof local), "a scheduler listens on /run/cups/cups.sock");
    sockaddr_in loopback = {};
    loopback.sin_family = AF_INET;
    loopback.sin_port = htons(631);
    loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QVERIFY2(!listens(reinterpret_cast<sockaddr *>(&loopback), sizeof loopback), "a scheduler listens on localhost:631");
}

void NoPrintSystemTest::printingFindsNoDefaultPrinter()
{
    MapWindow form;
    form.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    Screen::instance().setCursor(crMalet);
    ErrorBoxCatcher catcher;
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    QTRY_COMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt."));
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    // The hourglass comes only after a document has begun: the cursor stays as it was.
    QCOMPARE(Screen::instance().cursor(), int(crMalet));
    QVERIFY(!form.printing());
    Screen::instance().setCursor(crDefault);
}

int main(int argc, char *argv[])
{
    if (!OwnWorld::inside())
        return OwnWorld::runInside(argc, argv);
    if (!OwnWorld::bringUpLoopback())
        return OwnWorld::fail("bringing up the loopback interface");
    if (!OwnWorld::hideFolder("/run/cups"))
        return OwnWorld::fail("hiding /run/cups");
    if (::access("/etc/cups/client.conf", F_OK) == 0 && !OwnWorld::hideFile("/etc/cups/client.conf", "/dev/null"))
        return OwnWorld::fail("hiding /etc/cups/client.conf");
    QTemporaryDir home;
    if (!home.isValid())
        return OwnWorld::fail("making a home folder");
    qputenv("HOME", home.path().toLocal8Bit());
    qunsetenv("CUPS_SERVER");
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    QApplication app(argc, argv);
    NoPrintSystemTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_noprintsystem.moc"
