/*
 * Tests the day windows, the hub and the gallery on the real startup windows, made once in
 * initTestCase and shared by the slots. Pictures are checked by grabbing a window's client area
 * and comparing it with the catalogue picture, pixel by pixel. Clicks and timer ticks are sent
 * through Trigger. Because the windows and the global GalleryIndex keep their state between slots,
 * a slot that depends on the index sets it first, and the state at startup is recorded before
 * events can change it.
 */
#include "support/OpenWindows.h"
#include "support/Trigger.h"

#include "app/WindowSet.h"
#include "platform/Application.h"
#include "assets/AssetCatalogue.h"
#include "windows/Gallery.h"
#include "controls/Picture.h"
#include "windows/HubWindow.h"
#include "windows/FridayWindow.h"
#include "windows/SaturdayWindow.h"
#include "windows/SundayWindow.h"
#include "windows/CalculatorWindow.h"
#include "windows/MapWindow.h"
#include "windows/GalleryWindow.h"
#include "game/GameInfoBox.h"
#include "game/GameOptionsDialog.h"

#include <QTimer>
#include <QtTest>

namespace {

// What the client area shows, pixel for pixel.
QImage shown(Form *window)
{
    // Images of different formats compare as unequal, so this and picture() both convert to RGB32.
    return window->client()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QImage picture(const QString &key)
{
    return AssetCatalogue::windowPicture(key)->image().convertToFormat(QImage::Format_RGB32);
}

// The photographs 1 to 10 that are not hidden.
QList<int> photosOnShow(GalleryWindow &gallery)
{
    QList<int> on;
    // Asks isHidden, not isVisible: inside a gallery that is not on screen no photo counts as
    // visible, though its own flag already says which one is chosen.
    for (int k = 1; k <= 10; ++k)
        if (!gallery.photo(k)->isHidden())
            on << k;
    return on;
}

int countWindows(const char *className)
{
    int count = 0;
    // The list includes hidden windows, so a second instance would be counted even if it never
    // appeared.
    for (QWidget *window : QApplication::topLevelWidgets())
        count += window->inherits(className) ? 1 : 0;
    return count;
}

} // namespace

class DayWindowsGalleryTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;

private slots:
    void initTestCase();

    void dayWindowsShowTheirPosterUnscaledAndClipped_data();
    void dayWindowsShowTheirPosterUnscaledAndClipped();
    void hubShowsOneInstancePerDay();
    void windowsHoldTheirClientSize_data();
    void windowsHoldTheirClientSize();

    void galleryRules_data();
    void galleryRules();
    void galleryStartsEmptyWithItsTimerRunning();
    void eleventhTickShowsTheFirstPhotoAgain();
    void photoLiesInTheFrameClipped();

private:
    // Kept from initTestCase for galleryStartsEmptyWithItsTimerRunning, which runs after other
    // slots, when the timer may already have moved the gallery on.
    bool startedEmpty = false;
};

void DayWindowsGalleryTest::initTestCase()
{
    // Needs the Application that main() makes first. Only the address is kept; the test does not
    // delete the set.
    windows = &createStartupForms();
    // Before the event loop has run, no tick can have come.
    startedEmpty = GalleryIndex == 0 && photosOnShow(windows->gallery()).isEmpty();
}

void DayWindowsGalleryTest::dayWindowsShowTheirPosterUnscaledAndClipped_data()
{
    QTest::addColumn<Form *>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QSize>("client");

    // The cast is needed because a row's value must have exactly the type of its column, here Form
    // *. The windows exist by now, since initTestCase runs before the data slots.
    QTest::newRow("Friday") << static_cast<Form *>(&windows->friday()) << "Kirmesfreitag (21.10.2005)" << "Form2.Image1"
                            << QSize(446, 323);
    QTest::newRow("Saturday") << static_cast<Form *>(&windows->saturday()) << "Kirmessamstag (22.10.2005)" << "Form3.Image1"
                              << QSize(451, 329);
    QTest::newRow("Sunday") << static_cast<Form *>(&windows->sunday()) << "Kirmessonntag (23.10.2005)" << "Form4.Image1"
                            << QSize(583, 397);
}

