/*
 * Runs the program's shell end to end: error texts, the title, the random sequence, modal closing,
 * the error box, picture decoding, label sizes, the background worker, the screen cursor,
 * minimising and the destruction of the windows. The start-up windows are shared by the tests
 * through one pointer, and QtTest calls the slots in the order of their declaration, so a test
 * finds the windows as the earlier ones left them. The decoding test makes them and needs to be
 * the first to do so; the test of the destruction order takes them down near the end. The tests of
 * modal closing use a small dialog of their own instead, driven by zero timers that fire inside
 * its event loop.
 */
#include "support/ErrorBoxCatcher.h"
#include "support/Trigger.h"

#include "app/WindowSet.h"
#include "assets/Jpeg.h"
#include "controls/Label.h"
#include "controls/Picture.h"
#include "windows/Gallery.h"
#include "windows/GalleryWindow.h"
#include "platform/AheadWorker.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/ErrorDisplay.h"
#include "platform/Form.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "windows/CalculatorWindow.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <future>
#include <mutex>

namespace {

// A dialog that records its close notifications and can answer them.
class NotingDialog : public Dialog
{
public:
    // One entry for each close notification, holding the result as it stood on entry, before
    // answer changes it.
    QList<int> resultsSeen;
    int answer = 0; // result the notification sets; 0 leaves it
    // Handed back to the closing code through formClose's reference parameter; None refuses the
    // close.
    CloseAction action = CloseAction::Hide;
    // Good for one close: formClose clears it as it reads it.
    bool failNextClose = false;

protected:
    void formClose(CloseAction &closeAction) override
    {
        // Noted before anything can throw, so a notification that fails is counted too.
        resultsSeen << modalResult();
        // The exchange puts the flag back to false before the throw, so the next close goes
        // through without a second error.
        if (std::exchange(failNextClose, false))
            throw AppError(QStringLiteral("kaputt"));
        if (answer)
            setModalResult(answer);
        // Not reached when the notification throws; the caller's own close action then stands.
        closeAction = action;
    }
    void createControls() override
    {
        applyDesign();
        setClientSize(100, 80);
    }
};

} // namespace

// Tests that need the program's windows make them only if the application has no main form yet, so
// most can run alone or after others. A test that leaves a window visible, or a picture decoded,
// changes what the following ones start from.
class AppShellTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;

private slots:
    void errorText_data();
    void errorText();
    void applicationTitle_data();
    void applicationTitle();
    void generatorSequenceFromStateZero();
    void closeRequestOnModalWindowGivesCancelFirst();
    void notificationMayChangeTheResult();
    void closeActionNoneKeepsTheDialogOpen();
    void failedCloseNotificationStillClosesTheDialog();
    void errorsWhileTheBoxIsUpAreNotStacked();
    void onlyTheHubsPicturesAreDecodedAheadEachOnce();
    void dialogsFitTheirTextsWhenShown();
    void hiddenWindowsLabelsFitTheirTextsWhenShown_data();
    void hiddenWindowsLabelsFitTheirTextsWhenShown();
    void hiddenGalleryMovesOnAndShowsWhereItIs();
    void workerRunsJobsNeededSoonerFirst();
    void modelessWindowsHaveOneInstanceAndKeepState();
    void screenCursorRegistry();
    void minimizeAndRestoreFireOnRealChangesOnly();
    void windowsAreDestroyedInReverseOrder();
    void terminateEndsModalDisplayWithoutNotification();
};

// The rows follow one rule: a full stop is added when the last character has a higher code than
// the full stop itself, which is 46. The slash (47) and the digit 3 (51) get one; the closing
// bracket (41), the exclamation mark (33) and the blank (32) do not, nor does a text that already
// ends in a full stop.
void AppShellTest::errorText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "'' ist kein gültiger Gleitkommawert" << "'' ist kein gültiger Gleitkommawert.";
    QTest::newRow("full stop") << "Ende." << "Ende.";
    QTest::newRow("exclamation mark comes before the full stop") << "Achtung!" << "Achtung!";
    QTest::newRow("closing bracket comes before") << "(x)" << "(x)";
    QTest::newRow("digit comes after") << "JPEG-Fehler #53" << "JPEG-Fehler #53.";
    QTest::newRow("slash comes after") << "a/" << "a/.";
    QTest::newRow("blank comes before") << "Wert " << "Wert ";
    QTest::newRow("umlaut comes after") << "schön" << "schön.";
    QTest::newRow("empty stays empty") << "" << "";
}

