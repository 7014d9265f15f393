// The windows on a screen of a higher pixel density. The same tests run at the
// scale factors 2 and 1 (QT_SCALE_FACTOR, one ctest entry each) and a few of them
// at 1.5: the layout keeps its design sizes; every picture, and the game's
// bitmaps on its surface, show the stored version drawn at twice the pixels
// wherever the screen has more pixels than the design (at 2 pixel for pixel, at
// 1.5 smoothly resized), and the 1:1 version at 1; each shown picture is decoded
// once and no other version at all; the hammer cursors are the stored ones
// nearest to the screen's density, chosen again when the game window moves to
// a screen of another density; a version with twice the pixels that cannot be
// read gives way to the 1:1 one.
#include "support/ErrorBoxCatcher.h"
#include "support/OpenWindows.h"

#include "app/WindowSet.h"
#include "platform/Application.h"
#include "platform/Screen.h"
#include "assets/AssetCatalogue.h"
#include "assets/Jpeg.h"
#include "controls/Picture.h"
#include "windows/HubWindow.h"
#include "windows/FridayWindow.h"
#include "windows/SaturdayWindow.h"
#include "windows/SundayWindow.h"
#include "windows/CalculatorWindow.h"
#include "windows/FarewellDialog.h"
#include "windows/MapWindow.h"
#include "windows/GalleryWindow.h"
#include "game/GameWindow.h"
#include "platform/AheadWorker.h"

#include <QProcess>
#include <QResource>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>
#include <jerror.h>
#include <memory>

namespace {

// The scale factor this run was started with; 1 when none was given.
qreal givenScaleFactor()
{
    bool given = false;
    const qreal factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    return given ? factor : 1.0;
}

// Decodes made by the test itself, which the program's count leaves out.
int ownDecodes = 0;

// A stored version decoded here, without the program's pictures and controls.
QImage decodedVersion(const QString &key, int scale)
{
    const QByteArray bytes = AssetCatalogue::data(AssetCatalogue::scaledKey(key, scale));
    if (bytes.startsWith("\xFF\xD8")) {
        ++ownDecodes;
        return Jpeg::decode(bytes);
    }
    return AssetCatalogue::decodeDib(bytes);
}

// The mean difference per colour channel between the screen and a picture over
// the given device pixels, the picture's top-left pixel at origin.
double meanDifference(const QImage &screen, const QImage &picture, QPoint origin, const QList<QPoint> &pixels)
{
    double sum = 0;
    for (const QPoint &at : pixels) {
        const QRgb a = screen.pixel(at);
        const QRgb b = picture.pixel(at - origin);
        sum += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
    }
    return pixels.isEmpty() ? 0 : sum / (3.0 * pixels.size());
}

// The program's start as main() makes it, in a process of its own, on a screen
// whose density is known only once the application has connected to it (the
// screen's own scale factor, not QT_SCALE_FACTOR). The worker is held until the
// window set is made, so the pictures handed to it before are still waiting
// then. Returns 0 when the hub shows its pictures at twice the pixels with only
// those ten decoded, else what went wrong.
const char startOnDenseScreen[] = "--start-on-dense-screen";

int showHubOnDenseScreen(int argc, char **argv)
{
    auto worker = std::make_unique<AheadWorker>();
    if (!worker->hasThread())
        return 10;
    std::promise<void> release;
    bool released = false;
    AheadWorker::post([held = release.get_future().share()] { held.wait(); });
    const int before = Jpeg::decodeCount();
    startAheadOfWindows();
    Application app(argc, argv, std::move(worker));
    // The application's end waits for the worker's job under way.
    const auto releaseWorker = qScopeGuard([&] {
        if (!released)
            release.set_value();
    });
    if (qApp->devicePixelRatio() != 2.0)
        return 11;
    Form *hub = &createStartupForms().hub();
    released = true;
    release.set_value();
    hub->showModeless();
    hub->client()->grab();
    for (const Picture *picture : hub->findChildren<Picture *>()) {
        if (!picture->shownPicture() || !picture->shownPicture()->isDecoded())
            return 12;
        if (picture->picture()->isDecoded())
            return 13;
    }
    if (Jpeg::decodeCount() - before != 10) {
        std::fprintf(stderr, "%d pictures decoded\n", Jpeg::decodeCount() - before);
        return 14;
    }
    return 0;
}

// Counts the paint events of the widget it watches.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// Notes, as a message box comes up, whether the picture is in the middle of its
// paint: Qt marks a widget so while its paint handler runs.
class BoxDuringPaint : public QObject
{
public:
    explicit BoxDuringPaint(const QWidget &picture) : picture(picture) { qApp->installEventFilter(this); }
    int boxes = 0;
    int boxesWhilePainting = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox *>(watched)) {
            ++boxes;
            boxesWhilePainting += picture.testAttribute(Qt::WA_WState_InPaintEvent);
        }
        return false;
    }

