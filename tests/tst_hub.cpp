/*
 * Drives the hub, game and farewell windows with synthetic mouse and key events and compares what
 * then shows, opens or comes back as a result. One WindowSet is built at the start and shared by
 * the tests that follow, so they reset the state they depend on, such as open windows, collected
 * URLs and the generator. Windows that block while open are handled by a zero-delay timer queued
 * beforehand, whose callback acts inside the modal loop. The closing test ends the application and
 * must stay last.
 */
#include "support/ErrorBoxCatcher.h"
#include "support/Trigger.h"
#include "support/OpenWindows.h"

#include "app/WindowSet.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "controls/Label.h"
#include "controls/Picture.h"
#include "windows/HubWindow.h"
#include "windows/FarewellDialog.h"
#include "game/GameWindow.h"

#include <QDesktopServices>
#include <QElapsedTimer>
#include <QtTest>

namespace {

// Presses and releases the left button where a user would, so the click goes
// to whichever control lies on top there.
QWidget *clickAt(Form *window, QPoint point)
{
    // Null when the point misses the visible children. The window's client area then gets the
    // click, and the null result tells the caller that no control was hit.
    QWidget *target = window->client()->childAt(point);
    QWidget *receiver = target ? target : window->client();
    // QTest expects coordinates local to the receiver. With the bottle at (512, 221), client point
    // (540, 300) becomes (28, 79).
    const QPoint local = receiver->mapFrom(window->client(), point);
    QTest::mouseClick(receiver, Qt::LeftButton, {}, local);
    return target;
}

} // namespace

// Qt Test runs the private slots in the order declared here, with initTestCase first and each
// _data slot ahead of its namesake, so moving a declaration changes the state later tests start
// from.
class HubTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;
    // The farewell dialog with its controls.
    FarewellDialog *farewell() const { return farewellWithControls(*windows); }

public slots:
    // Public, because Qt Test would run a private slot as a test. It must remain a slot of this
    // name, since QDesktopServices looks it up by the string given in initTestCase.
    void openUrl(const QUrl &url) { opened << url; }

private slots:
    void initTestCase();
    void layoutAsDesigned();
    void clicks_data();
    void clicks();
    void secondClickOnlyBringsToFront();
    void homepageLabelAsksTheShellEachTime();
    void countdownShowsBlanksUntilFirstTick();
    void gameWindowRestoresTheNotedCursor_data();
    void gameWindowRestoresTheNotedCursor();
    void neinJumpsFromAnUntouchedGenerator();
    void neinStaysInsideItsArea();
    void everyCloseOfTheFarewellDialogGivesRetry();
    void enterAndEscapeDoNothingOnTheFarewellDialog();
    void closeRequestAsksTheFarewellDialogThenEnds();

private:
    // URLs received so far, in order. Nothing empties the list between tests, so a test clears it
    // before counting.
    QList<QUrl> opened;
    std::unique_ptr<ErrorBoxCatcher> errors;
};

void HubTest::initTestCase()
{
    Random::setState(0);
    // Only the address is kept; this class never deletes the set.
    windows = &createStartupForms();
    windows->hub().setProperty("centred", true);
    windows->hub().showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&windows->hub()));
    // From here on, URLs of these two schemes go to openUrl instead of a browser. Qt keeps a
    // pointer to this object, so main unsets both handlers before the object is destroyed.
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
    errors = std::make_unique<ErrorBoxCatcher>();
}