void AppShellTest::errorText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorDisplay::errorText(message), shown);
}

void AppShellTest::applicationTitle_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/Kirmes" << "Kirmes";
    QTest::newRow("upper case") << "/opt/KIRMES.EXE" << "Kirmes";
    QTest::newRow("cut at first full stop") << "kirmes.tar.gz" << "kirmes";
    QTest::newRow("later letters lowered") << "./KirmesTool" << "Kirmestool";
    QTest::newRow("single letter") << "K" << "K";
}

void AppShellTest::applicationTitle()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    // The leading colons are needed: inside the class the plain name finds the test slot, which
    // takes no argument.
    QCOMPARE(::applicationTitle(path), title);
}

// Pins the exact numbers, not just their range: a change to the generator or to its starting state
// moves the jumps.
void AppShellTest::generatorSequenceFromStateZero()
{
    // The farewell dialog's jump area is 93 rows by 191 columns.
    Random::setState(0);
    QList<QPoint> jumps;
    for (int i = 0; i < 5; ++i) {
        // Top is drawn before left, in statements of their own, because each draw advances the
        // state and the evaluation order of function arguments is not fixed. The first pair, 39
        // and 174, comes from the draws 0 and 5.
        const int top = 39 + Random::draw(93);
        const int left = 169 + Random::draw(191);
        // The point holds top in x and left in y, and the expected list is written the same way
        // round.
        jumps << QPoint(top, left);
    }
    QCOMPARE(jumps, (QList<QPoint>{{39, 174}, {119, 207}, {64, 297}, {68, 199}, {73, 250}}));
    // An empty range is allowed and yields 0.
    QCOMPARE(Random::draw(0), 0);
}

// The result is already mrCancel when the notification runs, and the notification runs once.
void AppShellTest::closeRequestOnModalWindowGivesCancelFirst()
{
    NotingDialog dialog;
    // showModal returns only when the dialog has closed, so the close has to be queued beforehand;
    // the timer fires in the modal event loop.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
    QCOMPARE(dialog.showModal(), int(mrCancel));
    QCOMPARE(dialog.resultsSeen, QList<int>{mrCancel});
    QVERIFY(!dialog.isVisible());
}

void AppShellTest::notificationMayChangeTheResult()
{
    NotingDialog dialog;
    // formClose sets this over the mrCancel of the close request, and showModal returns what the
    // notification left.
    dialog.answer = mrRetry;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
    QCOMPARE(dialog.showModal(), int(mrRetry));
}

// A refused close puts the result back to mrNone and leaves the modal loop running; a later result
// ends it as usual.
void AppShellTest::closeActionNoneKeepsTheDialogOpen()
{
    NotingDialog dialog;
    dialog.action = CloseAction::None;
    QTimer::singleShot(0, &dialog, [&dialog] {
        dialog.close();
        // A second timer, so that the checks run after the refused close has returned to the event
        // loop. That it fires inside showModal also shows the loop is still going.
        QTimer::singleShot(0, &dialog, [&dialog] {
            QVERIFY(dialog.isVisible());
            QCOMPARE(dialog.modalResult(), int(mrNone));
            // Has to come before the new result, or the notification would refuse that close as
            // well.
            dialog.action = CloseAction::Hide;
            // Setting a result closes the dialog without a call of close(), yet still through the
            // notification, which is why mrOk is the second entry seen.
            dialog.setModalResult(mrOk);
        });
    });
    QCOMPARE(dialog.showModal(), int(mrOk));
    QCOMPARE(dialog.resultsSeen, (QList<int>{mrCancel, mrOk}));
}

