#pragma once

#include <array>
#include <functional>
#include <vector>

// The rules and state of the whack-a-mole game "Zoz ize Zoridizuzore": five
// holes, targets that pop up at the timer's ticks, strikes that score or miss.
// It knows nothing of windows, menus, cursors or pictures.
//
// How the window talks to it:
// - The window owns one TSwatGame for its whole life and calls one operation
//   per event: StartGame from "Spiel starten" and the start picture,
//   AdvanceTick from each firing of its 100 ms timer (only while a game runs
//   and is not paused), Strike from each mouse press on its bare surface,
//   StopGame from "Stop" (only while running), TogglePause from "Pause"/"Weiter"
//   and the application being minimized or restored.
// - Each operation returns the drawing requests the window carries out at once,
//   in the order given: draw the target or the struck picture with its top-left
//   corner at the hole's position, clear the hole's 72 by 72 square to the
//   background, or write the scoreboard from the counters below.
// - After each operation the window reads GameOver, Paused and the counters to
//   set its menu, timer and scoreboard. The options dialog reads and writes the
//   three settings, only between games and within their ranges.
class TSwatGame
{
public:
    struct Point
    {
        int x;
        int y;
    };

    struct Size
    {
        int width;
        int height;
    };

    struct HoleSlot
    {
        // The tick after which the hole's picture is removed; 0 while the hole is empty.
        int ExpiryTick = 0;
        // Hit already: shows the struck picture and cannot be hit again.
        bool Struck = false;
    };

    struct Request
    {
        enum Kind { DrawTarget, DrawStruck, EraseHole, UpdateScoreboard };
        Kind kind;
        int hole = -1; // -1 for UpdateScoreboard

        bool operator==(const Request &) const = default;
    };
    using Requests = std::vector<Request>;

    // A uniform integer from 0 to n-1, and 0 for n = 0.
    using RandomSource = std::function<int(int)>;

    static constexpr int HoleCount = 5;
    static constexpr std::array<Point, HoleCount> HolePositions{
        {{10, 10}, {200, 10}, {100, 100}, {10, 200}, {200, 200}}};

    // The settings' ranges and their values at creation.
    static constexpr int TargetLifetimeMin = 1;
    static constexpr int TargetLifetimeMax = 31;
    static constexpr int TargetLifetimeDefault = 10;
    static constexpr int SpawnRangeMin = 0;
    static constexpr int SpawnRangeMax = 35;
    static constexpr int SpawnRangeDefault = 20;
    static constexpr int GameTimeMin = 1;
    static constexpr int GameTimeMax = 9999;
    static constexpr int GameTimeDefault = 150;

    static constexpr int HitPoints = 5;
    static constexpr int MissPoints = -2;
    static constexpr int EscapePoints = -1;

    TSwatGame(RandomSource random, Size targetSize);

    // Begins a new game in any state; nothing is drawn or erased.
    Requests StartGame();
    // One tick of a running game: maybe a new target, expired holes cleared, the
    // scoreboard, and the stop's requests when the game time is reached.
    Requests AdvanceTick();
    // A press at client coordinates (x, y); ignored while over or paused.
    Requests Strike(int x, int y);
    // Ends the game; the pictures still up are erased, not counted.
    Requests StopGame();
    // Running <-> paused; ignored while over.
    Requests TogglePause();

    int Score() const { return score; }
    int HitCount() const { return hitCount; }
    int MissCount() const { return missCount; }
    int EscapeCount() const { return escapeCount; }
    bool GameOver() const { return gameOver; }
    bool Paused() const { return paused; }
    int Tick() const { return tick; }
    const HoleSlot &Slot(int hole) const { return holes[hole]; }
    Size TargetSize() const { return targetSize; }

    // Settings, changed only between games and kept within the ranges above by the caller.
    int TargetLifetime() const { return targetLifetime; }
    int SpawnRange() const { return spawnRange; }
    int GameTime() const { return gameTime; }
    void setTargetLifetime(int ticks) { targetLifetime = ticks; }
    void setSpawnRange(int range) { spawnRange = range; }
    void setGameTime(int ticks) { gameTime = ticks; }

private:
    RandomSource random;
    Size targetSize;

    int score = 0;
    int hitCount = 0;
    int missCount = 0;
    int escapeCount = 0;
    bool gameOver = true;
    bool paused = false;
    std::array<HoleSlot, HoleCount> holes{};
    int targetLifetime = TargetLifetimeDefault;
    int spawnRange = SpawnRangeDefault;
    int gameTime = GameTimeDefault;
    int tick = 0;
};
