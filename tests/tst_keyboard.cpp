// The program without a mouse: the hub's props are reached with Tab and Shift+Tab
// in reading order and opened with Return, Enter or Space; the focus is marked
// once the keyboard is used and never for a mouse user; a prop reached by the
// keyboard shows its hint; the dialogs close on Escape and the other windows
// keep a tab order of their own.
#include "support/OpenWindows.h"

#include "app/WindowSet.h"
#include "controls/Contrast.h"
#include "controls/Picture.h"
#include "game/GameInfoBox.h"
#include "game/GameOptionsDialog.h"
#include "game/GameWindow.h"
#include "platform/Application.h"
#include "windows/CalculatorWindow.h"
#include "windows/FridayWindow.h"
#include "windows/GalleryWindow.h"
#include "windows/MapWindow.h"
#include "windows/SaturdayWindow.h"
#include "windows/SundayWindow.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolTip>
#include <QtTest>
#include <cmath>

namespace {

// The props in reading order, then the homepage link.
const QStringList readingOrder{"Image3", "Image4", "Image9", "Image6", "Image5", "Image7", "Image8", "Image10", "Label3"};

QString focused()
{
    QWidget *widget = QApplication::focusWidget();
    return widget ? widget->objectName() : QString();
}

Picture *prop(const WindowSet &windows, const char *name)
{
    return windows.hub().findChild<Picture *>(QLatin1String(name));
}

// The hub as freshly shown: the focus on the first prop, unmarked.
void freshHub(const WindowSet &windows)
{
    hideAllButHub(windows);
    windows.hub().setAttribute(Qt::WA_KeyboardFocusChange, false);
    prop(windows, "Image3")->setFocus(Qt::OtherFocusReason);
    windows.hub().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows.hub()));
}

} // namespace

class KeyboardTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;
    // The farewell dialog with its controls.
    FarewellDialog *farewell() const { return farewellWithControls(*windows); }

private slots:
    void initTestCase();
    void init();
    void hubStartsOnTheFirstPropUnmarked();
    void tabWalksThePropsInReadingOrder();
    void keysOpenWhatAClickOpens_data();
    void keysOpenWhatAClickOpens();
    void focusMarkStandsOutAndAMouseClickLeavesTheFocus();
    void keyboardFocusShowsTheHint();
    void dialogsCloseOnEscape_data();
    void dialogsCloseOnEscape();
    void farewellTakesJaByKeyboardAndIgnoresEscape();
    void otherWindowsKeepTheirTabOrder();
};

void KeyboardTest::initTestCase()
{
    windows = &createStartupForms();
    windows->hub().showModeless();
    QVERIFY(QTest::qWaitForWindowActive(&windows->hub()));
}

void KeyboardTest::init()
{
    freshHub(*windows);
}

void KeyboardTest::hubStartsOnTheFirstPropUnmarked()
{
    QCOMPARE(focused(), QStringLiteral("Image3"));
    // What a mouse user sees: the picture alone, no mark along its box.
    Picture *first = prop(*windows, "Image3");
    const QImage shown = first->grab().toImage();
    const QColor highlight = first->palette().color(QPalette::Highlight);
    for (const QPoint at : {QPoint(2, 2), QPoint(first->width() / 2, 2), QPoint(2, first->height() / 2)})
        QVERIFY(QColor(shown.pixel(at * shown.devicePixelRatio())) != highlight);
}

void KeyboardTest::tabWalksThePropsInReadingOrder()
{
    QStringList forward;
    for (int i = 0; i < readingOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        forward << focused();
    }
    // From the first prop on: the seven after it, the link, then round to the first again.
    QCOMPARE(forward, readingOrder.mid(1) + readingOrder.mid(0, 1));
    QStringList backward;
    for (int i = 0; i < readingOrder.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        backward << focused();
    }
    QStringList reversed(readingOrder.rbegin(), readingOrder.rend());
    QCOMPARE(backward, reversed);
}

void KeyboardTest::keysOpenWhatAClickOpens_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("opens");
    const std::pair<const char *, const char *> props[] = {
        {"Image3", "Form2"}, {"Image4", "Form2"}, {"Image9", "SwatForm"}, {"Image6", "Form5"},
        {"Image5", "Form3"}, {"Image7", "Form4"}, {"Image8", "Form7"},     {"Image10", "Form8"}};
    const std::pair<const char *, int> keys[] = {{"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Space", Qt::Key_Space}};
    for (const auto &[control, opens] : props)
        for (const auto &[name, key] : keys)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(control, name))) << control << key << opens;
}

void KeyboardTest::keysOpenWhatAClickOpens()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QString, opens);
    // Walked to with Tab, as a keyboard user does.
    while (focused() != control)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QString opened;
    if (opens == QLatin1String("SwatForm")) {
        // The game runs modally until it is closed.
        QTimer::singleShot(0, this, [&opened, this] {
            QVERIFY(openGame(*windows));
            opened = openGame(*windows)->objectName();
            openGame(*windows)->close();
        });
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    } else {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        const QStringList open = visibleWindows(*windows);
        QCOMPARE(open.size(), 1);
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != &windows->hub() && window->inherits("Form"))
                opened = window->objectName();
    }
    QCOMPARE(opened, opens);
}