private:
    const QWidget &picture;
};

// The game window on the first of two screens, of the ratios 1 and 2, moved
// to the second and back, in a process of its own started on those screens
// (the offscreen platform's screens from a configuration file). Returns 0
// when the registered hammers, and the cursor the window's client wears, are
// at each place the stored ones for that screen, else what went wrong.
const char moveBetweenScreens[] = "--move-between-screens";

// Empty when the registered hammers are the stored ones of this scale, with
// their hotspots, and the client wears the raised one; else what differs.
QString hammersDiffer(const GameWindow &game, int scale)
{
    const struct {
        int id;
        const char *name;
    } hammers[] = {{crMalet, "Malet"}, {crMaletDown, "MaletDown"}};
    for (const auto &hammer : hammers) {
        const auto stored = AssetCatalogue::decodeCursor(
            AssetCatalogue::data(AssetCatalogue::scaledKey(QLatin1String(hammer.name), scale)));
        if (!stored)
            return QStringLiteral("%1 at scale %2 cannot be read").arg(QLatin1String(hammer.name)).arg(scale);
        const QCursor registered = Screen::instance().cursorFor(hammer.id);
        const QImage image = registered.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        if (image != stored->image || registered.hotSpot() != stored->hotspot)
            return QStringLiteral("%1 is %2x%3 with its hotspot at %4,%5, not the stored one of scale %6")
                .arg(QLatin1String(hammer.name)).arg(image.width()).arg(image.height())
                .arg(registered.hotSpot().x()).arg(registered.hotSpot().y()).arg(scale);
    }
    const QImage worn = game.client()->cursor().pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    if (worn.size() != QSize(32, 32) * scale)
        return QStringLiteral("the client wears a cursor of %1x%2").arg(worn.width()).arg(worn.height());
    return {};
}

int moveGameBetweenScreens(int argc, char **argv)
{
    Application app(argc, argv);
    QList<QScreen *> screens = QGuiApplication::screens();
    // the plain one first, whichever order the platform gives them in
    std::sort(screens.begin(), screens.end(),
              [](const QScreen *a, const QScreen *b) { return a->devicePixelRatio() < b->devicePixelRatio(); });
    if (screens.size() != 2 || screens[0]->devicePixelRatio() != 1.0 || screens[1]->devicePixelRatio() != 2.0) {
        std::fprintf(stderr, "not two screens of the ratios 1 and 2 but:");
        for (const QScreen *screen : screens)
            std::fprintf(stderr, " %s at %g", qPrintable(screen->name()), screen->devicePixelRatio());
        std::fprintf(stderr, "\n");
        return 20;
    }
    GameOptionsDialog options;
    GameInfoBox info;
    GameWindow game({options, info});
    game.move(screens[0]->geometry().topLeft() + QPoint(40, 40));
    game.showModeless();
    if (!QTest::qWaitForWindowExposed(&game) || game.screen() != screens[0])
        return 21;
    for (const int index : {1, 0}) {
        game.move(screens[index]->geometry().topLeft() + QPoint(40, 40));
        if (!QTest::qWaitFor([&] { return game.screen() == screens[index]; }, 5000)) {
            std::fprintf(stderr, "the window did not reach screen %d\n", index + 1);
            return 22;
        }
        QCoreApplication::processEvents();
        const QString differs = hammersDiffer(game, index + 1);
        if (!differs.isEmpty()) {
            std::fprintf(stderr, "on screen %d: %s\n", index + 1, qPrintable(differs));
            return 23;
        }
    }
    return 0;
}

} // namespace

class HiDpiTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;

private slots:
    void initTestCase();
    void hubKeepsItsDesignSize();
    void hubPicturesAreDecodedAheadAtTheScreensScale();
    void picturesShowTheirVersionForTheScreen_data();
    void picturesShowTheirVersionForTheScreen();
    void eachShownPictureIsDecodedOnceAndNoOtherVersion();
    void hammerCursorsComeFromTheNearestStoredOnes_data();
    void hammerCursorsComeFromTheNearestStoredOnes();
    void gameWindowRegistersTheHammersForItsScreen();
    void hammersFollowTheGameWindowToAScreenOfAnotherDensity();
    void brokenSharperHammerGivesWayToTheOneToOne();
    void brokenSharperPictureShowsItsErrorThenTheOneToOne();
    void picturesHandedAheadFollowTheScreenOnceItIsKnown();

private:
    QWidget *window(const QString &name);
    qreal ratio = 1.0;
    int decodesBefore = 0;
    std::unique_ptr<GameWindow> game;
};

void HiDpiTest::initTestCase()
{
    // The screen has the density this run claims.
    ratio = givenScaleFactor();
    QVERIFY(ratio == 1.0 || ratio == 1.5 || ratio == 2.0);
    QCOMPARE(qApp->devicePixelRatio(), ratio);
    decodesBefore = Jpeg::decodeCount();
    startAheadOfWindows();
    windows = &createStartupForms();
    windows->hub().showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(&windows->hub()));
}

QWidget *HiDpiTest::window(const QString &name)
{
    QWidget *const forms[] = {&windows->hub(), &windows->friday(), &windows->saturday(), &windows->sunday(), &windows->calculator(), &windows->farewell(), &windows->map(), &windows->gallery()};
    for (int i = 0; i < 8; ++i)
        if (name == QStringLiteral("Form%1").arg(i + 1))
            return forms[i];
    if (name == QLatin1String("SwatForm")) {
        if (!game)
            game = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
        return game.get();
    }
    return nullptr;
}

void HiDpiTest::hubKeepsItsDesignSize()
{
    QCOMPARE(windows->hub().clientSize(), QSize(632, 573));
    QCOMPARE(windows->hub().findChild<Picture *>("Image9")->geometry(), QRect(428, 216, 81, 105));
    // ... drawn with as many more device pixels each way as the screen has.
    const QPixmap drawn = windows->hub().client()->grab();
    QCOMPARE(drawn.devicePixelRatio(), ratio);
    QCOMPARE(drawn.size(), (QSizeF(632, 573) * ratio).toSize());
}

void HiDpiTest::hubPicturesAreDecodedAheadAtTheScreensScale()
{
    windows->hub().client()->grab();
    const auto pictures = windows->hub().findChildren<Picture *>();
    QCOMPARE(pictures.size(), 10);
    for (const Picture *picture : pictures) {
        QVERIFY2(picture->shownPicture() && picture->shownPicture()->isDecoded(), qPrintable(picture->assetKey()));
        // Only the version the screen shows: above 1:1 the 1:1 one is never decoded.
        if (ratio > 1.0)
            QVERIFY2(!picture->picture()->isDecoded(), qPrintable(picture->assetKey()));
        else
            QVERIFY2(!picture->shownPicture(2.0), qPrintable(picture->assetKey()));
    }
    QCOMPARE(Jpeg::decodeCount() - decodesBefore, 10);
}

