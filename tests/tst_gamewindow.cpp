/*
 * Drives the game window through its menu actions, timer ticks and mouse input, and compares the
 * controls, labels, drawn pixels, cursor and game counters with expected values. Most tests build
 * a window of their own with open() and cleanup() destroys it. Two tests click Image9 on the hub
 * instead, reach the game through openGame() and close it from a queued function. The window set
 * and the screen's cursor are shared by all tests, so init() resets the cursor, and a test that
 * shows the hub or the gallery hides it again.
 */
#include "support/Trigger.h"
#include "support/OpenWindows.h"

#include "app/WindowSet.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "assets/AssetCatalogue.h"
#include "controls/Label.h"
#include "controls/Picture.h"
#include "windows/HubWindow.h"
#include "windows/GalleryWindow.h"
#include "game/GameWindow.h"
#include "game/GameInfoBox.h"

#include <QAction>
#include <QPushButton>
#include <QtTest>
#include <memory>

namespace {

// The state of the controls that changes between a finished, a running and a paused game;
// verifyPattern() compares the window with one of the three constants below.
struct Pattern
{
    bool timer;
    bool new1;
    bool options1;
    bool stop1;
    const char *pause1;
    bool gameOverImage;
};

const Pattern over{false, true, true, false, "&Pause", true};
const Pattern running{true, false, false, true, "&Pause", false};
// A paused game enables neither New1, Options1 nor Stop1, and only the caption of Pause1 tells
// that it now resumes.
const Pattern paused{false, false, false, false, "&Weiter", false};

} // namespace

class GameWindowTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;

public:
    // Keeps only the address, so the window set must outlive the test object.
    explicit GameWindowTest(WindowSet &windows) : windows(&windows) {}

private slots:
    void init();
    void cleanup();

    void opensAsDesignedWithTheHammer();
    void controlsFollowTheGameState();
    void drawingRequestsReachTheSurface();
    void pressesOnTheBareSurfaceStrike_data();
    void pressesOnTheBareSurfaceStrike();
    void releaseReachesTheWindowAsTheMouseIsHeld();
    void eachPressOfADoubleClickStrikes();
    void minimizeAndRestoreTogglePauseUntilTheWindowGoes();
    void theGameWindowItselfCountsAnotherWindowDoesNot();
    void infoBoxDuringAGameDoesNotPauseIt();
    void hubVisitRestoresTheCursorAndStartsFromTheDefaults();

private:
    void open();
    void verifyPattern(const Pattern &expected);
    QAction *action(const char *name) const { return window->findChild<QAction *>(name); }
    // The name must belong to an existing Label, since the result of findChild() is used without a
    // null check.
    QString labelText(const char *name) const { return window->findChild<Label *>(name)->text(); }
    // Positions in the tests are relative to this widget, so the menu bar above it does not count.
    QWidget *surface() const { return window->centralWidget(); }
    // Mouse input goes through the window system, which picks the control under
    // the pointer and hands the release to the control that took the press.
    void press(Qt::MouseButton button, QPoint at);
    void release(Qt::MouseButton button, QPoint at);

    // Stays empty in the tests that let the hub open the game; those go through openGame()
    // instead.
    std::unique_ptr<GameWindow> window;
};

// QtTest calls this before each test function and each data row. The default cursor makes sure
// that a hammer seen later was set by the window under test.
void GameWindowTest::init()
{
    Screen::instance().setCursor(crDefault);
}

void GameWindowTest::cleanup()
{
    // The test's own window goes first; after that no game may be found in the window set, so one
    // left open by a hub visit fails here and not in a later test.
    window.reset();
    QVERIFY(!openGame(*windows));
}

void GameWindowTest::open()
{
    window = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
    window->showModeless();
    // The mouse helpers send their events to windowHandle(), so the window has to be on the screen
    // before a test goes on.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
}

void GameWindowTest::press(Qt::MouseButton button, QPoint at)
{
    // The event goes to the whole window, so the surface position is first moved into window
    // coordinates, which adds the offset of the surface below the menu bar.
    QTest::mousePress(window->windowHandle(), button, {}, surface()->mapTo(window.get(), at));
}

void GameWindowTest::release(Qt::MouseButton button, QPoint at)
{
    QTest::mouseRelease(window->windowHandle(), button, {}, surface()->mapTo(window.get(), at));
}