void AppShellTest::failedCloseNotificationStillClosesTheDialog()
{
    // The error goes to the error box, and the dialog closes with the result it has.
    ErrorBoxCatcher catcher;
    NotingDialog dialog;
    dialog.failNextClose = true;
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
    QCOMPARE(dialog.showModal(), int(mrCancel));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(catcher.boxes.size(), 1);
    // The message thrown is kaputt; the full stop is the one errorText adds after a letter.
    QCOMPARE(catcher.boxes.first().text, QStringLiteral("kaputt."));
    // Shown again, it closes as ever.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.close(); });
    QCOMPARE(dialog.showModal(), int(mrCancel));
    // Two entries, since the failed notification noted its result before it threw.
    QCOMPARE(dialog.resultsSeen, (QList<int>{mrCancel, mrCancel}));
    QCOMPARE(catcher.boxes.size(), 1);
}

void AppShellTest::errorsWhileTheBoxIsUpAreNotStacked()
{
    // The calculator's button and Enter key with a text that is no number: each
    // raises the conversion error. While the box of the first is up, the errors
    // of the others, the same text, are not stacked over it nor shown again.
    CalculatorWindow calculator;
    calculator.showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&calculator));
    auto *edit = calculator.findChild<QLineEdit *>(QStringLiteral("Edit1"));
    auto *button = calculator.findChild<QPushButton *>(QStringLiteral("Button1"));
    edit->setFocus();
    // Typed key by key rather than set, so the next check also shows that the field lets the
    // second comma through.
    QTest::keyClicks(edit, QStringLiteral("1,,5"));
    QCOMPARE(edit->text(), QStringLiteral("1,,5"));

    // Looks at the boxes really on the screen, so a stacked one would show up as a second entry.
    const auto visibleBoxes = [] {
        QList<QMessageBox *> boxes;
        for (QWidget *window : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(window); box && box->isVisible())
                boxes << box;
        return boxes;
    };
    // Two snapshots: with the first box up, and after two more errors have been raised behind it.
    QList<QStringList> textsWhileUp;
    // Queued before the mouse click below, which does not return until the box is closed; this
    // runs in the box's own event loop.
    QTimer::singleShot(0, &calculator, [&] {
        const auto texts = [&visibleBoxes] {
            QStringList shown;
            for (const QMessageBox *box : visibleBoxes())
                shown << box->text();
            return shown;
        };
        textsWhileUp << texts();
        // Called on the button directly, because a mouse click by the user would not get past the
        // modal box.
        button->click();
        QTest::keyClick(edit, Qt::Key_Return);
        textsWhileUp << texts();
        // Closing the box is what lets the mouse click below return.
        for (QMessageBox *box : visibleBoxes())
            box->button(QMessageBox::Ok)->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    const QString shown = QStringLiteral("'1,,5' ist kein gültiger Gleitkommawert.");
    // One text in each snapshot: the two later errors added no box and changed nothing in the
    // first.
    QCOMPARE(textsWhileUp, (QList<QStringList>{{shown}, {shown}}));

    // Once the box is closed, the program goes on and the next error shows again.
    ErrorBoxCatcher catcher;
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, shown);
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(catcher.boxes[0].title, ::applicationTitle());
    QCOMPARE(catcher.boxes[0].buttons, 1);
}

