/*
 * Checks the rules of a whack-a-mole style game without a window or a clock: the tests advance the
 * ticks, supply the random draws and pass in the strike points themselves. The game answers ticks,
 * strikes and stops with a list of drawing requests, and the tests compare that list exactly,
 * order included, along with the score, the counts and the state of the holes. Most tests go
 * through a fixture whose game is already started and whose draws come from a queue filled just
 * before each tick. Settings such as lifetime and spawn range are changed after the start and
 * apply to the running game.
 */
#include "rules/SwatGame.h"

#include <QtTest>
#include <deque>
#include <memory>

using Request = TSwatGame::Request;
using Requests = TSwatGame::Requests;
// Needed so that request lists can be a column of a QTest data table, which stores its cells as
// QVariant-like typed values.
Q_DECLARE_METATYPE(Requests)

namespace {

// Hands out the scripted draws in turn (then "no hole") and notes each range asked for.
struct ScriptedDraws
{
    std::deque<int> next;
    std::vector<int> ranges;
};

struct Fixture
{
    // Declared before the game, as members are initialised in this order and the game's draw
    // function copies this pointer. Sharing lets a test still read and refill the script after the
    // function has gone into the game.
    std::shared_ptr<ScriptedDraws> draws = std::make_shared<ScriptedDraws>();
    TSwatGame game{[d = draws](int range) {
                       // Noted before the queue is looked at, so a draw answered by the fallback
                       // counts as well.
                       d->ranges.push_back(range);
                       // With the default range of 20, 7 lies beyond the last hole, 4, and so
                       // places nothing.
                       if (d->next.empty())
                           return 7;
                       const int value = d->next.front();
                       d->next.pop_front();
                       return value;
                   },
                   {70, 70}};

    Fixture() { game.StartGame(); }

    // Runs ticks with the given draws, returning the requests of the last one.
    Requests ticks(std::initializer_list<int> drawn)
    {
        Requests last;
        for (int value : drawn) {
            // One value is queued per tick. This keeps script and ticks in step only because a
            // tick draws exactly once; a second draw would get the fallback 7.
            draws->next.push_back(value);
            last = game.AdvanceTick();
        }
        return last;
    }
};

Request draw(int hole) { return {Request::DrawTarget, hole}; }
Request struck(int hole) { return {Request::DrawStruck, hole}; }
Request erase(int hole) { return {Request::EraseHole, hole}; }
const Request scoreboard{Request::UpdateScoreboard};

char *describe(const Requests &requests)
{
    QStringList parts;
    // The kind's number picks the name, so the list must keep the order of the enum.
    for (const Request &r : requests)
        parts << QStringLiteral("%1(%2)")
                     .arg(QStringList{"DrawTarget", "DrawStruck", "EraseHole", "UpdateScoreboard"}[r.kind])
                     .arg(r.hole);
    // QTest releases the text of a toString() with delete[], hence a copy made by qstrdup().
    return qstrdup(parts.join(' ').toUtf8());
}

} // namespace

namespace QTest {
// Makes a failed QCOMPARE of two lists print the requests by name. It has to stand before the
// first comparison that uses it.
template <> char *toString(const Requests &requests) { return describe(requests); }
}

class SwatGameTest : public QObject
{
    Q_OBJECT

private slots:
    void startsOverWithTheDefaults();
    void everyTickDrawsOnceFromTheSpawnRange_data();
    void everyTickDrawsOnceFromTheSpawnRange();
    void targetExpiresOnTheTickAfterItsLifetime_data();
    void targetExpiresOnTheTickAfterItsLifetime();
    void strikeHitsOnlyInsideTheOpenHitBox_data();
    void strikeHitsOnlyInsideTheOpenHitBox();
    void struckTargetIsAMissAndLeavesWithoutPenalty();
    void strikeBeforeTheFirstTickIsAMiss();
    void strikeWhileOverOrPausedChangesNothing();
    void lastTickTargetIsErasedByTheStopAndCountsAsNeither();
    void stopErasesWithoutCountingEscapes();
    void startDuringARunningOrPausedGameBeginsAfresh();
    void pauseTogglesOnlyWhileAGameRuns();
    void defaultGameShowsTheTimeLeftAndEndsAfter150Ticks();
};