// A failed check returns from this function only; the calling test runs on, although it is already
// marked as failed.
void GameWindowTest::verifyPattern(const Pattern &expected)
{
    QCOMPARE(window->findChild<QTimer *>("Timer1")->isActive(), expected.timer);
    QCOMPARE(action("New1")->isEnabled(), expected.new1);
    QCOMPARE(action("Options1")->isEnabled(), expected.options1);
    QCOMPARE(action("Stop1")->isEnabled(), expected.stop1);
    QCOMPARE(action("Pause1")->text(), QString::fromLatin1(expected.pause1));
    // isHidden() tells whether the picture itself was hidden, whereas isVisible() would also
    // depend on its window. This matters because the pattern is checked while the application is
    // minimized too.
    QCOMPARE(!window->findChild<Picture *>("GameOverImage")->isHidden(), expected.gameOverImage);
    // These two are enabled in all three states and therefore have no field in Pattern.
    QVERIFY(action("Pause1")->isEnabled());
    QVERIFY(action("About1")->isEnabled());
}

void GameWindowTest::opensAsDesignedWithTheHammer()
{
    open();
    QCOMPARE(window->clientSize(), QSize(302, 527));
    QCOMPARE(window->pos(), QPoint(337, 102));
    QVERIFY(!(window->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(window->windowFlags() & Qt::WindowCloseButtonHint);
    // Sizeable: the client follows the window.
    window->resize(window->width() + 40, window->height() + 30);
    // The window system may carry out the resize later, so the size is polled: 302 + 40 by 527 +
    // 30 gives 342 by 557.
    QTRY_COMPARE(window->clientSize(), QSize(342, 557));

    QCOMPARE(Screen::instance().cursor(), int(crMalet));
    QVERIFY(Screen::instance().isRegistered(crMalet));
    QVERIFY(Screen::instance().isRegistered(crMaletDown));
    // The hammer on the client area, over the start picture's own hand too; the
    // menu bar keeps the system's arrow.
    QCOMPARE(surface()->cursor().hotSpot(), QPoint(15, 17));
    // The raised hammer is recognised by its hotspot. 15,17 belongs to the cursor at 1:1, so these
    // checks need a screen of ratio 1; at ratio 2 it would be 30,34.
    QCOMPARE(window->findChild<Picture *>("Image2")->cursor().hotSpot(), QPoint(15, 17));
    QVERIFY(!window->menuWidget()->testAttribute(Qt::WA_SetCursor));
    // WA_SetCursor marks a widget with a cursor of its own. The window may not have one either,
    // because a child without its own cursor takes its parent's and the menu bar would then show
    // the hammer.
    QVERIFY(!window->testAttribute(Qt::WA_SetCursor));

    // Two digits stand here only until a game writes its time; a game that has run out shows a
    // single 0.
    QCOMPARE(labelText("TimeLabel"), QStringLiteral("00"));
    for (const char *name : {"HitsLabel", "MissLabel", "EscapedLabel", "ScoreLabel"})
        QCOMPARE(labelText(name), QStringLiteral("0"));
    verifyPattern(over);
    const TSwatGame &game = window->game();
    QCOMPARE(game.TargetLifetime(), 10);
    QCOMPARE(game.SpawnRange(), 20);
    QCOMPARE(game.GameTime(), 150);
}

void GameWindowTest::controlsFollowTheGameState()
{
    open();
    Trigger::choose(window.get(), "New1");
    verifyPattern(running);
    Trigger::choose(window.get(), "Pause1");
    verifyPattern(paused);
    Trigger::choose(window.get(), "Pause1");
    verifyPattern(running);
    Trigger::choose(window.get(), "Stop1");
    verifyPattern(over);

    // The start picture starts afresh from a paused game as well.
    Trigger::choose(window.get(), "New1");
    Trigger::choose(window.get(), "Pause1");
    // New1 is disabled while paused, so this picture is the way to a new game without resuming or
    // stopping first. The new game must also drop the pause, or the check of Paused() below fails.
    QTest::mouseClick(window->findChild<Picture *>("Image2"), Qt::LeftButton);
    verifyPattern(running);
    QVERIFY(!window->game().Paused());

    // Run to the end: the last tick shows no time left and stops the timer.
    Trigger::choose(window.get(), "Stop1");
    // The time is set before New1 so that the new game starts with it. Each tick takes one off, so
    // three ticks lead from 3 to 0 and end the game without Stop1.
    window->game().setGameTime(3);
    Trigger::choose(window.get(), "New1");
    for (int tick = 0; tick < 3; ++tick)
        Trigger::tick(window.get());
    verifyPattern(over);
    QCOMPARE(labelText("TimeLabel"), QStringLiteral("0"));

    // After a stop from the menu the scoreboard keeps the time that was left.
    window->game().setGameTime(150);
    Trigger::choose(window.get(), "New1");
    Trigger::tick(window.get());
    Trigger::choose(window.get(), "Stop1");
    QCOMPARE(labelText("TimeLabel"), QStringLiteral("149"));
}

void GameWindowTest::drawingRequestsReachTheSurface()
{
    open();
    const QImage live = AssetCatalogue::bitmap(QStringLiteral("Live"));
    const QImage dead = AssetCatalogue::bitmap(QStringLiteral("Dead"));
    // Each call has the surface painted afresh into an image, so it shows what a new paint yields,
    // including the child controls lying over that spot.
    auto pixel = [this](int x, int y) { return surface()->grab().toImage().pixelColor(x, y); };

    // Range 0: hole 0 gets the target at the first tick.
    window->game().setSpawnRange(0);
    Trigger::choose(window.get(), "New1");
    Trigger::tick(window.get());
    QCOMPARE(labelText("TimeLabel"), QStringLiteral("149"));
    // Hole 0 has its top-left corner at 10,10, so the surface pixel 45,40 shows the bitmap's pixel
    // 35,30.
    QCOMPARE(pixel(10 + 35, 10 + 30), live.pixelColor(35, 30));
    // The target has to survive a repaint, not just the moment in which the game asked for it to
    // be drawn.
    surface()->repaint();
    QCOMPARE(pixel(10 + 35, 10 + 30), live.pixelColor(35, 30));

    // Struck: Dead covers Live completely.
    press(Qt::LeftButton, QPoint(45, 45));
    release(Qt::LeftButton, QPoint(45, 45));
    QCOMPARE(labelText("HitsLabel"), QStringLiteral("1"));
    QCOMPARE(labelText("ScoreLabel"), QStringLiteral("5"));
    QCOMPARE(pixel(10 + 35, 10 + 30), dead.pixelColor(35, 30));
    // The last pixel of the 72 by 72 Dead bitmap. Live is 70 by 70 and ends at 79,79, so this
    // corner shows that the larger bitmap is drawn in full.
    QCOMPARE(pixel(10 + 71, 10 + 71), dead.pixelColor(71, 71));

    // The stop clears the whole 72 by 72 square to white.
    Trigger::choose(window.get(), "Stop1");
    // The stop brings this picture up, and the grab would include it wherever it covers the
    // square.
    window->findChild<Picture *>("GameOverImage")->hide();
    // The first and last corner of the square, 10 + 71 = 81, and the pixel compared before.
    for (const QPoint at : {QPoint(10, 10), QPoint(45, 40), QPoint(81, 81)})
        QCOMPARE(pixel(at.x(), at.y()), QColor(Qt::white));
}

// Each row gives a surface position, a button and whether the press strikes. Any of the three
// buttons strikes on the bare surface, while a control lying over it takes the press, even where a
// hole reaches beneath the scoreboard.
void GameWindowTest::pressesOnTheBareSurfaceStrike_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<bool>("strikes");

    QTest::newRow("bare surface, left") << QPoint(150, 250) << Qt::LeftButton << true;
    QTest::newRow("bare surface, right") << QPoint(5, 5) << Qt::RightButton << true;
    QTest::newRow("bare surface, middle") << QPoint(290, 520) << Qt::MiddleButton << true;
    QTest::newRow("scoreboard picture") << QPoint(150, 450) << Qt::LeftButton << false;
    QTest::newRow("hole 3 bottom row under the scoreboard") << QPoint(20, 268) << Qt::LeftButton << false;
    QTest::newRow("hits label") << QPoint(80, 352) << Qt::LeftButton << false;
    QTest::newRow("time label") << QPoint(140, 270) << Qt::RightButton << false;
    QTest::newRow("start picture") << QPoint(140, 505) << Qt::RightButton << false;
}

void GameWindowTest::pressesOnTheBareSurfaceStrike()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::MouseButton, button);
    QFETCH(bool, strikes);

    open();
    Trigger::choose(window.get(), "New1");
    press(button, at);
    QCOMPARE(Screen::instance().cursor(), int(strikes ? crMaletDown : crMalet));
    // A strike that meets no target is a miss, so the counter shows whether the press reached the
    // game.
    QCOMPARE(window->game().MissCount(), strikes ? 1 : 0);
    release(button, at);
    QCOMPARE(Screen::instance().cursor(), int(crMalet));

    // With no game running the hammer still strikes, but nothing is counted.
    Trigger::choose(window.get(), "Stop1");
    press(button, at);
    QCOMPARE(Screen::instance().cursor(), int(strikes ? crMaletDown : crMalet));
    // The stop keeps the count of the finished game. A bare press that was still counted would
    // make it 2.
    QCOMPARE(window->game().MissCount(), strikes ? 1 : 0);
    release(button, at);
}