void DayWindowsGalleryTest::dayWindowsShowTheirPosterUnscaledAndClipped()
{
    QFETCH(Form *, window);
    QFETCH(QString, title);
    QFETCH(QString, key);
    QFETCH(QSize, client);

    QCOMPARE(window->clientSize(), client);
    const Qt::WindowFlags flags = window->windowFlags();
    // The title bar must offer closing and the system menu, but neither minimizing nor maximizing.
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    window->showModeless();
    QCOMPARE(window->windowTitle(), title);
    const QImage screen = shown(window);
    const QImage poster = picture(key);
    // One poster pixel to one screen pixel from the top-left corner; what lies
    // beyond the client area is cut, where the poster does not reach the ground shows.
    const QSize common = poster.size().boundedTo(client);
    // The common size takes the smaller width and the smaller height: a poster of 500 x 300 in a
    // client area of 446 x 323 would be compared over 446 x 300.
    QCOMPARE(screen.copy(QRect(QPoint(), common)), poster.copy(QRect(QPoint(), common)));
    const QColor ground = QApplication::palette().color(QPalette::Button);
    // Checks the strip to the right of the poster along the middle row. For a poster at least as
    // wide as the client area the loop does not run.
    for (int x = common.width(); x < client.width(); ++x)
        QCOMPARE(screen.pixelColor(x, client.height() / 2), ground);
    window->hide();
}

void DayWindowsGalleryTest::hubShowsOneInstancePerDay()
{
    // Five clicks, the last one a repeat, must bring up the windows made at startup; the counts of
    // 1 below fail if a click creates another.
    Trigger::click(&windows->hub(), "Image3");
    Trigger::click(&windows->hub(), "Image4");
    Trigger::click(&windows->hub(), "Image5");
    Trigger::click(&windows->hub(), "Image7");
    Trigger::click(&windows->hub(), "Image7");
    QVERIFY(windows->friday().isVisible() && windows->saturday().isVisible() && windows->sunday().isVisible());
    QCOMPARE(countWindows("FridayWindow"), 1);
    QCOMPARE(countWindows("SaturdayWindow"), 1);
    QCOMPARE(countWindows("SundayWindow"), 1);

    // Closed and opened again, the same window comes back unchanged.
    const QImage before = shown(&windows->friday());
    // Closing must only hide the window, as the same object is used again in the next lines.
    windows->friday().close();
    QVERIFY(!windows->friday().isVisible());
    Trigger::click(&windows->hub(), "Image3");
    QVERIFY(windows->friday().isVisible());
    QCOMPARE(shown(&windows->friday()), before);
    QVERIFY(!windows->sunday().windowIcon().isNull());
}

void DayWindowsGalleryTest::galleryRules_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("next");

    // Index 0 means that no photo has been shown yet. The cycle does not come back to it: 10 is
    // followed by 1.
    QTest::newRow("start") << 0 << 1;
    QTest::newRow("first") << 1 << 2;
    QTest::newRow("ninth") << 9 << 10;
    QTest::newRow("tenth wraps") << 10 << 1;
}

void DayWindowsGalleryTest::galleryRules()
{
    QFETCH(int, index);
    QFETCH(int, next);
    QCOMPARE(nextGalleryIndex(index), next);
    // Exactly one photo may be visible for an index; after the tenth, next is 1 and only k = 1 may
    // answer true.
    for (int k = 1; k <= 10; ++k)
        QCOMPARE(isPhotoVisible(k, next), k == next);
}

void DayWindowsGalleryTest::galleryStartsEmptyWithItsTimerRunning()
{
    QVERIFY(startedEmpty);
    QCOMPARE(windows->gallery().windowTitle(), QStringLiteral("Bildergalerie"));
    QCOMPARE(windows->gallery().clientSize(), QSize(385, 325));
    // The slideshow runs from creation on, though the window has not been shown.
    QVERIFY(!windows->gallery().isVisible());
    // The search goes through all descendants, so a second timer anywhere in the gallery would
    // fail the count.
    const QList<QTimer *> timers = windows->gallery().findChildren<QTimer *>();
    QCOMPARE(timers.size(), 1);
    QVERIFY(timers[0]->isActive());
    QCOMPARE(timers[0]->interval(), 2000);
}

