#include "rules/SwatGame.h"

#include <utility>

TSwatGame::TSwatGame(RandomSource randomSource, Size target)
    : random(std::move(randomSource)), targetSize(target)
{
}

TSwatGame::Requests TSwatGame::StartGame()
{
    tick = 0;
    score = 0;
    hitCount = 0;
    missCount = 0;
    escapeCount = 0;
    paused = false;
    gameOver = false;
    // The slots are emptied without erasing: pictures already drawn stay on the surface.
    holes.fill(HoleSlot{});
    return {};
}

TSwatGame::Requests TSwatGame::AdvanceTick()
{
    Requests requests;
    if (gameOver || paused)
        return requests;

    ++tick;

    // The draw is made at every tick, whether or not a target can be placed.
    const int chosen = random(spawnRange);
    if (chosen >= 0 && chosen < HoleCount && holes[chosen].ExpiryTick == 0) {
        holes[chosen].ExpiryTick = tick + targetLifetime;
        holes[chosen].Struck = false;
        requests.push_back({Request::DrawTarget, chosen});
    }

    for (int hole = 0; hole < HoleCount; ++hole) {
        HoleSlot &slot = holes[hole];
        if (slot.ExpiryTick != 0 && slot.ExpiryTick < tick) {
            slot.ExpiryTick = 0;
            if (!slot.Struck) {
                score += EscapePoints;
                ++escapeCount;
            }
            requests.push_back({Request::EraseHole, hole});
        }
    }

    requests.push_back({Request::UpdateScoreboard});

    if (tick >= gameTime) {
        const Requests stop = StopGame();
        requests.insert(requests.end(), stop.begin(), stop.end());
    }
    return requests;
}

TSwatGame::Requests TSwatGame::Strike(int x, int y)
{
    Requests requests;
    if (gameOver || paused)
        return requests;

    bool hit = false;
    for (int hole = 0; hole < HoleCount; ++hole) {
        HoleSlot &slot = holes[hole];
        const Point corner = HolePositions[hole];
        // The picture's left and top edge lines do not count.
        const bool inside = corner.x < x && x < corner.x + targetSize.width
                            && corner.y < y && y < corner.y + targetSize.height;
        if (slot.ExpiryTick != 0 && !slot.Struck && inside) {
            score += HitPoints;
            slot.Struck = true;
            slot.ExpiryTick = tick + 2 * targetLifetime;
            ++hitCount;
            hit = true;
            requests.push_back({Request::DrawStruck, hole});
        }
    }
    if (!hit) {
        score += MissPoints;
        ++missCount;
    }
    requests.push_back({Request::UpdateScoreboard});
    return requests;
}

TSwatGame::Requests TSwatGame::StopGame()
{
    Requests requests;
    paused = false;
    gameOver = true;
    tick = gameTime;
    // The slots stay as they are until the next start; the targets still up are no escapes.
    for (int hole = 0; hole < HoleCount; ++hole) {
        if (holes[hole].ExpiryTick != 0)
            requests.push_back({Request::EraseHole, hole});
    }
    return requests;
}

TSwatGame::Requests TSwatGame::TogglePause()
{
    if (!gameOver)
        paused = !paused;
    return {};
}