// Counts decodings across the whole program, so it compares with the count at its start. The hub's
// ten pictures make it 10 more, and the first painting of one further window makes it 11.
void AppShellTest::onlyTheHubsPicturesAreDecodedAheadEachOnce()
{
    const int before = Jpeg::decodeCount();
    startAheadOfWindows();
    // Made without asking for an existing main form, unlike in the later tests: the counts hold
    // only for fresh windows.
    windows = &createStartupForms();
    auto *hub = Application::instance()->mainForm();
    // Counts the pictures in a window that are decoded. A control with no picture set counts as 0,
    // and the check for it comes first because isDecoded is called through the pointer.
    const auto decoded = [](QWidget *window) {
        int count = 0;
        for (const Picture *picture : window->findChildren<Picture *>())
            count += picture->picture() && picture->picture()->isDecoded();
        return count;
    };
    QCOMPARE(hub->findChildren<Picture *>().size(), 10);
    // Grabbing paints the window into an image, so each picture is needed here whether or not it
    // was ready ahead of time.
    hub->grab();
    QCOMPARE(decoded(hub), 10);
    hub->grab();
    // Still 10 after the second grab: painting again uses the decoded pictures.
    QCOMPARE(Jpeg::decodeCount(), before + 10);
    // The hidden windows' pictures wait for their own first paint.
    hub->showModeless();
    // Gives anything queued by showing the hub its chance to run before the hidden windows are
    // inspected.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    Form *friday = nullptr;
    int hidden = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        // Top-level widgets may include others than the program's windows; only forms and dialogs
        // count.
        if (window == hub || !(qobject_cast<Form *>(window) || qobject_cast<Dialog *>(window)))
            continue;
        ++hidden;
        QVERIFY2(decoded(window) == 0, qPrintable(window->objectName()));
        if (window->objectName() == QLatin1String("Form2"))
            friday = qobject_cast<Form *>(window);
    }
    // Ten windows in all, less the hub.
    QCOMPARE(hidden, 9);
    QVERIFY(friday);
    friday->client()->grab();
    QCOMPARE(decoded(friday), 1);
    QCOMPARE(Jpeg::decodeCount(), before + 11);
}

void AppShellTest::dialogsFitTheirTextsWhenShown()
{
    if (!Application::instance()->mainForm())
        windows = &createStartupForms();
    // The info box's lines as the design places them, each to be sized to its
    // text and centred on the same middle.
    const QList<std::pair<QString, QRect>> designed{{"ProductName", QRect(14, 6, 164, 18)},
                                                    {"Hits", QRect(39, 26, 117, 13)},
                                                    {"Escape", QRect(33, 41, 143, 13)},
                                                    {"Miss", QRect(39, 56, 118, 13)}};
    auto *info = &windows->gameInfo();
    auto *options = &windows->gameOptions();
    QVERIFY(!info->isVisible() && !options->isVisible());
    // The first show sizes them; a second show leaves them as they are.
    for (const char *showing : {"first show", "second show"}) {
        info->show();
        for (const auto &[name, design] : designed) {
            const auto *line = info->findChild<QLabel *>(name);
            QVERIFY2(line, qPrintable(name));
            const QString where = name + QLatin1String(", ") + QLatin1String(showing);
            // Exactly the advance of the text, with no margin, so a changed font or text changes
            // the width with it.
            QVERIFY2(line->width() == line->fontMetrics().horizontalAdvance(line->text()), qPrintable(where));
            // One pixel of play, because halving an odd difference rounds. ProductName is designed
            // from 14 to 177, whose middle is 95 in whole pixels, so 94 to 96 will do.
            QVERIFY2(qAbs(line->geometry().center().x() - design.center().x()) <= 1, qPrintable(where));
            QVERIFY2(line->y() == design.y(), qPrintable(where));
        }
        // Hidden again so that the second round is a real show and would reveal labels that shrink
        // or drift each time.
        info->hide();
        // The options dialog's texts take the size their text needs.
        options->show();
        for (const char *name : {"Slow", "Fast", "Label1", "Label2", "Speed", "Population", "Time"}) {
            const auto *text = options->findChild<QLabel *>(name);
            QVERIFY2(text, name);
            QVERIFY2(text->size() == text->sizeHint(), qPrintable(QLatin1String(name) + ", " + showing));
        }
        options->hide();
    }
}