void HiDpiTest::picturesShowTheirVersionForTheScreen_data()
{
    QTest::addColumn<QString>("windowName");
    QTest::addColumn<QString>("control");
    const char *const rows[][2] = {
        {"Form1", "Image1"}, {"Form1", "Image2"}, {"Form1", "Image6"},  {"Form1", "Image3"},
        {"Form1", "Image4"}, {"Form1", "Image5"}, {"Form1", "Image7"},  {"Form1", "Image8"},
        {"Form1", "Image9"}, {"Form1", "Image10"},
        {"Form2", "Image1"}, {"Form3", "Image1"}, {"Form4", "Image1"},  {"Form5", "Image1"},
        {"Form6", "Image1"}, {"Form6", "Image2"}, {"Form6", "Image3"},  {"Form6", "Image4"},
        {"Form7", "Image1"},
        {"Form8", "Image1"}, {"Form8", "current photo"},
        {"SwatForm", "GameOverImage"}, {"SwatForm", "Image1"}, {"SwatForm", "Image2"},
        // The game's bitmaps as a target is drawn in hole 0 and struck there.
        {"SwatForm", "Live"}, {"SwatForm", "Dead"},
    };
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(row[0]), QLatin1String(row[1]))))
            << QString(row[0]) << QString(row[1]);
}

// A screenshot of the window's client at its device pixels shows the picture's
// version for the screen wherever the picture lies inside its control and no
// other control lies over it.
void HiDpiTest::picturesShowTheirVersionForTheScreen()
{
    QFETCH(QString, windowName);
    QFETCH(QString, control);
    QWidget *form = window(windowName);
    QVERIFY(form);
    buildControls(form);
    showModeless(form);
    QVERIFY(QTest::qWaitForWindowExposed(form));
    // The gallery shows its first photo at its timer's first tick.
    if (control == QLatin1String("current photo"))
        QMetaObject::invokeMethod(form->findChild<QTimer *>("Timer1"), "timeout", Qt::DirectConnection);
    QWidget *client = clientArea(form);

    QString key;
    QRect area;            // where the picture lies inside its control, client coordinates
    QWidget *owner = nullptr; // what the screen shows there: the control, or the bare surface
    if (control == QLatin1String("Live") || control == QLatin1String("Dead")) {
        QVERIFY(game);
        game->game().setSpawnRange(0);
        game->findChild<QAction *>("New1")->trigger();
        QMetaObject::invokeMethod(game->findChild<QTimer *>("Timer1"), "timeout", Qt::DirectConnection);
        if (control == QLatin1String("Dead"))
            game->pressOnSurface(Qt::LeftButton, 45, 45);
        QCOMPARE(game->game().HitCount(), control == QLatin1String("Dead") ? 1 : 0);
        key = control;
        area = QRect(QPoint(10, 10), control == QLatin1String("Dead") ? QSize(72, 72) : QSize(70, 70));
    } else {
        Picture *picture = nullptr;
        for (Picture *candidate : client->findChildren<Picture *>())
            if (control == QLatin1String("current photo") ? candidate->isVisible() && candidate->objectName() != QLatin1String("Image1")
                                                          : candidate->objectName() == control)
                picture = candidate;
        QVERIFY(picture);
        QVERIFY(picture->isVisible());
        key = picture->assetKey();
        const QPoint at = picture->mapTo(client, QPoint(0, 0));
        area = QRect(at, picture->size()) & QRect(at, QSize(picture->picture()->width(), picture->picture()->height()));
        owner = picture;
    }
    const int scale = AssetCatalogue::scaleFor(ratio);
    const QImage version = decodedVersion(key, scale);
    QVERIFY(!version.isNull());
    const QImage screen = client->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(screen.devicePixelRatio(), ratio);
    area &= client->rect();
    QVERIFY(!area.isEmpty());
    // The picture's top-left pixel stands at the control's top-left corner.
    const QPoint origin = owner ? owner->mapTo(client, QPoint(0, 0)) : area.topLeft();

    // The device pixels of the picture's area that no other control covers.
    int compared = 0;
    if (ratio == scale) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                if (client->childAt(x, y) != owner)
                    continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        const QPoint device(x * scale + dx, y * scale + dy);
                        const QPoint inPicture = device - origin * scale;
                        if (screen.pixel(device) != version.pixel(inPicture))
                            QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is #%3, the picture's %4,%5 is #%6")
                                                 .arg(device.x()).arg(device.y())
                                                 .arg(screen.pixel(device) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                                 .arg(inPicture.x()).arg(inPicture.y())
                                                 .arg(version.pixel(inPicture) & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
                        ++compared;
                    }
            }
        QVERIFY(compared > 0);
        return;
    }

    // Between the stored scales: the version with twice the pixels, smoothly
    // resized to the screen's pixels, and not the 1:1 one enlarged. Pixels next
    // to another control or the picture's edge are left out, and the picture may
    // stand up to a pixel off, as the screen's pixels do not meet the design's.
    const QSize logical = version.size() / 2;
    const QSize size = (QSizeF(logical) * ratio).toSize();
    const QImage expected = version.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage enlarged = decodedVersion(key, 1).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRect inner = area.adjusted(2, 2, -2, -2);
    QList<QPoint> pixels;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            bool free = true;
            for (int dy = -2; dy <= 2 && free; ++dy)
                for (int dx = -2; dx <= 2 && free; ++dx)
                    free = client->childAt(x + dx, y + dy) == owner;
            if (free)
                pixels << QPointF(x * ratio + ratio / 2, y * ratio + ratio / 2).toPoint();
        }
    QVERIFY(pixels.size() > 100);
    const QPoint deviceOrigin = (QPointF(origin) * ratio).toPoint();
    double best = 1e9;
    double bestOfEnlarged = 1e9;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            best = std::min(best, meanDifference(screen, expected, deviceOrigin + QPoint(dx, dy), pixels));
            bestOfEnlarged = std::min(bestOfEnlarged, meanDifference(screen, enlarged, deviceOrigin + QPoint(dx, dy), pixels));
        }
    const QString figures = QStringLiteral("mean difference %1 to the resized sharper version, %2 to the enlarged 1:1 one")
                                .arg(best).arg(bestOfEnlarged);
    QVERIFY2(best < 1.0, qPrintable(figures));
    QVERIFY2(bestOfEnlarged > best + 0.5, qPrintable(figures));
}

