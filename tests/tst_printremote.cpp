// A print server that asks for a password: the password goes only where nobody
// between can read it. The test makes a network of its own (support/OwnWorld.h)
// in which 192.0.2.10 is an address of this machine that is not a loopback
// address, as another machine's would be; the proxy (support/cups_proxy) listens
// there or on a loopback address, in front of the print tests' private
// scheduler, and asks every request for a sign-in over plain HTTP. Its log says
// whether any request carried credentials.

#include "support/CupsProxy.h"
#include "support/ErrorBoxCatcher.h"
#include "support/OwnWorld.h"

#include "platform/Application.h"
#include "platform/ErrorDisplay.h"
#include "platform/Screen.h"
#include "printing/MapPrint.h"
#include "windows/MapWindow.h"

#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The address that stands for another machine, and a name for it.
const char elsewhere[] = "192.0.2.10";
const char elsewhereName[] = "drucker.kirmes-tinkeln.test";
QTemporaryDir *settings = nullptr;

QString state()
{
    return qEnvironmentVariable("KIRMES_CUPS");
}

int printedFiles()
{
    return int(QDir(state() + QStringLiteral("/pdf")).entryList({QStringLiteral("*.pdf")}, QDir::Files).size());
}

QString lpstat(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("lpstat"), QStringList{QStringLiteral("-h"), state() + QStringLiteral("/cups.sock")} + arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Makes the world: the loopback interface up, the address elsewhere on an
// interface of its own, and its name in the hosts file.
int makeWorld()
{
    if (!OwnWorld::bringUpLoopback())
        return OwnWorld::fail("bringing up the loopback interface");
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq request = {};
    std::strcpy(request.ifr_name, "lo:1");
    auto *address = reinterpret_cast<sockaddr_in *>(&request.ifr_addr);
    address->sin_family = AF_INET;
    ::inet_pton(AF_INET, elsewhere, &address->sin_addr);
    const bool added = socket >= 0 && ::ioctl(socket, SIOCSIFADDR, &request) == 0;
    if (socket >= 0)
        ::close(socket);
    if (!added)
        return OwnWorld::fail("giving the machine the address 192.0.2.10");
    settings = new QTemporaryDir;
    const QByteArray hosts = (settings->path() + QStringLiteral("/hosts")).toLocal8Bit();
    QFile file(QString::fromLocal8Bit(hosts));
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray("127.0.0.1 localhost\n") + elsewhere + ' ' + elsewhereName + '\n') < 0)
        return OwnWorld::fail("writing the hosts file");
    file.close();
    if (!OwnWorld::hideFile("/etc/hosts", hosts.constData()))
        return OwnWorld::fail("putting the hosts file over /etc/hosts");
    qputenv("HOME", settings->path().toLocal8Bit());
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    return 0;
}

// The proxy that asks for the sign-in kirmes:geheim, listening on address:port.
struct Proxy : CupsProxy
{
    explicit Proxy(const QString &listen)
        : CupsProxy(state() + QStringLiteral("/cups.sock"), QStringLiteral("sign-in"),
                    {QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("kirmes:geheim")}, listen)
    {
    }
};

} // namespace

class PrintRemoteTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passwordGoesOnlyWhereItCannotBeOverheard_data();
    void passwordGoesOnlyWhereItCannotBeOverheard();
};

void PrintRemoteTest::initTestCase()
{
    if (state().isEmpty())
        QFAIL("needs the private CUPS scheduler that CTest starts (KIRMES_CUPS): run it through ctest");
    QVERIFY2(QFile::exists(state() + QStringLiteral("/cups.sock")), "the private CUPS scheduler is not running");
    // The world as claimed: the address elsewhere is this machine's, and its
    // name leads there.
    const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address = {};
    address.sin_family = AF_INET;
    ::inet_pton(AF_INET, elsewhere, &address.sin_addr);
    QVERIFY2(::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0, "192.0.2.10 is not this machine's");
    ::close(probe);
    QFile hosts(QStringLiteral("/etc/hosts"));
    QVERIFY(hosts.open(QIODevice::ReadOnly));
    QVERIFY(hosts.readAll().contains(QByteArray(elsewhere) + ' ' + elsewhereName));
}