void AppShellTest::hiddenWindowsLabelsFitTheirTextsWhenShown_data()
{
    QTest::addColumn<QWidget *>("window");
    // The windows are needed already here, since the rows hold pointers to them; QtTest calls this
    // function before the test itself.
    if (!Application::instance()->mainForm())
        windows = &createStartupForms();
    QWidget *calculator = &windows->calculator();
    QWidget *farewell = &windows->farewell();
    QTest::newRow("calculator") << calculator;
    QTest::newRow("farewell") << farewell;
}

void AppShellTest::hiddenWindowsLabelsFitTheirTextsWhenShown()
{
    QFETCH(QWidget *, window);
    // A window made hidden at start-up, with events having flowed since, shows
    // its labels at their place and as wide and high as their texts.
    QCoreApplication::processEvents();
    QVERIFY(!window->isVisible());
    window->show();
    // Looked up after the show, as a window may build its controls only then.
    const auto labels = window->findChildren<Label *>();
    QVERIFY(!labels.isEmpty());
    // The places after the first show; the second show must reproduce them exactly.
    QList<QRect> first;
    for (const Label *label : labels) {
        const QFontMetrics metrics(label->font());
        QVERIFY2(label->size() == QSize(metrics.horizontalAdvance(label->text()), metrics.height()),
                 qPrintable(label->objectName()));
        first << label->geometry();
    }
    window->hide();
    window->show();
    for (int i = 0; i < labels.size(); ++i)
        QVERIFY2(labels[i]->geometry() == first[i], qPrintable(labels[i]->objectName()));
    window->hide();
}

// The position lives in the global GalleryIndex and not in the photographs, so it can advance
// before the gallery has any controls.
void AppShellTest::hiddenGalleryMovesOnAndShowsWhereItIs()
{
    if (!Application::instance()->mainForm())
        windows = &createStartupForms();
    auto *gallery = &windows->gallery();
    // A gallery that nothing has shown or reached yet.
    QVERIFY(!gallery->isVisible() && !gallery->hasControls());
    // Its timer moves it on while it is hidden.
    const int before = GalleryIndex;
    // Waits for the real timer, up to three seconds, and stops at the first change, so exactly one
    // step is expected.
    QTRY_VERIFY_WITH_TIMEOUT(GalleryIndex != before, 3000);
    QCOMPARE(GalleryIndex, nextGalleryIndex(before));
    // A step by hand, to spare the wait for the timer.
    Trigger::tick(&windows->gallery());
    // Two steps on from the start: one by the timer, one by the tick.
    const int reached = nextGalleryIndex(nextGalleryIndex(before));
    QCOMPARE(GalleryIndex, reached);
    // Shown, it shows the photograph it has reached, and moves on from there.
    const auto onShow = [this] {
        QList<int> on;
        for (int k = 1; k <= 10; ++k)
            if (windows->gallery().photo(k)->isVisible())
                on << k;
        return on;
    };
    gallery->showModeless();
    // A list of one: the photograph reached is visible and the other nine are not.
    QCOMPARE(onShow(), QList<int>{reached});
    Trigger::tick(&windows->gallery());
    QCOMPARE(onShow(), QList<int>{nextGalleryIndex(reached)});
    gallery->hide();
}

// Holds the worker in a first job while the others queue up, then lets go and compares the order
// in which they ran.
void AppShellTest::workerRunsJobsNeededSoonerFirst()
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    std::mutex mutex;
    QStringList order;
    std::promise<void> allDone;
    // The list is filled on the worker's side, hence the lock. The final read needs none, as it
    // comes after the wait for the last job.
    const auto record = [&](const QString &name) {
        std::lock_guard lock(mutex);
        order << name;
    };
    // Takes its own copy of the shared future and uses the rest by reference; the waits below keep
    // those locals alive until the last job is done.
    AheadWorker::post([&, released] {
        started.set_value();
        released.wait();
        record("under way");
    });
    // Without this wait the first job might still be queued, and the sooner ones could overtake
    // it.
    started.get_future().wait();
    AheadWorker::post([&] { record("A"); });
    AheadWorker::post([&] { record("B"); });
    // Goes ahead of A and B, which were posted earlier, but behind other sooner jobs already
    // waiting: sooner 1 still runs before sooner 2.
    AheadWorker::postNext([&] { record("sooner 1"); });
    AheadWorker::postNext([&] { record("sooner 2"); });
    // Posted last among the ordinary jobs, so it is the one to report that all are done.
    AheadWorker::post([&] {
        record("C");
        allDone.set_value();
    });
    release.set_value();
    allDone.get_future().wait();
    QCOMPARE(order, (QStringList{"under way", "sooner 1", "sooner 2", "A", "B", "C"}));
}

