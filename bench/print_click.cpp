// Measures what a click on the map's print button costs the user-interface
// thread: the click handler itself, first in the run (the printing module not
// loaded, the print map not decoded) and later, and the longest time the event
// loop was held up while each handout was on its way (until its result came),
// and, for comparison, what decoding the print map on this thread would cost
// (the click did that before, with loading the module). The scheduler is a
// socket that nobody serves, so each handout ends at once with its error box,
// which is answered at once.
//   bench_print_click [rounds, default 10]
// Prints: first_click_ms F later_click_median_ms L later_click_max_ms M longest_stall_ms S map_decode_ms D
#include "platform/Application.h"
#include "windows/MapWindow.h"
#include "support/ErrorBoxCatcher.h"
#include "assets/AssetCatalogue.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    QTemporaryDir nobody;
    qputenv("CUPS_SERVER", (nobody.path() + QStringLiteral("/cups.sock")).toLocal8Bit());
    Application app(argc, argv);
    const int rounds = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10;
    MapWindow map;
    map.showModeless();
    auto *button = map.findChild<QPushButton *>(QStringLiteral("Button1"));
    ErrorBoxCatcher catcher;
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();

    // The longest gap between two turns of the event loop.
    QElapsedTimer sinceTurn;
    qint64 longestStallNs = 0;
    QTimer turns;
    turns.setTimerType(Qt::PreciseTimer);
    QObject::connect(&turns, &QTimer::timeout, [&] {
        if (map.printing())
            longestStallNs = std::max(longestStallNs, sinceTurn.nsecsElapsed());
        sinceTurn.restart();
    });

    std::vector<double> clicks;
    for (int round = 0; round < rounds; ++round) {
        const qsizetype boxes = catcher.boxes.size();
        sinceTurn.start();
        turns.start(1);
        QElapsedTimer click;
        click.start();
        button->click();
        clicks.push_back(click.nsecsElapsed() / 1e6);
        sinceTurn.restart();
        while (map.printing() || catcher.boxes.size() == boxes)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        turns.stop();
    }
    QElapsedTimer decode;
    decode.start();
    const QImage decoded = AssetCatalogue::printPicture(QStringLiteral("Form7.Image1"))->image();
    const double decodeMs = decode.nsecsElapsed() / 1e6;

    std::vector<double> later(clicks.begin() + 1, clicks.end());
    std::sort(later.begin(), later.end());
    std::setlocale(LC_NUMERIC, "C");
    std::printf("first_click_ms %.2f later_click_median_ms %.2f later_click_max_ms %.2f longest_stall_ms %.1f map_decode_ms %.1f\n",
                clicks.front(), later[later.size() / 2], later.back(), longestStallNs / 1e6, decoded.isNull() ? -1.0 : decodeMs);
    return 0;
}
