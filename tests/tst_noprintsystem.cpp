// A machine without a print system: CUPS is not installed or not running, and
// the user named no scheduler. Printing the map then finds no default printer.

#include "support/ErrorBoxCatcher.h"

#include "printing/MapPrint.h"
#include "windows/MapWindow.h"
#include "platform/Screen.h"

#include <QPushButton>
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
    QVERIFY(!MapPrinter::inProgress());
    Screen::instance().setCursor(crDefault);
}

QTEST_MAIN(NoPrintSystemTest)
#include "tst_noprintsystem.moc"
