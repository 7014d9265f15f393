#include "printing/MapPrint.h"

#include "printing/PrintModule.h"
#include "printing/PrintSystem.h"
#include "platform/AppError.h"
#include "platform/ErrorDisplay.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPainter>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>

const std::vector<MapPrintText> &MapPrintLayout()
{
    static const std::vector<MapPrintText> layout{
        {130, QStringLiteral("__________________________________________")},
        {110, QStringLiteral("25 Jahre Kirmes in Tinkeln vom 21.-23.10.2005")},
        {210, QStringLiteral("Freitag, 21.10.:")},
        {260, QStringLiteral("ab 21 Uhr Partytime mit \"KNALLFROSCH\"")},
        {340, QStringLiteral("Samstag, 22.10.:")},
        {390, QStringLiteral("ab 21 Uhr Kirmesparty mit den \"Klangkumpels\"")},
        {470, QStringLiteral("Sonntag, 23.10.:")},
        {520, QStringLiteral("09.30 Uhr Festgottesdienst, anschl. Frühschoppen")},
        {570, QStringLiteral("13.30 Uhr Feierliche Andacht anschl. Dreireihentanz am SPZ anschl. Umzug zum Kuhlanger")},
        {620, QStringLiteral("16.00 Uhr Zünftiger Kaffeeklatsch im Festzelt am Kuhlanger mit dem MV Frohsinn")},
        {670, QStringLiteral("18.00 Uhr Musik von der Musiktruppe des FBT Tinkeln und Spezialitäten wie Haxe, "
                             "Leberkäs --- Wumpelessen, Baumversteigerung")},
        {2400, QStringLiteral("Mehr unter ") + QStringLiteral(KIRMES_HOMEPAGE_HOST)},
        {2200, QStringLiteral("Wenn Du am Dorfsmittelpunkt in Tinkeln angekommen bist, folge einfach der Mühlbacher "
                              "Straße. Nach dem Ortsschild einfach über die Autobahnbrücke ")},
        {2250, QStringLiteral("weiter geradeaus. An der Bushaltestelle einfach links abbiegen, und schon bist Du da.")},
    };
    return layout;
}

void drawMapPrintLayout(QPainter &painter, const QImage &map)
{
    const QPaintDevice *device = painter.device();
    // What lies beyond the printable area is cut off, as on the sheet itself.
    painter.setClipRect(QRect(0, 0, device->width(), device->height()));

    // The printer's default font: the desktop's plain face at 8 points of the device.
    QFont font(installedFamily(QStringLiteral("MS Sans Serif")));
    font.setPointSize(8);
    painter.setFont(QFont(font, device));
    painter.setPen(Qt::black);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);

    // Each text has its top at y; the painter wants the baseline.
    const int ascent = painter.fontMetrics().ascent();
    for (const MapPrintText &line : MapPrintLayout())
        painter.drawText(MapPrintLeft, line.y + ascent, line.text);
    painter.drawImage(MapPrintMapRect, map);
}

QString systemErrorMessage(int code, const QString &text)
{
    return QStringLiteral("Systemfehler.  Code: %1.\n%2").arg(code).arg(text);
}

QString mayStillPrintMessage(int code, const QString &text, int job, const QString &printer)
{
    return systemErrorMessage(code, text)
           + QStringLiteral("\nDer Auftrag %1 auf dem Drucker \"%2\" ließ sich nicht abbrechen und wird "
                            "vielleicht trotzdem gedruckt")
                 .arg(job)
                 .arg(printer);
}

QString unprotectedSignInMessage(const QString &scheduler)
{
    return QStringLiteral("Der Druckdienst auf %1 verlangt eine Anmeldung, aber die Verbindung dorthin ist nicht "
                          "verschlüsselt. Das Kennwort wird nicht gesendet")
        .arg(scheduler);
}

namespace {

QString systemErrorMessage(int code)
{
    return systemErrorMessage(code, QString::fromLocal8Bit(std::strerror(code)));
}

// The scheduler's question for a sign-in: the user name (filled in), the
// password (hidden), OK and Abbrechen, in Qt's own widgets as the program's
// other dialogs are.
class SignInDialog : public QDialog
{
public:
    SignInDialog(QWidget *owner, const QString &user, const QString &printer, const QString &scheduler) : QDialog(owner)
    {
        setObjectName(QStringLiteral("SignInDialog"));
        setWindowTitle(applicationTitle());
        setWindowModality(Qt::WindowModal);
        setAttribute(Qt::WA_DeleteOnClose);
        auto *layout = new QFormLayout(this);
        // The names come from the scheduler and the user's settings: shown as
        // they are, never read as rich text.
        auto *question = new QLabel(
            printer.isEmpty() ? QStringLiteral("Der Druckdienst auf %1 verlangt eine Anmeldung.").arg(scheduler)
                              : QStringLiteral("Der Drucker \"%1\" auf %2 verlangt eine Anmeldung.").arg(printer, scheduler),
            this);
        question->setTextFormat(Qt::PlainText);
        question->setObjectName(QStringLiteral("question"));
        layout->addRow(question);
        userEdit = new QLineEdit(user, this);
        userEdit->setObjectName(QStringLiteral("user"));
        userEdit->setAccessibleName(QStringLiteral("Benutzername"));
        passwordEdit = new QLineEdit(this);
        passwordEdit->setObjectName(QStringLiteral("password"));
        passwordEdit->setAccessibleName(QStringLiteral("Kennwort"));
        passwordEdit->setEchoMode(QLineEdit::Password);
        layout->addRow(QStringLiteral("&Benutzername:"), userEdit);
        layout->addRow(QStringLiteral("&Kennwort:"), passwordEdit);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
        buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Abbrechen"));
        layout->addRow(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        // The password is what is missing; the name is usually right.
        passwordEdit->setFocus();
    }

    // What was typed; the password leaves the dialog with it. setText, unlike
    // clear, also drops the field's undo history, which holds every character
    // typed; the password then has no owner but the one handed over.
    SignIn takeTyped()
    {
        SignIn typed(userEdit->text(), passwordEdit->text());
        passwordEdit->setText(QString());
        return typed;
    }

private:
    QLineEdit *userEdit;
    QLineEdit *passwordEdit;
};

} // namespace

// The question between the print thread, which waits for the answer, and the
// user-interface thread, which shows the dialog.
struct MapPrinter::SignInQuestion
{
    std::mutex lock;
    std::condition_variable changed;
    bool answered = false;
    std::optional<SignIn> answer;
};

MapPrinter::MapPrinter(QWidget *owner) : owner(owner)
{
    // The application quits while a handout hangs: its waits end, so that the
    // thread can be joined at once.
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, &context, [this] { stop = true; });
}