// No game is started here; the cursor alone tells whether a release arrived. The steps build on
// each other, as each begins with the cursor the one before has left.
void GameWindowTest::releaseReachesTheWindowAsTheMouseIsHeld()
{
    open();
    const QPoint bare(150, 250);
    const QPoint onScoreboard(150, 450);

    // A left press on the surface holds the mouse: its release over a picture still lifts the hammer.
    press(Qt::LeftButton, bare);
    release(Qt::LeftButton, onScoreboard);
    QCOMPARE(Screen::instance().cursor(), int(crMalet));

    // A right press holds nothing: released over a picture, the hammer stays down.
    press(Qt::RightButton, bare);
    release(Qt::RightButton, onScoreboard);
    QCOMPARE(Screen::instance().cursor(), int(crMaletDown));

    // A right press on a picture released over the bare surface reaches the window.
    press(Qt::RightButton, onScoreboard);
    release(Qt::RightButton, bare);
    // The hammer was still down from the step before and a press on a picture does not move it, so
    // only this release can have raised it.
    QCOMPARE(Screen::instance().cursor(), int(crMalet));

    // A left press on a picture keeps its release for the picture.
    Screen::instance().setCursor(crMaletDown);
    // The cursor was lowered by hand because this press does not strike; a release that reached
    // the window would raise it.
    press(Qt::LeftButton, onScoreboard);
    release(Qt::LeftButton, bare);
    QCOMPARE(Screen::instance().cursor(), int(crMaletDown));
}