void PrintRemoteTest::passwordGoesOnlyWhereItCannotBeOverheard_data()
{
    QTest::addColumn<QString>("listen");
    QTest::addColumn<QString>("server");
    // How the box names the scheduler, or empty where the password may go.
    QTest::addColumn<QString>("named");

    QTest::newRow("loopback address") << QStringLiteral("127.0.0.1:8631") << QStringLiteral("127.0.0.1:8631") << QString();
    QTest::newRow("another address") << QStringLiteral("%1:631").arg(QLatin1String(elsewhere))
                                     << QString::fromLatin1(elsewhere) << QString::fromLatin1(elsewhere);
    QTest::newRow("another address by name, another port")
        << QStringLiteral("%1:8631").arg(QLatin1String(elsewhere))
        << QStringLiteral("%1:8631").arg(QLatin1String(elsewhereName))
        << QStringLiteral("%1:8631").arg(QLatin1String(elsewhereName));
}

void PrintRemoteTest::passwordGoesOnlyWhereItCannotBeOverheard()
{
    QFETCH(QString, listen);
    QFETCH(QString, server);
    QFETCH(QString, named);
    Proxy proxy(listen);
    QVERIFY2(proxy.said(QStringLiteral("ready")), qPrintable(proxy.process.errorString() + proxy.output));
    qputenv("CUPS_SERVER", server.toLocal8Bit());
    MapWindow map;
    map.showModeless();
    const int printedBefore = printedFiles();
    ErrorBoxCatcher catcher;
    // Answers the sign-in dialog with the right password, typed as a user types.
    int asked = 0;
    QString question;
    QTimer answer;
    connect(&answer, &QTimer::timeout, this, [&] {
        auto *dialog = map.findChild<QDialog *>(QStringLiteral("SignInDialog"));
        if (!dialog || !dialog->isVisible())
            return;
        ++asked;
        question = dialog->findChild<QLabel *>(QStringLiteral("question"))->text();
        auto *user = dialog->findChild<QLineEdit *>(QStringLiteral("user"));
        user->setText(QStringLiteral("kirmes"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("password")), QStringLiteral("geheim"));
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == QLatin1String("OK"))
                button->click();
    });
    answer.start(20);

    QTest::mouseClick(map.findChild<QPushButton *>(QStringLiteral("Button1")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!map.printing(), 20000);
    if (named.isEmpty()) {
        // A loopback address: asked, signed in, printed.
        QCOMPARE(asked, 1);
        QCOMPARE(question, QStringLiteral("Der Druckdienst auf %1 verlangt eine Anmeldung.").arg(server));
        QCOMPARE(catcher.boxes.size(), 0);
        QVERIFY2(proxy.count(QStringLiteral("signed in 5")) == 1 && proxy.count(QStringLiteral("signed in 6")) == 1,
                 qPrintable(proxy.output));
        QTRY_VERIFY_WITH_TIMEOUT(printedFiles() == printedBefore + 1, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(lpstat({QStringLiteral("-o")}).trimmed().isEmpty(), 30000);
        return;
    }
    // Another machine over plain HTTP: no question, no credentials on the wire,
    // and a box that names the scheduler.
    QTRY_COMPARE(catcher.boxes.size(), 1);
    QVERIFY2(proxy.count(QStringLiteral("credentials")) == 0, qPrintable(proxy.output));
    QCOMPARE(asked, 0);
    QVERIFY2(proxy.count(QStringLiteral("asked")) == 1, qPrintable(proxy.output));
    QCOMPARE(catcher.boxes[0].text, ErrorDisplay::errorText(unprotectedSignInMessage(named)));
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(Screen::instance().cursor(), int(crDefault));
    QCOMPARE(printedFiles(), printedBefore);
}

int main(int argc, char *argv[])
{
    if (!OwnWorld::inside())
        return OwnWorld::runInside(argc, argv);
    if (const int failed = makeWorld())
        return failed;
    Application app(argc, argv);
    PrintRemoteTest test;
    const int status = QTest::qExec(&test, argc, argv);
    delete settings;
    return status;
}

#include "tst_printremote.moc"