void AppShellTest::modelessWindowsHaveOneInstanceAndKeepState()
{
    if (!Application::instance()->mainForm())
        windows = &createStartupForms();
    auto *calculator = &windows->calculator();
    calculator->showModeless();
    auto *edit = calculator->findChild<QLineEdit *>();
    QVERIFY(edit);
    edit->setText(QStringLiteral("15"));
    // Shown a second time while visible: this must bring no second window, which the count by
    // title checks.
    calculator->showModeless();
    int instances = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        instances += window->windowTitle() == QStringLiteral("Kirmesrechner");
    QCOMPARE(instances, 1);
    // Closing only hides the window. The field pointer stays valid, and the 15 typed before is
    // still there at the next show.
    calculator->close();
    QVERIFY(!calculator->isVisible());
    calculator->showModeless();
    QVERIFY(calculator->isVisible());
    QCOMPARE(edit->text(), QStringLiteral("15"));
    calculator->close();
}

void AppShellTest::screenCursorRegistry()
{
    // The screen cursor covers the client areas of all the windows, the controls
    // with a cursor of their own included, and gives each its own back at 0.
    Screen &screen = Screen::instance();
    if (!Application::instance()->mainForm())
        windows = &createStartupForms();
    auto *hub = Application::instance()->mainForm();
    QWidget *bottle = hub->findChild<QWidget *>("Image6");
    QWidget *banner = hub->findChild<QWidget *>("Image1");
    auto *calculator = &windows->calculator();
    QWidget *calculatorClient = calculator->client();
    // Windows on the screen wear the cursor at once; hidden ones when they are shown.
    hub->showModeless();
    calculator->showModeless();
    // The order is bottle, banner, the hub's client area, the calculator's client area; the
    // expected lists below follow it.
    const auto shapes = [&] {
        return QList<Qt::CursorShape>{bottle->cursor().shape(), banner->cursor().shape(), hub->client()->cursor().shape(),
                                      calculatorClient->cursor().shape()};
    };
    screen.setCursor(crDefault);
    // Only the bottle has a cursor of its own, the hand, which has to come back after each change.
    const QList<Qt::CursorShape> own{Qt::PointingHandCursor, Qt::ArrowCursor, Qt::ArrowCursor, Qt::ArrowCursor};
    QCOMPARE(shapes(), own);
    screen.setCursor(crHourGlass);
    QCOMPARE(shapes(), QList<Qt::CursorShape>(4, Qt::WaitCursor));
    QVERIFY(!hub->testAttribute(Qt::WA_SetCursor)); // the frame is the window system's
    screen.setCursor(42); // nothing registered there: the arrow
    QCOMPARE(shapes(), QList<Qt::CursorShape>(4, Qt::ArrowCursor));
    // Registering a cursor under the number in use takes effect at once, with no new setCursor.
    screen.registerCursor(42, QCursor(Qt::CrossCursor));
    QCOMPARE(shapes(), QList<Qt::CursorShape>(4, Qt::CrossCursor));

    // A window that comes up while the cursor is current wears it too.
    QDialog later;
    // A plain QDialog, not one of the program's forms, so the cursor has to reach any window that
    // is shown.
    later.show();
    QCOMPARE(later.cursor().shape(), Qt::CrossCursor);
    later.hide();

    // Off the screen during the next change, so that its return can show it catching up.
    calculator->hide();
    screen.registerCursor(42, QCursor(Qt::IBeamCursor)); // replaces the earlier one
    QCOMPARE(screen.cursorFor(42).shape(), Qt::IBeamCursor);
    QCOMPARE(bottle->cursor().shape(), Qt::IBeamCursor);
    // A window hidden while the cursor changed wears the new one when it comes back.
    calculator->showModeless();
    QCOMPARE(calculatorClient->cursor().shape(), Qt::IBeamCursor);
    screen.setCursor(crDefault);
    QCOMPARE(shapes(), own);
    // The banner is back to having no cursor set at all, which is more than showing an arrow.
    QVERIFY(!banner->testAttribute(Qt::WA_SetCursor));
    // The cursor is set on the widgets themselves and not through Qt's application-wide override.
    QVERIFY(!QGuiApplication::overrideCursor());
    calculator->hide();
    hub->hide();
}