void GameWindowTest::eachPressOfADoubleClickStrikes()
{
    open();
    Trigger::choose(window.get(), "New1");
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, surface()->mapTo(window.get(), QPoint(150, 250)));
    // The double click consists of two presses, the second reported by Qt as a double-click event.
    // Both must count, and with 2 points off for each miss the score becomes -4.
    QCOMPARE(window->game().MissCount(), 2);
    QCOMPARE(labelText("MissLabel"), QStringLiteral("2"));
    QCOMPARE(labelText("ScoreLabel"), QStringLiteral("-4"));
}

// Minimizing and restoring each flip the pause instead of setting it, so a running game goes to
// paused and back, and a paused one to running and back.
void GameWindowTest::minimizeAndRestoreTogglePauseUntilTheWindowGoes()
{
    Application *app = Application::instance();
    windows->hub().showModeless();
    open();
    Trigger::choose(window.get(), "New1");
    app->minimize();
    // Minimizing may take effect only after some events have been handled, so the state is polled
    // before the controls are compared.
    QTRY_VERIFY(app->isMinimized());
    verifyPattern(paused);
    app->restore();
    QTRY_VERIFY(!app->isMinimized());
    verifyPattern(running);

    // Paused from the menu: minimizing resumes, restoring pauses again.
    Trigger::choose(window.get(), "Pause1");
    app->minimize();
    QTRY_VERIFY(app->isMinimized());
    verifyPattern(running);
    app->restore();
    QTRY_VERIFY(!app->isMinimized());
    verifyPattern(paused);

    // Once the window is gone the events do nothing (and reach no destroyed window).
    window.reset();
    app->minimize();
    QTRY_VERIFY(app->isMinimized());
    app->restore();
    QTRY_VERIFY(!app->isMinimized());
    windows->hub().hide();
}