void DayWindowsGalleryTest::eleventhTickShowsTheFirstPhotoAgain()
{
    // Earlier slots may have let the timer run, so the count starts afresh. The first tick must
    // then also hide whatever photo was left on show.
    GalleryIndex = 0;
    for (int tick = 1; tick <= 10; ++tick) {
        Trigger::tick(&windows->gallery());
        QCOMPARE(GalleryIndex, tick);
        QCOMPARE(photosOnShow(windows->gallery()), QList<int>{tick});
    }
    // The tenth photo stays until the next tick, with no empty step in between.
    QVERIFY(!windows->gallery().photo(10)->isHidden());
    Trigger::tick(&windows->gallery());
    QCOMPARE(GalleryIndex, 1);
    QCOMPARE(photosOnShow(windows->gallery()), QList<int>{1});
}

void DayWindowsGalleryTest::photoLiesInTheFrameClipped()
{
    // The tick moves the index from 2 to 3, and the third photo's picture is Form8.Image4, as
    // Form8.Image1 is the frame.
    GalleryIndex = 2;
    Trigger::tick(&windows->gallery());
    windows->gallery().showModeless();
    const QImage screen = shown(&windows->gallery());
    const QImage frame = picture(QStringLiteral("Form8.Image1"));
    const QImage photo = picture(QStringLiteral("Form8.Image4"));

    // The photo's 303 left columns and 240 rows at (40, 40); the control's bottom row shows the frame.
    QCOMPARE(screen.copy(40, 40, 303, 240), photo.copy(0, 0, 303, 240));
    // The photo's 240 rows end at y = 279, so y = 280 is the first row below them.
    QCOMPARE(screen.copy(40, 280, 303, 1), frame.copy(40, 280, 303, 1));
    QCOMPARE(screen.copy(0, 0, 384, 40), frame.copy(0, 0, 384, 40));
    windows->gallery().hide();
}

void DayWindowsGalleryTest::windowsHoldTheirClientSize_data()
{
    // QWidget is the common base of all the windows listed, so one test serves the forms and the
    // game's two boxes.
    QTest::addColumn<QWidget *>("window");
    QTest::addColumn<QSize>("smallest");
    QTest::addColumn<QSize>("largest");
    // A window of fixed size has the same smallest and largest client area.
    const auto fixed = [](QWidget *window, QSize client) { return std::make_tuple(window, client, client); };
    const std::tuple<QWidget *, QSize, QSize> rows[] = {
        fixed(&windows->friday(), {446, 323}), fixed(&windows->saturday(), {451, 329}), fixed(&windows->sunday(), {583, 397}),
        fixed(&windows->calculator(), {615, 460}), fixed(&windows->map(), {640, 378}), fixed(&windows->gallery(), {385, 325}),
        // The hub's width is fixed, its height may grow by seven pixels.
        {&windows->hub(), {632, 573}, {632, 580}},
        fixed(&windows->gameOptions(), {384, 233}), fixed(&windows->gameInfo(), {209, 138}),
    };
    // The object name becomes the row's name, so a failure tells which window it was.
    for (const auto &[window, smallest, largest] : rows)
        QTest::newRow(qPrintable(window->objectName())) << window << smallest << largest;
}

void DayWindowsGalleryTest::windowsHoldTheirClientSize()
{
    QFETCH(QWidget *, window);
    QFETCH(QSize, smallest);
    QFETCH(QSize, largest);
    // The window's own limits hold the frame, so a drag cannot leave an empty margin.
    showModeless(window);
    // Qt holds a resize within the window's minimum and maximum size. The hub, asked for 100
    // pixels more, must stop at a client height of 580.
    window->resize(window->size() + QSize(100, 100));
    QCOMPARE(clientArea(window)->size(), largest);
    // From the largest size, 200 pixels less is below every smallest size listed: the hub would
    // come to 380 and must stop at 573.
    window->resize(window->size() - QSize(200, 200));
    QCOMPARE(clientArea(window)->size(), smallest);
    window->hide();
}

// Written out instead of using Qt Test's macro because the windows run under the program's own
// Application class. It is declared before the test object and so outlives it.
int main(int argc, char *argv[])
{
    Application app(argc, argv);
    DayWindowsGalleryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_daywindows_gallery.moc"
