// The yardstick for the hub's content: one plain Qt window of the hub's size
// showing the hub's ten pictures, read with Qt's own JPEG reader from the asset
// folder, and its four texts in their faces and places. On a screen of a higher
// density (device pixel ratio above 1) it shows the pictures drawn at twice the
// pixels, as the hub does. It quits after its first paint, writing its time as
// bench_startup_hub does.
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include "PaintClock.h"

namespace {

class Window : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        // The children are painted in the same pass as the window itself.
        QTimer::singleShot(0, qApp, [] {
            reportFirstCompletePaint();
            QApplication::quit();
        });
    }
};

struct Item
{
    const char *name; // picture file under assets/files, or empty for a text
    int x, y, w, h;
    const char *text = nullptr;
    const char *family = nullptr;
    int pixels = 0;
};

// In the hub's stacking order: later ones are drawn on top.
const Item items[] = {
    {"Form1.Image1", 17, 18, 600, 529},
    {"Form1.Image2", 138, 178, 477, 369},
    {"", 310, 517, 0, 0, "     ", "DejaVu Sans", 19},
    {"", 273, 518, 0, 0, "                                     ", "Liberation Sans", 17},
    {"", 309, 486, 0, 0, "Countdown ", "DejaVu Sans", 21},
    {"", 229, 25, 0, 0, KIRMES_HOMEPAGE_HOST " ", "DejaVu Sans", 21},
    {"Form1.Image6", 512, 221, 85, 256},
    {"Form1.Image3", 283, 213, 105, 73},
    {"Form1.Image4", 340, 214, 85, 105},
    {"Form1.Image5", 220, 274, 121, 146},
    {"Form1.Image7", 317, 319, 161, 166},
    {"Form1.Image8", 156, 424, 82, 105},
    {"Form1.Image9", 428, 216, 81, 105},
    {"Form1.Image10", 512, 486, 71, 59},
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Window window;
    window.setWindowTitle(QStringLiteral("Kirmes in Tinkeln vom 21.-23. Oktober"));
    window.setFixedSize(632, 573);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    const QString folder = QStringLiteral(KIRMES_ASSET_DIR "/");
    const bool sharper = window.devicePixelRatioF() > 1.0;
    for (const Item &item : items) {
        auto *label = new QLabel(&window);
        if (*item.name) {
            QPixmap picture(folder + QLatin1String(item.name) + (sharper ? QStringLiteral("@2x.jpg") : QStringLiteral(".jpg")));
            picture.setDevicePixelRatio(sharper ? 2.0 : 1.0);
            label->setPixmap(picture);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setGeometry(item.x, item.y, item.w, item.h);
        } else {
            QFont font(QLatin1String(item.family));
            font.setPixelSize(item.pixels);
            font.setWeight(QString::fromLatin1(item.family).startsWith(QLatin1String("DejaVu")) ? QFont::Black : QFont::Bold);
            font.setItalic(true);
            label->setFont(font);
            label->setText(QLatin1String(item.text));
            label->setAutoFillBackground(true);
            if (item.pixels == 19)
                label->setStyleSheet(QStringLiteral("color: red; background-color: white;"));
            label->move(item.x, item.y);
            label->adjustSize();
        }
    }
    window.show();
    return app.exec();
}