void GameWindowTest::theGameWindowItselfCountsAnotherWindowDoesNot()
{
    // The gallery was minimized before the game: minimizing the game window
    // still pauses it and restoring it resumes it; the gallery's own minimize
    // and restore during the game change nothing.
    Application *app = Application::instance();
    windows->hub().showModeless();
    windows->gallery().showModeless();
    windows->gallery().showMinimized();
    QVERIFY(!app->isMinimized());
    // The states are only collected during the visit and compared afterwards. A failed check
    // inside the queued function would leave it before close(), and the game would stay open.
    QList<bool> paused;
    // Queued before the click on Image9, which returns only after the game window has closed. The
    // function runs from the event loop in between, and its close() lets the click return.
    QTimer::singleShot(0, &windows->hub(), [&paused, this] {
        Trigger::choose(openGame(*windows), "New1");
        openGame(*windows)->showMinimized();
        paused << openGame(*windows)->game().Paused();
        openGame(*windows)->showNormal();
        paused << openGame(*windows)->game().Paused();
        windows->gallery().showNormal();
        paused << openGame(*windows)->game().Paused();
        windows->gallery().showMinimized();
        paused << openGame(*windows)->game().Paused();
        openGame(*windows)->showMinimized();
        paused << openGame(*windows)->game().Paused();
        openGame(*windows)->showNormal();
        paused << openGame(*windows)->game().Paused();
        openGame(*windows)->close();
    });
    Trigger::click(&windows->hub(), "Image9");
    // In order: the game minimized, the game restored, the gallery restored, the gallery
    // minimized, then the game minimized and restored again. Only the game's own minimizing yields
    // true.
    QCOMPARE(paused, (QList<bool>{true, false, false, false, true, false}));
    QVERIFY(!app->isMinimized());
    windows->gallery().hide();
    windows->hub().hide();
}

void GameWindowTest::infoBoxDuringAGameDoesNotPauseIt()
{
    open();
    Trigger::choose(window.get(), "New1");
    bool hammerOverTheBox = false;
    // The choice of About1 below returns once the box is closed, so the check and the key press
    // are queued first. The 350 ms leave Timer1 time to tick while the box is open.
    QTimer::singleShot(350, &windows->gameInfo(), [&] {
        hammerOverTheBox = windows->gameInfo().isVisible() && windows->gameInfo().client()->cursor().hotSpot() == QPoint(15, 17)
                           && windows->gameInfo().findChild<QPushButton *>()->cursor().hotSpot() == QPoint(15, 17);
        // Enter presses its OK button.
        QTest::keyClick(&windows->gameInfo(), Qt::Key_Return);
    });
    Trigger::choose(window.get(), "About1");
    QCOMPARE(windows->gameInfo().modalResult(), int(mrOk));
    QVERIFY(hammerOverTheBox);
    // This test triggers no tick itself, so the count shows that Timer1 kept running behind the
    // box.
    QVERIFY(window->game().Tick() >= 2);
    QVERIFY(!window->game().Paused());
    verifyPattern(running);
}

void GameWindowTest::hubVisitRestoresTheCursorAndStartsFromTheDefaults()
{
    // A cursor that is neither the default nor a hammer, so that putting back the earlier one can
    // be told from a mere reset to the default.
    Screen::instance().setCursor(crHourGlass);
    int cursorDuringVisit = 0;
    QTimer::singleShot(0, &windows->hub(), [&cursorDuringVisit, this] {
        cursorDuringVisit = Screen::instance().cursor();
        // All three values differ from the defaults 10, 20 and 150, so anything carried over into
        // the next visit would show.
        openGame(*windows)->game().setTargetLifetime(3);
        openGame(*windows)->game().setSpawnRange(4);
        openGame(*windows)->game().setGameTime(20);
        Trigger::choose(openGame(*windows), "New1");
        Trigger::tick(openGame(*windows));
        openGame(*windows)->close();
    });
    Trigger::click(&windows->hub(), "Image9");
    QCOMPARE(cursorDuringVisit, int(crMalet));
    QCOMPARE(Screen::instance().cursor(), int(crHourGlass));
    QVERIFY(!openGame(*windows));

    // Copies taken during the second visit, because that game window is gone once the click
    // returns.
    QList<int> settings;
    QString timeText;
    QTimer::singleShot(0, &windows->hub(), [&settings, &timeText, this] {
        const TSwatGame &game = openGame(*windows)->game();
        settings = {game.TargetLifetime(), game.SpawnRange(), game.GameTime()};
        timeText = openGame(*windows)->findChild<Label *>("TimeLabel")->text();
        openGame(*windows)->close();
    });
    Trigger::click(&windows->hub(), "Image9");
    QCOMPARE(settings, (QList<int>{10, 20, 150}));
    QCOMPARE(timeText, QStringLiteral("00"));
    QCOMPARE(Screen::instance().cursor(), int(crHourGlass));
    Screen::instance().setCursor(crDefault);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // The Application has to exist before any window is made. The test refers to the window set
    // without owning it.
    GameWindowTest test(createStartupForms());
    // qExec() returns 0 when every test has passed, which becomes the exit code of the program.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_gamewindow.moc"