void HiDpiTest::eachShownPictureIsDecodedOnceAndNoOtherVersion()
{
    int shown = 0;
    QSet<const Picture *> pictures;
    for (QWidget *top : QApplication::topLevelWidgets())
        for (const Picture *picture : top->findChildren<Picture *>())
            pictures.insert(picture);
    for (const Picture *picture : pictures) {
        const JpegPicture *oneToOne = picture->picture();
        const JpegPicture *sharper = picture->shownPicture(2.0);
        if (ratio == 1.0)
            QVERIFY2(!sharper, qPrintable(picture->assetKey()));
        else
            QVERIFY2(!oneToOne->isDecoded(), qPrintable(picture->assetKey()));
        const JpegPicture *version = ratio == 1.0 ? oneToOne : sharper;
        shown += version && version->isDecoded();
    }
    QVERIFY(shown >= 10);
    // Every decode the program made is one of these, each once.
    QCOMPARE(Jpeg::decodeCount() - decodesBefore - ownDecodes, shown);
}

void HiDpiTest::hammerCursorsComeFromTheNearestStoredOnes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<qreal>("screenRatio");
    QTest::addColumn<int>("storedScale");
    QTest::addColumn<QPoint>("hotspot");
    QTest::newRow("raised, 1:1") << "Malet" << 1.0 << 1 << QPoint(15, 17);
    QTest::newRow("striking, 1:1") << "MaletDown" << 1.0 << 1 << QPoint(17, 10);
    QTest::newRow("raised, double") << "Malet" << 2.0 << 2 << QPoint(30, 34);
    QTest::newRow("striking, double") << "MaletDown" << 2.0 << 2 << QPoint(34, 20);
    QTest::newRow("raised, one and a half") << "Malet" << 1.5 << 1 << QPoint(22, 25);
    QTest::newRow("striking, one and three quarters") << "MaletDown" << 1.75 << 2 << QPoint(29, 17);
    QTest::newRow("striking, triple") << "MaletDown" << 3.0 << 2 << QPoint(51, 30);
}