MapPrinter::~MapPrinter()
{
    stop = true;
    if (thread.joinable())
        thread.join();
    delete signInDialog;
}

bool MapPrinter::inProgress() const
{
    return handoutInProgress;
}

void MapPrinter::print(std::function<QImage()> map, std::function<void()> begun, std::function<void()> ended)
{
    if (handoutInProgress)
        throw AppError(QStringLiteral("Druckvorgang läuft"));
    // The thread of the last handout has posted its result and is ending.
    if (thread.joinable())
        thread.join();

    // What the print thread reports runs on the user-interface thread, each in
    // the error boundary as every handler does.
    const auto onInterfaceThread = [context = &context](std::function<void()> body) {
        QMetaObject::invokeMethod(context, [body = std::move(body)] { guard(body); }, Qt::QueuedConnection);
    };
    try {
        thread = std::thread([this, map = std::move(map), bound = boundPrinter, onInterfaceThread,
                              begun = std::move(begun), ended = std::move(ended)] {
            HandoutResult result;
            QString failure;
            try {
                // Loading the module and decoding the map take their time here,
                // not on the user-interface thread.
                PrintSystem &system = loadedPrintSystem();
                const QImage picture = map();
                Handout handout;
                handout.printer = bound;
                handout.stepWaitMs = stepWaitMs;
                handout.stop = &stop;
                handout.begun = [&] { onInterfaceThread(begun); };
                handout.draw = [&](QPainter &painter) { drawMapPrintLayout(painter, picture); };
                handout.askSignIn = [this](const QString &user, const QString &printer, const QString &scheduler) {
                    return askSignIn(user, printer, scheduler);
                };
                result = system.print(handout);
            } catch (const AppError &error) {
                failure = error.message();
            } catch (const std::exception &error) {
                failure = QString::fromLocal8Bit(error.what());
            }
            onInterfaceThread([this, result, failure, ended] { finish(result, failure, ended); });
        });
    } catch (const std::system_error &error) {
        throw AppError(systemErrorMessage(error.code().value()));
    }
    handoutInProgress = true;
}

std::optional<SignIn> MapPrinter::askSignIn(const QString &user, const QString &printer, const QString &scheduler)
{
    auto question = std::make_shared<SignInQuestion>();
    QMetaObject::invokeMethod(
        &context,
        [this, question, user, printer, scheduler] { guard([&] { showSignIn(question, user, printer, scheduler); }); },
        Qt::QueuedConnection);
    // The user takes the time the user needs; the end of the program ends the
    // wait within a tenth of a second.
    std::unique_lock lock(question->lock);
    while (!question->answered && !stop.load())
        question->changed.wait_for(lock, std::chrono::milliseconds(100));
    return std::exchange(question->answer, std::nullopt);
}

void MapPrinter::showSignIn(const std::shared_ptr<SignInQuestion> &question, const QString &user, const QString &printer,
                            const QString &scheduler)
{
    auto *dialog = new SignInDialog(owner, user, printer, scheduler);
    signInDialog = dialog;
    QObject::connect(dialog, &QDialog::finished, &context, [question, dialog](int result) {
        const std::lock_guard lock(question->lock);
        if (result == QDialog::Accepted)
            question->answer = dialog->takeTyped();
        question->answered = true;
        question->changed.notify_all();
    });
    dialog->open();
}

void MapPrinter::finish(const HandoutResult &result, const QString &failure, const std::function<void()> &ended)
{
    handoutInProgress = false;
    // A question the handout no longer waits for goes.
    delete signInDialog;
    if (boundPrinter.isEmpty() && !result.printer.isEmpty())
        boundPrinter = result.printer;
    ended();
    if (!failure.isEmpty())
        throw AppError(failure);
    switch (result.outcome) {
    case HandoutResult::Outcome::Printed:
    case HandoutResult::Outcome::Stopped:
        return;
    case HandoutResult::Outcome::SystemError:
        if (result.mayStillPrint)
            throw AppError(mayStillPrintMessage(result.systemError, QString::fromLocal8Bit(std::strerror(result.systemError)),
                                                result.job, result.printer));
        throw AppError(systemErrorMessage(result.systemError));
    case HandoutResult::Outcome::SignInUnprotected:
        throw AppError(unprotectedSignInMessage(result.scheduler));
    case HandoutResult::Outcome::NoDefaultPrinter:
        throw AppError(QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt"));
    case HandoutResult::Outcome::InvalidPrinter:
        throw AppError(QStringLiteral("Ausgewählter Drucker ist ungültig"));
    }
}