void SwatGameTest::startsOverWithTheDefaults()
{
    // Left unstarted on purpose: a new game counts as over, not as paused, and already holds its
    // default settings.
    TSwatGame game([](int) { return 0; }, {70, 70});
    QVERIFY(game.GameOver());
    QVERIFY(!game.Paused());
    QCOMPARE(game.TargetLifetime(), 10);
    QCOMPARE(game.SpawnRange(), 20);
    QCOMPARE(game.GameTime(), 150);
    QCOMPARE(game.Score(), 0);
    QCOMPARE(game.Tick(), 0);
}

void SwatGameTest::everyTickDrawsOnceFromTheSpawnRange_data()
{
    QTest::addColumn<int>("spawnRange");
    QTest::addColumn<int>("drawn");
    QTest::addColumn<bool>("holeTwoOccupied");
    QTest::addColumn<Requests>("expected");

    QTest::newRow("draw 3 places a target in hole 3") << 20 << 3 << false << Requests{draw(3), scoreboard};
    QTest::newRow("draw 4, the last hole") << 20 << 4 << false << Requests{draw(4), scoreboard};
    QTest::newRow("draw 5 places nothing") << 20 << 5 << false << Requests{scoreboard};
    QTest::newRow("occupied hole: no second try") << 20 << 2 << true << Requests{scoreboard};
    QTest::newRow("range 0 asks with 0 and gets hole 0") << 0 << 0 << false << Requests{draw(0), scoreboard};
    QTest::newRow("range 3") << 3 << 2 << false << Requests{draw(2), scoreboard};
}

void SwatGameTest::everyTickDrawsOnceFromTheSpawnRange()
{
    QFETCH(int, spawnRange);
    QFETCH(int, drawn);
    QFETCH(bool, holeTwoOccupied);
    QFETCH(Requests, expected);

    Fixture f;
    f.game.setSpawnRange(spawnRange);
    if (holeTwoOccupied)
        f.ticks({2});
    // Forgets the range asked for by the tick that filled hole 2, so that the last check sees a
    // single tick. One entry there proves that an occupied hole causes no second draw.
    f.draws->ranges.clear();
    QCOMPARE(f.ticks({drawn}), expected);
    QCOMPARE(f.draws->ranges, std::vector<int>{spawnRange});
}

void SwatGameTest::targetExpiresOnTheTickAfterItsLifetime_data()
{
    QTest::addColumn<int>("lifetime");
    QTest::newRow("fastest") << 1;
    QTest::newRow("default") << 10;
    QTest::newRow("slowest") << 31;
}

void SwatGameTest::targetExpiresOnTheTickAfterItsLifetime()
{
    QFETCH(int, lifetime);
    Fixture f;
    f.game.setTargetLifetime(lifetime);
    f.ticks({1});
    // With the default lifetime of 10, a target placed on tick 1 expires at 11: ticks 2 to 11
    // leave it alone and tick 12 removes it.
    QCOMPARE(f.game.Slot(1).ExpiryTick, 1 + lifetime);

    // Still up (and strikable) on its last tick, 1 + lifetime.
    for (int tick = 2; tick <= 1 + lifetime; ++tick)
        QCOMPARE(f.ticks({9}), Requests{scoreboard});
    QCOMPARE(f.game.EscapeCount(), 0);

    // Removed on the tick after, with the escape penalty; the hole is free again.
    QCOMPARE(f.ticks({1}), (Requests{erase(1), scoreboard}));
    QCOMPARE(f.game.EscapeCount(), 1);
    QCOMPARE(f.game.Score(), TSwatGame::EscapePoints);
    // An expiry tick of 0 marks an empty hole.
    QCOMPARE(f.game.Slot(1).ExpiryTick, 0);
    QCOMPARE(f.ticks({1}), (Requests{draw(1), scoreboard}));
}