// The cursor has 32 pixels times the screen's ratio each way, every pixel taken
// from the stored cursor nearest to that size, so the edges stay crisp and the
// hotspot stands on the same spot of the hammer.
void HiDpiTest::hammerCursorsComeFromTheNearestStoredOnes()
{
    QFETCH(QString, name);
    QFETCH(qreal, screenRatio);
    QFETCH(int, storedScale);
    QFETCH(QPoint, hotspot);
    const auto chosen = AssetCatalogue::cursorFor(name, screenRatio);
    QVERIFY(chosen);
    QCOMPARE(chosen->scale, storedScale);
    const auto stored = AssetCatalogue::decodeCursor(AssetCatalogue::data(AssetCatalogue::scaledKey(name, storedScale)));
    QVERIFY(stored);
    QCOMPARE(stored->image.size(), QSize(32, 32) * storedScale);

    const QCursor cursor = chosen->toCursor(screenRatio);
    const QImage image = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), (QSizeF(32, 32) * screenRatio).toSize());
    QCOMPARE(cursor.hotSpot(), hotspot);
    const QImage original = stored->image.convertToFormat(QImage::Format_ARGB32);
    const qreal factor = screenRatio / storedScale;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), original.pixel(int(x / factor), int(y / factor)));
}

void HiDpiTest::gameWindowRegistersTheHammersForItsScreen()
{
    game.reset();
    game = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
    const QCursor raised = Screen::instance().cursorFor(crMalet);
    const QCursor striking = Screen::instance().cursorFor(crMaletDown);
    game.reset();
    Screen::instance().setCursor(crDefault);
    const int side = qRound(32 * ratio);
    QCOMPARE(raised.pixmap().size(), QSize(side, side));
    QCOMPARE(striking.pixmap().size(), QSize(side, side));
    if (ratio == 2.0) {
        // The 64x64 hammers as stored, with their own hotspots.
        QCOMPARE(raised.hotSpot(), QPoint(30, 34));
        QCOMPARE(striking.hotSpot(), QPoint(34, 20));
        QCOMPARE(raised.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 AssetCatalogue::decodeCursor(AssetCatalogue::data("Malet@2x"))->image);
        QCOMPARE(striking.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 AssetCatalogue::decodeCursor(AssetCatalogue::data("MaletDown@2x"))->image);
    } else if (ratio == 1.0) {
        QCOMPARE(raised.hotSpot(), QPoint(15, 17));
        QCOMPARE(striking.hotSpot(), QPoint(17, 10));
        QCOMPARE(raised.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                 AssetCatalogue::decodeCursor(AssetCatalogue::data("Malet"))->image);
    }
}

void HiDpiTest::hammersFollowTheGameWindowToAScreenOfAnotherDensity()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile configuration(folder.filePath(QStringLiteral("screens.json")));
    QVERIFY(configuration.open(QIODevice::WriteOnly));
    configuration.write(R"({"screens": [
        {"name": "plain", "x": 0, "y": 0, "width": 1600, "height": 1200, "logicalDpi": 96, "dpr": 1},
        {"name": "dense", "x": 1600, "y": 0, "width": 3200, "height": 2400, "logicalDpi": 96, "dpr": 2}]})");
    configuration.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + configuration.fileName());
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(moveBetweenScreens)});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

// Registers the versions with twice the pixels that cannot be read in place of
// the program's own until the returned guard goes; their 1:1 versions stay.
static auto registerBrokenSharperVersions()
{
    const QString broken = QStringLiteral(KIRMES_BROKEN_SHARPER_PICTURES);
    {
        Q_CLEANUP_RESOURCE(assets);
        Q_CLEANUP_RESOURCE(asset_versions);
        const auto restore = qScopeGuard([] {
            Q_INIT_RESOURCE(assets);
            Q_INIT_RESOURCE(asset_versions);
        });
        if (!QResource::registerResource(broken, QStringLiteral("/assets")))
            qFatal("cannot register %s", qPrintable(broken));
    }
    return qScopeGuard([broken] { QResource::unregisterResource(broken, QStringLiteral("/assets")); });
}

