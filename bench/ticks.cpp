// Measures the steady-state work of the running program, one mode per run:
//   gallery       ten gallery ticks with their repaints (counted under callgrind)
//   game-tick     one game tick that draws a target, with its repaint (callgrind)
//   game-strike   one strike on a shown target, with its repaint (callgrind)
//   intervals     a whole default game in real time: the spread of the tick intervals
//   memory        peak resident memory after every window has been opened and closed once
// Under callgrind run with --collect-atstart=no: only the measured steps count.
#include "app/WindowSet.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "assets/AssetCatalogue.h"
#include "assets/Jpeg.h"
#include "windows/GalleryWindow.h"
#include "game/GameWindow.h"
#include "support/Trigger.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <valgrind/callgrind.h>

namespace {

void settle()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Picks a generator state whose next spawn draw puts a target into hole 0.
void nextTickDrawsHoleZero(const TSwatGame &game)
{
    for (std::uint32_t state = 1;; ++state) {
        Random::setState(state);
        if (Random::draw(game.SpawnRange()) == 0) {
            Random::setState(state);
            return;
        }
    }
}

long peakResidentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

int gallery(const WindowSet &windows)
{
    auto *window = &windows.gallery();
    window->showModeless();
    settle();
    for (int i = 0; i < 10; ++i) { // every photo decoded once before measuring
        Trigger::tick(&windows.gallery());
        settle();
    }
    const int decodes = Jpeg::decodeCount();
    CALLGRIND_TOGGLE_COLLECT;
    for (int i = 0; i < 10; ++i) {
        Trigger::tick(&windows.gallery());
        settle();
    }
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("gallery ticks 10 decodes_during %d\n", Jpeg::decodeCount() - decodes);
    return 0;
}

int game(const WindowSet &windows, bool strike)
{
    GameWindow window(windows.gameDialogs(), &windows.hub());
    window.showModeless();
    Trigger::choose(&window, "New1");
    settle();
    nextTickDrawsHoleZero(window.game());
    if (!strike)
        CALLGRIND_TOGGLE_COLLECT;
    Trigger::tick(&window);
    settle();
    if (!strike) {
        CALLGRIND_TOGGLE_COLLECT;
        std::printf("game-tick drew_target %d\n", window.game().Slot(0).ExpiryTick != 0);
        return 0;
    }
    QWidget *surface = window.client();
    const QPointF inside(45, 45); // within hole 0's hit box
    QMouseEvent press(QEvent::MouseButtonPress, inside, surface->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    CALLGRIND_TOGGLE_COLLECT;
    QCoreApplication::sendEvent(surface, &press);
    settle();
    CALLGRIND_TOGGLE_COLLECT;
    std::printf("game-strike hits %d\n", window.game().HitCount());
    return 0;
}

int intervals(const WindowSet &windows)
{
    GameWindow window(windows.gameDialogs(), &windows.hub());
    window.showModeless();
    QTimer *timer = nullptr;
    for (QTimer *candidate : window.findChildren<QTimer *>())
        if (candidate->interval() == 100)
            timer = candidate;
    QList<qint64> stamps;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [&] { stamps << clock.nsecsElapsed(); });
    Trigger::choose(&window, "New1");
    const qint64 started = clock.nsecsElapsed();
    while (!window.game().GameOver())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const double total = double(stamps.back() - started) / 1e6;
    double sum = 0, sumSquares = 0, longest = 0;
    for (qsizetype i = 1; i < stamps.size(); ++i) {
        const double ms = double(stamps[i] - stamps[i - 1]) / 1e6;
        sum += ms;
        sumSquares += ms * ms;
        longest = std::max(longest, ms);
    }
    const double n = double(stamps.size() - 1);
    const double mean = sum / n;
    std::printf("intervals ticks %lld game_ms %.1f mean_ms %.2f sd_ms %.2f longest_ms %.2f\n",
                static_cast<long long>(stamps.size()), total, mean, std::sqrt(sumSquares / n - mean * mean), longest);
    return 0;
}

int memory(const WindowSet &windows)
{
    const QList<QWidget *> opened = {&windows.hub(),        &windows.friday(), &windows.saturday(), &windows.sunday(),
                                     &windows.calculator(), &windows.farewell(), &windows.map(),   &windows.gallery(),
                                     &windows.gameInfo(),   &windows.gameOptions()};
    // Each window is opened and closed again, as a visitor goes through them;
    // the hub stays open.
    for (QWidget *window : opened) {
        window->show();
        window->raise();
        settle();
        if (window == &windows.gallery()) {
            for (int i = 0; i < 10; ++i) { // every gallery photo shown once
                Trigger::tick(&windows.gallery());
                settle();
            }
        }
        if (window != &windows.hub())
            window->hide();
        settle();
    }
    {
        GameWindow game(windows.gameDialogs(), &windows.hub());
        game.showModeless();
        settle();
    }
    qint64 pictureBytes = 0;
    for (const QString &key : AssetCatalogue::keys()) {
        if (key.endsWith(QLatin1String(".Icon")) || !key.contains(QLatin1Char('.')))
            continue;
        const Jpeg::Header header = Jpeg::readHeader(AssetCatalogue::data(key));
        pictureBytes += qint64(header.width) * header.height * 3;
    }
    std::printf("memory peak_kib %ld decoded_picture_kib %lld\n", peakResidentKiB(),
                static_cast<long long>(pictureBytes / 1024));
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    const WindowSet &windows = createStartupForms();
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("gallery");
    if (mode == "gallery")
        return gallery(windows);
    if (mode == "game-tick")
        return game(windows, false);
    if (mode == "game-strike")
        return game(windows, true);
    if (mode == "intervals")
        return intervals(windows);
    if (mode == "memory")
        return memory(windows);
    std::fprintf(stderr, "unknown mode %s\n", mode.constData());
    return 2;
}
