// The windows on a screen of twice the pixel density (run with QT_SCALE_FACTOR=2):
// the layout keeps its design sizes, pictures are enlarged smoothly, and the
// hammer cursors grow with their hotspots.
#include "app/WindowSet.h"
#include "platform/Application.h"
#include "forms/Registry.h"
#include "platform/Screen.h"
#include "assets/AssetCatalogue.h"
#include "controls/Picture.h"
#include "game/Main.h"

#include <QtTest>
#include <memory>

namespace {

Form *hub() { return reinterpret_cast<Form *>(Form1); }

bool uniformBlock(const QImage &image, int x, int y, int size)
{
    const QRgb first = image.pixel(x, y);
    for (int dy = 0; dy < size; ++dy)
        for (int dx = 0; dx < size; ++dx)
            if (image.pixel(x + dx, y + dy) != first)
                return false;
    return true;
}

} // namespace

class HiDpiTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hubKeepsItsDesignSize();
    void picturesAreEnlargedSmoothly();
    void hammerCursorsGrowWithTheirHotspots_data();
    void hammerCursorsGrowWithTheirHotspots();
    void gameWindowRegistersEnlargedHammers();
};

void HiDpiTest::initTestCase()
{
    QCOMPARE(qApp->devicePixelRatio(), 2.0);
    createStartupForms();
    hub()->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(hub()));
}

void HiDpiTest::hubKeepsItsDesignSize()
{
    QCOMPARE(hub()->clientSize(), QSize(632, 573));
    QCOMPARE(hub()->findChild<Picture *>("Image9")->geometry(), QRect(428, 216, 81, 105));
    // ... drawn with twice as many device pixels each way.
    const QPixmap drawn = hub()->client()->grab();
    QCOMPARE(drawn.devicePixelRatio(), 2.0);
    QCOMPARE(drawn.size(), QSize(1264, 1146));
}

void HiDpiTest::picturesAreEnlargedSmoothly()
{
    auto *crowd = hub()->findChild<Picture *>("Image2");
    const QImage drawn = crowd->grab().toImage();
    QCOMPARE(drawn.size(), crowd->size() * 2);
    // Repeating every pixel would leave each 2x2 block of one colour; smooth
    // enlarging blends neighbours, so many blocks of the detailed photo are not.
    const QImage &picture = crowd->picture()->image();
    const int width = std::min(picture.width(), crowd->width()) - 1;
    const int height = std::min(picture.height(), crowd->height()) - 1;
    int blocks = 0;
    int blended = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++blocks)
            blended += !uniformBlock(drawn, 2 * x, 2 * y, 2);
    QVERIFY2(blended > blocks / 5, qPrintable(QStringLiteral("%1 of %2 blocks blended").arg(blended).arg(blocks)));
}

void HiDpiTest::hammerCursorsGrowWithTheirHotspots_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("raised, 1:1") << "Malet" << 1.0;
    QTest::newRow("raised, double") << "Malet" << 2.0;
    QTest::newRow("striking, double") << "MaletDown" << 2.0;
    QTest::newRow("raised, one and a half") << "Malet" << 1.5;
    QTest::newRow("striking, triple") << "MaletDown" << 3.0;
}

void HiDpiTest::hammerCursorsGrowWithTheirHotspots()
{
    QFETCH(QString, name);
    QFETCH(qreal, ratio);
    const auto stored = AssetCatalogue::cursor(name);
    QVERIFY(stored);
    const QCursor cursor = stored->toCursor(ratio);
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), (QSizeF(stored->image.size()) * ratio).toSize());
    const QPoint hotspot(int(stored->hotspot.x() * ratio), int(stored->hotspot.y() * ratio));
    QCOMPARE(cursor.hotSpot(), hotspot);

    // Every stored pixel keeps its colour in the enlarged cursor, so the hotspot
    // still stands on the same spot of the hammer and the edges stay crisp.
    const QImage original = stored->image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), original.pixel(int(x / ratio), int(y / ratio)));
}

void HiDpiTest::gameWindowRegistersEnlargedHammers()
{
    auto game = std::make_unique<TSwatForm>(hub());
    const QCursor raised = Screen::instance().cursorFor(crMalet);
    const QCursor striking = Screen::instance().cursorFor(crMaletDown);
    game.reset();
    Screen::instance().setCursor(crDefault);
    QCOMPARE(raised.pixmap().size(), QSize(64, 64));
    QCOMPARE(raised.hotSpot(), AssetCatalogue::cursor("Malet")->hotspot * 2);
    QCOMPARE(striking.pixmap().size(), QSize(64, 64));
    QCOMPARE(striking.hotSpot(), AssetCatalogue::cursor("MaletDown")->hotspot * 2);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