void HubTest::layoutAsDesigned()
{
    QCOMPARE(windows->hub().windowTitle(), QStringLiteral("Kirmes in Tinkeln vom 21.-23. Oktober"));
    QCOMPARE(windows->hub().clientSize(), QSize(632, 573));
    // Equal limits mean the width is fixed, while the height may vary by 7 pixels.
    QCOMPARE(windows->hub().client()->minimumWidth(), windows->hub().client()->maximumWidth());
    QCOMPARE(windows->hub().client()->maximumHeight() - windows->hub().client()->minimumHeight(), 7);
    QVERIFY(!(windows->hub().windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(windows->hub().windowFlags() & Qt::WindowMaximizeButtonHint));

    // Stacking order of the fourteen controls, bottom first.
    QStringList order;
    // Qt moves a raised widget to the end of its parent's child list and a lowered one to the
    // front, so this list gives the stacking order. The overlap rows in clicks_data depend on it:
    // Image5 comes after Image3 and Image4 and therefore wins where they meet.
    for (QObject *child : windows->hub().client()->children())
        if (child->isWidgetType())
            order << child->objectName();
    QCOMPARE(order, (QStringList{"Image1", "Image2", "Label2", "Label6", "Label1", "Label3", "Image6", "Image3",
                                 "Image4", "Image5", "Image7", "Image8", "Image9", "Image10"}));
    auto *bottle = windows->hub().findChild<Picture *>("Image6");
    QCOMPARE(bottle->geometry(), QRect(512, 221, 85, 256));
    QCOMPARE(bottle->cursor().shape(), Qt::PointingHandCursor);
    QCOMPARE(bottle->toolTip(), QStringLiteral("Kirmesrechner"));
    auto *homepage = windows->hub().findChild<Label *>("Label3");
    QCOMPARE(homepage->text(), QStringLiteral(KIRMES_HOMEPAGE_HOST " "));
    QCOMPARE(homepage->pos(), QPoint(229, 25));
    QCOMPARE(windows->hub().findChild<Label *>("Label1")->text(), QStringLiteral("Countdown "));
    QVERIFY(windows->hub().findChild<Picture *>("Image1")->cursor().shape() == Qt::ArrowCursor);
    QCOMPARE(windows->hub().focusPolicy(), Qt::NoFocus);
}

void HubTest::clicks_data()
{
    // An empty control means the click reaches the bare client area; an empty opens means no
    // further window may appear.
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("opens");
    QTest::newRow("Friday mat, upper part") << QPoint(300, 230) << "Image3" << "Kirmesfreitag (21.10.2005)";
    QTest::newRow("Friday halves overlap") << QPoint(360, 250) << "Image4" << "Kirmesfreitag (21.10.2005)";
    QTest::newRow("Saturday over Friday") << QPoint(300, 280) << "Image5" << "Kirmessamstag (22.10.2005)";
    QTest::newRow("Saturday over right Friday half") << QPoint(340, 300) << "Image5" << "Kirmessamstag (22.10.2005)";
    QTest::newRow("Sunday over Saturday") << QPoint(330, 350) << "Image7" << "Kirmessonntag (23.10.2005)";
    QTest::newRow("bottle") << QPoint(540, 300) << "Image6" << "Kirmesrechner";
    // The bottle spans x from 512 to 596, so 594 lies just inside its right edge.
    QTest::newRow("bottle's open strip") << QPoint(594, 300) << "Image6" << "Kirmesrechner";
    QTest::newRow("pocket computer") << QPoint(190, 470) << "Image8" << "So findet Ihr zur Kirmes in Tinkeln";
    QTest::newRow("camera") << QPoint(540, 510) << "Image10" << "Bildergalerie";
    QTest::newRow("camera over countdown text") << QPoint(515, 525) << "Image10" << "Bildergalerie";
    QTest::newRow("game console over Sunday") << QPoint(450, 320) << "Image9" << "Zoz ize Zoridizuzore";
    QTest::newRow("Countdown heading") << QPoint(330, 495) << "Label1" << "";
    QTest::newRow("banner") << QPoint(30, 300) << "Image1" << "";
    QTest::newRow("crowd photo") << QPoint(160, 250) << "Image2" << "";
    QTest::newRow("outside every control") << QPoint(5, 5) << "" << "";
}

void HubTest::clicks()
{
    QFETCH(QPoint, point);
    QFETCH(QString, control);
    QFETCH(QString, opens);
    // Windows opened by an earlier row would otherwise still be listed in the comparison at the
    // end.
    hideAllButHub(*windows);
    QString gameTitle;
    // The timer has to be queued before the click, because the click does not return until the
    // game window closes. For the same reason the title is captured in a local, which outlives the
    // callback.
    if (control == QLatin1String("Image9")) {
        // The game window is modal: note it and close it again.
        QTimer::singleShot(0, this, [&gameTitle, this] {
            QVERIFY(openGame(*windows));
            gameTitle = openGame(*windows)->windowTitle();
            openGame(*windows)->close();
        });
    }
    QWidget *target = clickAt(&windows->hub(), point);
    QCOMPARE(target ? target->objectName() : QString(), control);
    if (control == QLatin1String("Image9")) {
        QCOMPARE(gameTitle, opens);
        QVERIFY(!openGame(*windows));
        return;
    }
    QCOMPARE(visibleWindows(*windows), opens.isEmpty() ? QStringList() : QStringList{opens});
}

void HubTest::secondClickOnlyBringsToFront()
{
    hideAllButHub(*windows);
    clickAt(&windows->hub(), {300, 230});
    clickAt(&windows->hub(), {360, 250});
    int fridays = 0;
    // topLevelWidgets also returns hidden windows, so a second Friday window would be counted even
    // if it were not showing.
    for (QWidget *window : QApplication::topLevelWidgets())
        fridays += window->windowTitle() == QStringLiteral("Kirmesfreitag (21.10.2005)");
    QCOMPARE(fridays, 1);
    QCOMPARE(visibleWindows(*windows), QStringList{"Kirmesfreitag (21.10.2005)"});
    hideAllButHub(*windows);
}

void HubTest::homepageLabelAsksTheShellEachTime()
{
    opened.clear();
    clickAt(&windows->hub(), {300, 35});
    clickAt(&windows->hub(), {300, 35});
    QCOMPARE(opened, (QList<QUrl>{QUrl(KIRMES_HOMEPAGE_ADDRESS), QUrl(KIRMES_HOMEPAGE_ADDRESS)}));
    // A double click is one click.
    auto *label = windows->hub().findChild<Label *>("Label3");
    opened.clear();
    QTest::mouseClick(label, Qt::LeftButton);
    QTest::mouseDClick(label, Qt::LeftButton); // its second press comes as a double click
    // The one URL comes from the plain click; the double-click event must add none.
    QCOMPARE(opened.size(), 1);
}

void HubTest::countdownShowsBlanksUntilFirstTick()
{
    // A hub of its own, watched from its creation: the shared one ticked long ago.
    QElapsedTimer sinceCreation;
    // Started before the hub is constructed, so the measured time cannot be shorter than the age
    // of the hub's timer.
    sinceCreation.start();
    HubWindow fresh(*windows);
    auto *blank = fresh.findChild<Label *>("Label6");
    QCOMPARE(blank->text(), QString(37, QLatin1Char(' ')));
    QCOMPARE(blank->pos(), QPoint(273, 518));
    // Shown, its labels are sized to their texts.
    fresh.showModeless();
    const int blankWidth = blank->width();
    QCOMPARE(blankWidth, blank->fontMetrics().horizontalAdvance(blank->text()));
    // The macro keeps processing events while it polls, which lets the tick arrive.
    QTRY_VERIFY_WITH_TIMEOUT(blank->text().startsWith(QStringLiteral("noch ")), 3000);
    // The first tick comes a second after creation; Qt may fire a coarse timer a little early.
    QVERIFY2(sinceCreation.elapsed() >= 900, qPrintable(QString::number(sinceCreation.elapsed())));
    QVERIFY(blank->width() != blankWidth);

    auto *countdown = windows->hub().findChild<Label *>("Label6");
    QTRY_VERIFY_WITH_TIMEOUT(countdown->text().startsWith(QStringLiteral("noch ")), 3000);
    // Days may have any number of digits, but hours, minutes and seconds need two each, as in
    // "noch 5 Tage und 03:07:09 h". No events are processed from here to the end, so the text and
    // width compared below belong to the same tick.
    QVERIFY2(QRegularExpression(QStringLiteral("^noch \\d+ Tage und \\d\\d:\\d\\d:\\d\\d h$"))
                 .match(countdown->text())
                 .hasMatch(),
             qPrintable(countdown->text()));
    QCOMPARE(countdown->pos(), QPoint(273, 518));
    QCOMPARE(countdown->width(), countdown->fontMetrics().horizontalAdvance(countdown->text()));
}

void HubTest::gameWindowRestoresTheNotedCursor_data()
{
    QTest::addColumn<int>("before");
    QTest::newRow("default") << int(crDefault);
    // A cursor other than the default shows that the previous one is restored, not merely reset.
    QTest::newRow("hourglass") << int(crHourGlass);
}

void HubTest::gameWindowRestoresTheNotedCursor()
{
    QFETCH(int, before);
    Screen::instance().setCursor(before);
    // Starts as the old cursor, so the crMalet comparison fails if the callback never runs.
    int during = before;
    QTimer::singleShot(0, this, [&during, this] {
        during = Screen::instance().cursor();
        openGame(*windows)->close();
    });
    Trigger::click(&windows->hub(), "Image9");
    QCOMPARE(during, int(crMalet));
    QCOMPARE(Screen::instance().cursor(), before);
    QVERIFY(!openGame(*windows));
    // The cursor belongs to the shared Screen object and would carry over into later tests.
    Screen::instance().setCursor(crDefault);
}

void HubTest::neinJumpsFromAnUntouchedGenerator()
{
    // Opening a game seeds the generator; a fresh run starts from state 0.
    Random::setState(0);
    auto *nein = farewell()->findChild<Picture *>("Image2");
    QList<QPoint> jumps;
    for (int i = 0; i < 5; ++i) {
        QTest::mouseMove(nein, QPoint(10, 10 + i));
        emit nein->mouseMoved(Qt::NoButton, Qt::NoModifier, QPoint(10, 10 + i));
        // Stored as top, then left: the first expected pair {39, 174} means y 39 and x 174. The
        // sequence holds only when starting from state 0.
        jumps << QPoint(nein->y(), nein->x());
    }
    // mouseMove on a hidden window is not delivered, so the handler ran once per step.
    QCOMPARE(jumps, (QList<QPoint>{{39, 174}, {119, 207}, {64, 297}, {68, 199}, {73, 250}}));
}

void HubTest::neinStaysInsideItsArea()
{
    auto *nein = farewell()->findChild<Picture *>("Image2");
    auto *ja = farewell()->findChild<Picture *>("Image1");
    // Covers x 169 to 454 and y 39 to 226. The whole picture must fit, not just its corner, and it
    // may never overlap the Ja picture.
    const QRect area(169, 39, 286, 188);
    for (std::uint32_t seed : {1u, 77u, 0xDEADBEEFu}) {
        Random::setState(seed);
        for (int i = 0; i < 500; ++i) {
            emit nein->mouseMoved(Qt::LeftButton, Qt::ShiftModifier, {});
            QVERIFY(area.contains(nein->geometry()));
            QVERIFY(!nein->geometry().intersects(ja->geometry()));
        }
    }
    QVERIFY(!farewell()->findChild<QWidget *>("Panel1")->isVisible());
}

void HubTest::everyCloseOfTheFarewellDialogGivesRetry()
{
    // The Ja cap, and the window system's close command.
    QTimer::singleShot(0, this, [this] {
        QTest::mouseClick(farewell()->findChild<Picture *>("Image1"), Qt::LeftButton, {}, QPoint(40, 40));
    });
    QCOMPARE(farewell()->showModal(), int(mrRetry));
    QTimer::singleShot(0, this, [this] { farewell()->close(); });
    QCOMPARE(farewell()->showModal(), int(mrRetry));
    QVERIFY(!farewell()->isVisible());
    QCOMPARE(farewell()->windowTitle(), QStringLiteral("Tschüss !!! Bis dann....."));
}

void HubTest::enterAndEscapeDoNothingOnTheFarewellDialog()
{
    QTimer::singleShot(0, this, [this] {
        QTest::keyClick(farewell(), Qt::Key_Return);
        QTest::keyClick(farewell(), Qt::Key_Escape);
        QTest::mouseClick(farewell()->findChild<Picture *>("Image2"), Qt::LeftButton, {}, QPoint(5, 5));
        // Had a key or the click on Image2 ended the dialog, the result would no longer be mrNone.
        // The close() below is then what lets showModal return.
        QCOMPARE(farewell()->modalResult(), int(mrNone));
        QVERIFY(farewell()->isVisible());
        farewell()->close();
    });
    QCOMPARE(farewell()->showModal(), int(mrRetry));
}

void HubTest::closeRequestAsksTheFarewellDialogThenEnds()
{
    clickAt(&windows->hub(), {540, 300}); // the calculator stays open behind the dialog
    bool dialogShown = false;
    // Queued ahead of close(), which returns only once the dialog has been answered. dialogShown
    // starts false, so a dialog that never appears fails the test.
    QTimer::singleShot(0, this, [&dialogShown, this] {
        dialogShown = farewell()->isVisible() && QApplication::activeModalWidget() == farewell();
        // The hub takes no input while the dialog is up.
        clickAt(&windows->hub(), {540, 300});
        QTest::mouseClick(farewell()->findChild<Picture *>("Image1"), Qt::LeftButton, {}, QPoint(40, 40));
    });
    windows->hub().close();
    QVERIFY(dialogShown);
    QVERIFY(Application::instance()->terminated());
    QVERIFY(!windows->hub().isVisible());
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // Declared after app and so destroyed before it, along with the error catcher it owns.
    HubTest test;
    // The number of failed tests becomes the exit code, so zero means success.
    const int failures = QTest::qExec(&test, argc, argv);
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    return failures;
}

#include "tst_hub.moc"