void KeyboardTest::focusMarkStandsOutAndAMouseClickLeavesTheFocus()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Image4"));
    Picture *marked = prop(*windows, "Image4");
    const QImage shown = marked->grab().toImage();
    const qreal ratio = shown.devicePixelRatio();
    const QColor highlight = marked->palette().color(QPalette::Highlight);
    // The style's focus colour runs round the box, edged by a colour that stands out from it.
    for (const QPoint at : {QPoint(marked->width() / 2, 2), QPoint(2, marked->height() / 2),
                            QPoint(marked->width() - 3, marked->height() / 2), QPoint(marked->width() / 2, marked->height() - 3)})
        QCOMPARE(QColor(shown.pixel((QPointF(at) * ratio).toPoint())), highlight);
    const QColor edge = shown.pixel((QPointF(marked->width() / 2, 0) * ratio).toPoint());
    QCOMPARE(QColor(shown.pixel((QPointF(marked->width() / 2, 3) * ratio).toPoint())), edge);
    QVERIFY2(contrastRatio(edge, highlight) >= 3.0, qPrintable(QString::number(contrastRatio(edge, highlight))));

    // A click on another prop opens its window but leaves the focus where it was.
    Picture *other = prop(*windows, "Image8");
    QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(other->width() / 2, other->height() / 2));
    QVERIFY(windows->map().isVisible());
    windows->map().hide();
    windows->hub().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&windows->hub()));
    QCOMPARE(focused(), QStringLiteral("Image4"));
    const QImage clicked = other->grab().toImage();
    QVERIFY(QColor(clicked.pixel((QPointF(other->width() / 2, 2) * ratio).toPoint())) != highlight);
}

void KeyboardTest::keyboardFocusShowsTheHint()
{
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), prop(*windows, "Image4")->toolTip());
    QVERIFY(!QToolTip::text().isEmpty());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Image9"));
    QTRY_COMPARE(QToolTip::text(), prop(*windows, "Image9")->toolTip());
}

void KeyboardTest::dialogsCloseOnEscape_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<int>("result");
    QTest::newRow("game's info box") << "AboutBox" << int(mrCancel);
    QTest::newRow("game's options") << "OptionsDlg" << int(mrCancel);
}

void KeyboardTest::dialogsCloseOnEscape()
{
    QFETCH(QString, dialog);
    QFETCH(int, result);
    Dialog *window = &windows->gameInfo();
    std::unique_ptr<GameWindow> game;
    if (dialog == QLatin1String("OptionsDlg")) {
        window = &windows->gameOptions();
        game = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
    }
    bool shown = false;
    QTimer::singleShot(0, this, [&] {
        shown = QTest::qWaitForWindowActive(window) && QApplication::activeModalWidget() == window;
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
        // Should Escape not close it, the test goes on all the same and fails.
        if (window->modalResult() == mrNone)
            window->setModalResult(mrAbort);
    });
    const int answer = game ? windows->gameOptions().showFor(game->game()) : window->showModal();
    QVERIFY(shown);
    QCOMPARE(answer, result);
    QVERIFY(!window->isVisible());
}

void KeyboardTest::farewellTakesJaByKeyboardAndIgnoresEscape()
{
    // Escape would mean leaving, the very thing the dialog asks about: it does
    // nothing there. "Ja" has the focus and answers Return.
    int answer = mrNone;
    bool escapeIgnored = false;
    QTimer::singleShot(0, this, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&windows->farewell()));
        QCOMPARE(focused(), QStringLiteral("Image1"));
        QTest::keyClick(windows->farewell().focusWidget(), Qt::Key_Escape);
        escapeIgnored = windows->farewell().modalResult() == mrNone;
        QTest::keyClick(windows->farewell().focusWidget(), Qt::Key_Return);
        if (windows->farewell().modalResult() == mrNone)
            windows->farewell().setModalResult(mrAbort);
    });
    answer = windows->farewell().showModal();
    QVERIFY(escapeIgnored);
    QCOMPARE(answer, int(mrRetry));
}

void KeyboardTest::otherWindowsKeepTheirTabOrder()
{
    // The calculator: the amount, then its button.
    windows->calculator().showModeless();
    QVERIFY(QTest::qWaitForWindowActive(&windows->calculator()));
    auto *amount = windows->calculator().findChild<QLineEdit *>(QStringLiteral("Edit1"));
    amount->setFocus(Qt::TabFocusReason);
    QTest::keyClick(amount, Qt::Key_Tab);
    QCOMPARE(focused(), QStringLiteral("Button1"));
    windows->calculator().hide();
    // The map: its print button takes the focus.
    QVERIFY(windows->map().findChild<QAbstractButton *>(QStringLiteral("Button1"))->focusPolicy() & Qt::TabFocus);
    // The farewell dialog: "Ja" is reached with Tab, "Nein", which runs from the pointer, is not.
    farewell();
    QVERIFY(windows->farewell().findChild<Picture *>(QStringLiteral("Image1"))->focusPolicy() & Qt::TabFocus);
    QCOMPARE(windows->farewell().findChild<Picture *>(QStringLiteral("Image2"))->focusPolicy(), Qt::NoFocus);
    // Every picture that does something when clicked is a stop; those that only
    // show something never are.
    std::unique_ptr<GameWindow> game = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
    game->ensureControls();
    for (QWidget *window : {static_cast<QWidget *>(&windows->hub()), static_cast<QWidget *>(&windows->farewell()), static_cast<QWidget *>(game.get())})
        for (Picture *picture : window->findChildren<Picture *>())
            if (picture->window() == window)
                QVERIFY2(picture->focusPolicy() == (picture->isClickable() ? Qt::TabFocus : Qt::NoFocus),
                         qPrintable(window->objectName() + QLatin1Char('.') + picture->objectName()));
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    KeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"