void SwatGameTest::strikeHitsOnlyInsideTheOpenHitBox_data()
{
    QTest::addColumn<int>("hole");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<bool>("hits");

    // The box is 70 by 70 and its border lines do not count, so offsets 1 to 69 hit while 0 and 70
    // miss.
    QTest::newRow("left edge line") << 2 << 0 << 35 << false;
    QTest::newRow("first column inside") << 2 << 1 << 35 << true;
    QTest::newRow("last column inside") << 2 << 69 << 35 << true;
    QTest::newRow("one past the right") << 2 << 70 << 35 << false;
    QTest::newRow("top edge line") << 2 << 35 << 0 << false;
    QTest::newRow("first row inside") << 2 << 35 << 1 << true;
    QTest::newRow("last row inside") << 2 << 35 << 69 << true;
    QTest::newRow("one past the bottom") << 2 << 35 << 70 << false;
    QTest::newRow("hole 0 corner") << 0 << 1 << 1 << true;
    QTest::newRow("hole 4 far corner") << 4 << 69 << 69 << true;
}

void SwatGameTest::strikeHitsOnlyInsideTheOpenHitBox()
{
    QFETCH(int, hole);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(bool, hits);

    Fixture f;
    // Placed on tick 1, then two ticks that place nothing, so the strike falls on tick 3, well
    // before the expiry at 11.
    f.ticks({hole, 9, 9});
    const TSwatGame::Point corner = TSwatGame::HolePositions[hole];
    const Requests requests = f.game.Strike(corner.x + dx, corner.y + dy);
    if (hits) {
        QCOMPARE(requests, (Requests{struck(hole), scoreboard}));
        QCOMPARE(f.game.Score(), TSwatGame::HitPoints);
        QCOMPARE(f.game.HitCount(), 1);
        QCOMPARE(f.game.MissCount(), 0);
        QVERIFY(f.game.Slot(hole).Struck);
        // A hit replaces the old expiry by the current tick plus twice the lifetime: 3 + 20 = 23
        // instead of 11.
        QCOMPARE(f.game.Slot(hole).ExpiryTick, 3 + 2 * 10);
    } else {
        QCOMPARE(requests, Requests{scoreboard});
        QCOMPARE(f.game.Score(), TSwatGame::MissPoints);
        QCOMPARE(f.game.HitCount(), 0);
        QCOMPARE(f.game.MissCount(), 1);
        QVERIFY(!f.game.Slot(hole).Struck);
    }
}

void SwatGameTest::struckTargetIsAMissAndLeavesWithoutPenalty()
{
    Fixture f;
    f.game.setTargetLifetime(2);
    f.ticks({0, 9}); // placed at tick 1, struck at tick 2
    f.game.Strike(45, 45);
    // The target would have expired at 3; struck on tick 2 with lifetime 2, it now stays until 6.
    QCOMPARE(f.game.Slot(0).ExpiryTick, 2 + 4);

    QCOMPARE(f.game.Strike(45, 45), Requests{scoreboard});
    QCOMPARE(f.game.MissCount(), 1);
    QCOMPARE(f.game.Score(), TSwatGame::HitPoints + TSwatGame::MissPoints);

    // Shows until tick 7 removes it; no new target in that hole meanwhile.
    QCOMPARE(f.ticks({0, 0, 0, 0}), Requests{scoreboard});
    QCOMPARE(f.ticks({9}), (Requests{erase(0), scoreboard}));
    QCOMPARE(f.game.EscapeCount(), 0);
    QCOMPARE(f.game.Score(), TSwatGame::HitPoints + TSwatGame::MissPoints);
}

void SwatGameTest::strikeBeforeTheFirstTickIsAMiss()
{
    Fixture f;
    // At tick 0 an empty hole's expiry of 0 equals the current tick, so a comparison of ticks
    // alone would take the hole for a target still up.
    QCOMPARE(f.game.Strike(45, 45), Requests{scoreboard});
    QCOMPARE(f.game.MissCount(), 1);
    QCOMPARE(f.game.Score(), -2);
}

void SwatGameTest::strikeWhileOverOrPausedChangesNothing()
{
    Fixture f;
    f.ticks({0});
    f.game.TogglePause();
    // An ignored strike gives no requests at all, whereas a miss still asks for the scoreboard.
    QVERIFY(f.game.Strike(45, 45).empty());
    f.game.TogglePause();
    f.game.StopGame();
    QVERIFY(f.game.Strike(45, 45).empty());
    QCOMPARE(f.game.HitCount() + f.game.MissCount() + f.game.Score(), 0);
    QVERIFY(!f.game.Slot(0).Struck);
}

