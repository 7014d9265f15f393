// Starts the program as main() does and quits once the hub has painted all its
// pictures for the first time, writing the moment of that paint for bench/run.
#include "app/WindowSet.h"
#include "platform/Application.h"
#include "assets/Jpeg.h"
#include "controls/Picture.h"
#include "PaintClock.h"

#include <QTimer>

namespace {

// Watches the hub's paint events and ends the run after the first paint in
// which every picture has been decoded.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *hub) : hub(hub) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A paint event is seen before the control handles it, so the check
        // runs once the event loop is free again.
        if (event->type() == QEvent::Paint && watched->isWidgetType() && !checkPending) {
            checkPending = true;
            QTimer::singleShot(0, this, [this] {
                checkPending = false;
                const auto pictures = hub->findChildren<Picture *>();
                const bool complete = std::all_of(pictures.begin(), pictures.end(), [](Picture *picture) {
                    return picture->shownPicture() && picture->shownPicture()->isDecoded();
                });
                if (complete) {
                    reportFirstCompletePaint();
                    Application::instance()->terminate();
                }
            });
        }
        return false;
    }

private:
    QWidget *hub;
    bool checkPending = false;
};

} // namespace

int main(int argc, char *argv[])
{
    auto worker = std::make_unique<AheadWorker>();
    startAheadOfWindows();
    Application app(argc, argv, std::move(worker));
    auto *hub = &createStartupForms().hub();
    FirstPaint watcher(hub);
    app.installEventFilter(&watcher);
    return app.run();
}