void AppShellTest::minimizeAndRestoreFireOnRealChangesOnly()
{
    Application *app = Application::instance();
    // Two listeners, as a game window and anything else may listen at once; a
    // listener that is destroyed hears nothing more.
    int minimized = 0, restored = 0, secondMinimized = 0;
    // Each listener is the context object of its connections, so destroying it disconnects them.
    auto listener = std::make_unique<QObject>();
    auto second = std::make_unique<QObject>();
    connect(app, &Application::minimized, listener.get(), [&minimized] { ++minimized; });
    connect(app, &Application::restored, listener.get(), [&restored] { ++restored; });
    connect(app, &Application::minimized, second.get(), [&secondMinimized] { ++secondMinimized; });
    auto *hub = app->mainForm();
    hub->showModeless();
    app->minimize();
    // The change may arrive from the window system only later, so this waits for it.
    QTRY_COMPARE(minimized, 1);
    QCOMPARE(secondMinimized, 1);
    // Already minimised, so no signal may follow; the events are run first to let a late one show
    // itself.
    app->minimize();
    QCoreApplication::processEvents();
    QCOMPARE(minimized, 1);
    app->restore();
    QTRY_COMPARE(restored, 1);
    app->restore();
    QCoreApplication::processEvents();
    QCOMPARE(restored, 1);
    // From here on only the second listener counts: it reaches 2 while the first one's count stays
    // at 1.
    listener.reset();
    app->minimize();
    QTRY_COMPARE(secondMinimized, 2);
    app->restore();
    // The listener for restored is gone, so the application is asked for its state instead.
    QTRY_VERIFY(!app->isMinimized());
    QCOMPARE(minimized, 1);
    hub->hide();
}

void AppShellTest::windowsAreDestroyedInReverseOrder()
{
    if (!Application::instance()->mainForm())
        windows = &createStartupForms();
    QStringList order;
    // Takes the name from the QObject, since the signal is sent when the widget part is already
    // destroyed.
    for (QWidget *window : windows->all())
        connect(window, &QObject::destroyed, [&order](QObject *gone) { order << gone->objectName(); });
    Application::instance()->destroyForms();
    // The windows are gone, so the pointer must not outlive them; a later test would find no main
    // form and make new ones.
    windows = nullptr;
    QCOMPARE(order, (QStringList{"Form8", "OptionsDlg", "AboutBox", "Form7", "Form6", "Form5", "Form4",
                                 "Form3", "Form2", "Form1"}));
    QCOMPARE(Application::instance()->mainForm(), nullptr);
}

// Terminating ends the modal loop with mrCancel but skips formClose, so a dialog cannot refuse it
// and no result is noted.
void AppShellTest::terminateEndsModalDisplayWithoutNotification()
{
    NotingDialog dialog;
    QTimer::singleShot(0, &dialog, [] { Application::instance()->terminate(); });
    QCOMPARE(dialog.showModal(), int(mrCancel));
    QVERIFY(dialog.resultsSeen.isEmpty());
    QVERIFY(!dialog.isVisible());
}

// The application object comes first because widgets need it, and it outlives the test object. The
// exit code is the number of failures, 0 when all pass.
int main(int argc, char **argv)
{
    Application app(argc, argv);
    AppShellTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appshell.moc"