void SwatGameTest::lastTickTargetIsErasedByTheStopAndCountsAsNeither()
{
    Fixture f;
    f.game.setGameTime(3);
    f.ticks({9, 9});
    // The tick that reaches the game time does its normal work first and then stops the game, so
    // the same list holds the drawing of the new target and, after the scoreboard, its erasure.
    QCOMPARE(f.ticks({4}), (Requests{draw(4), scoreboard, erase(4)}));
    QVERIFY(f.game.GameOver());
    QCOMPARE(f.game.Tick(), 3);
    QCOMPARE(f.game.EscapeCount(), 0);
    QCOMPARE(f.game.Score(), 0);
}

void SwatGameTest::stopErasesWithoutCountingEscapes()
{
    Fixture f;
    f.ticks({3, 1, 9});
    f.game.Strike(15, 215); // hole 3 struck: still up, erased as well
    // Erased in the order of the holes, not of placing: hole 3 was filled first but comes second.
    QCOMPARE(f.game.StopGame(), (Requests{erase(1), erase(3)}));
    QVERIFY(f.game.GameOver());
    // Stopping moves the tick to the end of the game, which leaves no time on display.
    QCOMPARE(f.game.Tick(), f.game.GameTime());
    QCOMPARE(f.game.EscapeCount(), 0);
    QCOMPARE(f.game.Score(), TSwatGame::HitPoints);
}

void SwatGameTest::startDuringARunningOrPausedGameBeginsAfresh()
{
    for (const bool paused : {false, true}) {
        Fixture f;
        f.ticks({0, 2});
        f.game.Strike(45, 45);
        f.game.Strike(300, 300);
        if (paused)
            f.game.TogglePause();

        // A restart returns no erase requests although two targets were up; the slots are emptied
        // silently.
        QVERIFY(f.game.StartGame().empty());
        QVERIFY(!f.game.GameOver());
        QVERIFY(!f.game.Paused());
        QCOMPARE(f.game.Tick(), 0);
        QCOMPARE(f.game.Score(), 0);
        QCOMPARE(f.game.HitCount() + f.game.MissCount() + f.game.EscapeCount(), 0);
        for (int hole = 0; hole < TSwatGame::HoleCount; ++hole) {
            QCOMPARE(f.game.Slot(hole).ExpiryTick, 0);
            QVERIFY(!f.game.Slot(hole).Struck);
        }
        // The emptied holes take targets at once and do not expire as old ones.
        QCOMPARE(f.ticks({0}), (Requests{draw(0), scoreboard}));
    }
}

void SwatGameTest::pauseTogglesOnlyWhileAGameRuns()
{
    TSwatGame game([](int) { return 0; }, {70, 70});
    game.TogglePause();
    QVERIFY(!game.Paused());

    game.StartGame();
    game.AdvanceTick();
    game.TogglePause();
    QVERIFY(game.Paused());
    game.TogglePause();
    QVERIFY(!game.Paused());
    QCOMPARE(game.Tick(), 1);
    // Placed on tick 1 with lifetime 10; pausing and resuming has moved neither the tick nor the
    // expiry.
    QCOMPARE(game.Slot(0).ExpiryTick, 11);

    game.TogglePause();
    game.StopGame();
    // Stopping also ends a pause, so a finished game is never left paused here.
    QVERIFY(!game.Paused());
}

void SwatGameTest::defaultGameShowsTheTimeLeftAndEndsAfter150Ticks()
{
    Fixture f;
    f.ticks({9});
    QCOMPARE(f.game.GameTime() - f.game.Tick(), 149);
    // Runs ticks 2 to 149, which together with the first one leaves the game a single tick short
    // of its end.
    for (int tick = 2; tick < 150; ++tick)
        f.ticks({9});
    QVERIFY(!f.game.GameOver());
    f.ticks({9});
    QCOMPARE(f.game.GameTime() - f.game.Tick(), 0);
    QVERIFY(f.game.GameOver());
    // One draw for each of the 150 ticks, the last included.
    QCOMPARE(f.draws->ranges.size(), size_t(150));
}

// No application object is made, as the rules need neither an event loop nor a display.
QTEST_APPLESS_MAIN(SwatGameTest)
#include "tst_swatgame.moc"