// A raised hammer whose version with twice the pixels cannot be read: a dense
// screen gets the 1:1 hammer at its pixels instead of none, the striking one
// stays the stored 64x64 one.
void HiDpiTest::brokenSharperHammerGivesWayToTheOneToOne()
{
    const auto unregister = registerBrokenSharperVersions();
    QVERIFY(!AssetCatalogue::cursor(QStringLiteral("Malet"), 2));
    const auto raised = AssetCatalogue::cursorFor(QStringLiteral("Malet"), 2.0);
    QVERIFY(raised);
    QCOMPARE(raised->scale, 1);
    const QCursor shown = raised->toCursor(2.0);
    QCOMPARE(shown.pixmap().size(), QSize(64, 64));
    QCOMPARE(shown.hotSpot(), QPoint(30, 34));
    const QImage enlarged = AssetCatalogue::cursor(QStringLiteral("Malet"), 1)->image.scaled(64, 64);
    QCOMPARE(shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             enlarged.convertToFormat(QImage::Format_ARGB32));
    QCOMPARE(AssetCatalogue::cursorFor(QStringLiteral("MaletDown"), 2.0)->scale, 2);
}

// A day poster whose version with twice the pixels cannot be decoded,
// registered in place of the program's own while the window is painted: above
// 1:1 its first paint shows the same error box as a broken 1:1 poster, and
// from then on the 1:1 poster, smoothly resized to the screen's pixels, stands
// in for it without raising the error again; at 1:1 it is never read.
void HiDpiTest::brokenSharperPictureShowsItsErrorThenTheOneToOne()
{
    // A window of its own, so that the program's poster is loaded afresh.
    auto friday = std::make_unique<FridayWindow>();
    friday->ensureControls();
    const auto unregister = registerBrokenSharperVersions();
    // the window goes before the resources its pictures are read from
    const auto closeFirst = qScopeGuard([&friday] { friday.reset(); });
    QCOMPARE(AssetCatalogue::data("Form2.Image1@2x").size(), qsizetype(1816));

    Picture *poster = friday->findChild<Picture *>(QStringLiteral("Image1"));
    QVERIFY(poster);
    PaintCounter counter;
    poster->installEventFilter(&counter);
    ErrorBoxCatcher catcher;
    BoxDuringPaint watch(*poster);
    friday->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(friday.get()));
    QTest::qWait(100);
    if (ratio == 1.0) {
        friday->repaint();
        QCOMPARE(catcher.boxes.size(), 0);
        return;
    }
    QTRY_COMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, QStringLiteral("JPEG-Fehler #%1.").arg(JERR_NO_QUANT_TABLE));
    // The box comes once the paint that raised the error has ended, never from within it.
    QCOMPARE(watch.boxes, 1);
    QCOMPARE(watch.boxesWhilePainting, 0);
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    // Once the error box is done the poster is painted again without anyone
    // asking for it, now with the 1:1 poster, resized to the screen's pixels.
    QTRY_VERIFY2(counter.paints >= 2, "the poster was not painted again after its error");
    const QImage oneToOne = decodedVersion(QStringLiteral("Form2.Image1"), 1);
    const QImage expected = oneToOne.scaled((QSizeF(oneToOne.size()) * ratio).toSize(), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
    const QImage shown = poster->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect compared = shown.rect().intersected(expected.rect()).adjusted(0, 0, -1, -1);
    QVERIFY(compared.width() > 600 && compared.height() > 450);
    for (int y = compared.top(); y <= compared.bottom(); ++y)
        for (int x = compared.left(); x <= compared.right(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("device pixel %1,%2 is #%3, the resized 1:1 poster's #%4")
                                     .arg(x).arg(y).arg(shown.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                                     .arg(expected.pixel(x, y) & 0xFFFFFF, 6, 16, QLatin1Char('0'))));
    // The window goes on without raising the error again.
    QCOMPARE(catcher.boxes.size(), 1);
}

// The scale factor the screen sets is not known before the application connects
// to it; pictures handed ahead at 1:1 are handed over again at twice the pixels
// and the worker leaves the 1:1 ones, so only the ten shown are decoded.
void HiDpiTest::picturesHandedAheadFollowTheScreenOnceItIsKnown()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("2"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QLatin1String(startOnDenseScreen)});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

int main(int argc, char **argv)
{
    if (argc == 2 && std::strcmp(argv[1], startOnDenseScreen) == 0) {
        int programArgc = 1;
        return showHubOnDenseScreen(programArgc, argv);
    }
    if (argc == 2 && std::strcmp(argv[1], moveBetweenScreens) == 0) {
        int programArgc = 1;
        return moveGameBetweenScreens(programArgc, argv);
    }
    Application app(argc, argv);
    HiDpiTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
