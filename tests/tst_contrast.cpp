// Every text of every window and of the printed handout stands out from what
// lies under it by at least 4.5:1 (WCAG 1.4.3), under the colour scheme this run
// of the test is given (KIRMES_TEST_SCHEME: light, dark or high-contrast), set
// as the desktop's platform theme sets it, before the windows are made, or the
// scheme the desktop's platform theme really gives (desktop).
#include "support/Trigger.h"
#include "support/OpenWindows.h"

#include "app/WindowSet.h"
#include "controls/Contrast.h"
#include "game/GameInfoBox.h"
#include "game/GameOptionsDialog.h"
#include "game/GameWindow.h"
#include "platform/Application.h"
#include "printing/MapPrint.h"
#include "windows/CalculatorWindow.h"
#include "windows/FridayWindow.h"
#include "windows/GalleryWindow.h"
#include "windows/MapWindow.h"
#include "windows/SaturdayWindow.h"
#include "windows/SundayWindow.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

double contrast(QRgb a, QRgb b)
{
    return contrastRatio(QColor(a), QColor(b));
}

// The schemes as the desktops' platform themes hand them to Qt: Fusion's light
// one (what Qt uses without a theme), KDE Plasma's Breeze Dark, and a
// high-contrast scheme of white and yellow on black.
QPalette scheme(const QString &name)
{
    if (name == QLatin1String("light"))
        return std::unique_ptr<QStyle>(QStyleFactory::create(QStringLiteral("Fusion")))->standardPalette();
    QPalette colours;
    const auto set = [&colours](QPalette::ColorRole role, const char *active, const char *disabled) {
        colours.setColor(QPalette::Active, role, QColor(QLatin1String(active)));
        colours.setColor(QPalette::Inactive, role, QColor(QLatin1String(active)));
        colours.setColor(QPalette::Disabled, role, QColor(QLatin1String(disabled)));
    };
    if (name == QLatin1String("dark")) {
        set(QPalette::Window, "#202326", "#1e2124");
        set(QPalette::WindowText, "#fcfcfc", "#6e7173");
        set(QPalette::Base, "#141618", "#131517");
        set(QPalette::AlternateBase, "#1d1f22", "#1c1e21");
        set(QPalette::Text, "#fcfcfc", "#656768");
        set(QPalette::Button, "#292c30", "#272a2e");
        set(QPalette::ButtonText, "#fcfcfc", "#727477");
        set(QPalette::Highlight, "#3daee9", "#1e2124");
        set(QPalette::HighlightedText, "#fcfcfc", "#6e7173");
        set(QPalette::ToolTipBase, "#292c30", "#292c30");
        set(QPalette::ToolTipText, "#fcfcfc", "#fcfcfc");
        set(QPalette::Light, "#40464c", "#3b4046");
        set(QPalette::Midlight, "#33373c", "#303439");
        set(QPalette::Mid, "#1f2123", "#1e2022");
        set(QPalette::Dark, "#101112", "#0f1011");
        set(QPalette::Shadow, "#0a0b0c", "#0a0b0c");
        set(QPalette::Link, "#1d99f3", "#2a3b4a");
        return colours;
    }
    if (name == QLatin1String("high-contrast")) {
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                          QPalette::ToolTipBase, QPalette::Dark, QPalette::Shadow, QPalette::Mid})
            set(role, "#000000", "#000000");
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText,
                          QPalette::Light, QPalette::Midlight})
            set(role, "#ffffff", "#c0c0c0");
        set(QPalette::Highlight, "#ffff00", "#808000");
        set(QPalette::HighlightedText, "#000000", "#000000");
        set(QPalette::Link, "#ffff00", "#c0c000");
        return colours;
    }
    qFatal("KIRMES_TEST_SCHEME is '%s': light, dark or high-contrast", qPrintable(name));
}

bool hasVisibleText(QWidget *control)
{
    QString text;
    if (auto *label = qobject_cast<QLabel *>(control))
        text = label->text();
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        text = button->text();
    else if (auto *field = qobject_cast<QLineEdit *>(control))
        text = field->text();
    else if (auto *group = qobject_cast<QGroupBox *>(control))
        text = group->title();
    else if (qobject_cast<QMenuBar *>(control))
        return true;
    return !text.trimmed().isEmpty() && control->isVisibleTo(control->window());
}

// The control's text as the user sees it: the window grabbed as shown and again
// with the control's text colours made transparent. The pixels that differ are
// the text, the second grab is what lies under it. The result is the contrast of
// the strongest text pixel (the text's own colour) with its ground, 0 where no
// text was drawn at all.
double textContrast(QWidget *window, QWidget *control)
{
    const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QPalette palette = control->palette();
    const QString styleSheet = control->styleSheet();
    if (styleSheet.isEmpty()) {
        QPalette clear = palette;
        for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                clear.setColor(group, role, Qt::transparent);
        control->setPalette(clear);
    } else {
        control->setStyleSheet(styleSheet + QStringLiteral(" color: transparent;"));
    }
    const QImage under = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    control->setPalette(palette);
    control->setStyleSheet(styleSheet);

    const qreal ratio = shown.devicePixelRatio();
    const QRect area(QPointF(control->mapTo(window, QPoint()) * ratio).toPoint(), control->size() * ratio);
    double strongest = 0;
    for (int y = area.top(); y <= area.bottom() && y < shown.height(); ++y)
        for (int x = area.left(); x <= area.right() && x < shown.width(); ++x)
            if (shown.pixel(x, y) != under.pixel(x, y))
                strongest = std::max(strongest, contrast(shown.pixel(x, y), under.pixel(x, y)));
    return strongest;
}

} // namespace

class ContrastTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *startup = nullptr;

private slots:
    void initTestCase();
    void windowTextsStandOut_data();
    void windowTextsStandOut();
    void handoutTextsStandOutOnThePaper();
    void cleanupTestCase();

private:
    QString schemeName;
    std::unique_ptr<GameWindow> game;
    QList<QWidget *> windows;
};

void ContrastTest::initTestCase()
{
    schemeName = qEnvironmentVariable("KIRMES_TEST_SCHEME");
    // "desktop": the palette the desktop's platform theme gives, as it comes.
    if (schemeName == QLatin1String("desktop")) {
        qInfo("the desktop's scheme: window %s, window text %s", qPrintable(QApplication::palette().color(QPalette::Window).name()),
              qPrintable(QApplication::palette().color(QPalette::WindowText).name()));
        schemeName = QStringLiteral("desktop's");
    } else {
        QApplication::setPalette(scheme(schemeName));
    }
    // The colours the run claims: the named scheme, or what the desktop gave.
    const QPalette colours = schemeName == QLatin1String("desktop's") ? QApplication::palette() : scheme(schemeName);

    startup = &createStartupForms();
    game = std::make_unique<GameWindow>(startup->gameDialogs(), &startup->hub());
    windows = {&startup->hub(), &startup->friday(), &startup->saturday(), &startup->sunday(), &startup->calculator(), &startup->farewell(), &startup->map(), &startup->gallery(), &startup->gameOptions(), &startup->gameInfo(), game.get()};
    for (QWidget *window : windows) {
        buildControls(window);
        showModeless(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    // The run really has the scheme it claims, also once the program has set
    // itself up (its style, its windows): the application's colours are the
    // scheme's, and a dialog drawn in the desktop's colours shows its face in
    // the scheme's button face (the other windows have colours of their own).
    for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text, QPalette::Button,
                      QPalette::ButtonText})
        QVERIFY2(QApplication::palette().color(role) == colours.color(role),
                 qPrintable(QStringLiteral("role %1 is %2 under the %3 scheme, not %4")
                                .arg(int(role))
                                .arg(QApplication::palette().color(role).name(), schemeName, colours.color(role).name())));
    const QImage dialog = startup->gameOptions().grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(QColor(dialog.pixel(1, dialog.height() - 2)), colours.color(QPalette::Button));

    // The texts a visitor sees: the countdown ticking, the calculator's results for 15 euros.
    Trigger::tick(&startup->hub());
    startup->calculator().findChild<QLineEdit *>(QStringLiteral("Edit1"))->setText(QStringLiteral("15"));
    startup->calculator().findChild<QAbstractButton *>(QStringLiteral("Button1"))->click();
    QCOMPARE(startup->calculator().findChild<QLabel *>(QStringLiteral("Label2"))->text(), QStringLiteral("1,00 Liter BacardiCola."));
}

void ContrastTest::windowTextsStandOut_data()
{
    QTest::addColumn<QWidget *>("window");
    QTest::addColumn<QWidget *>("control");
    int rows = 0;
    for (QWidget *window : windows)
        for (QWidget *control : window->findChildren<QWidget *>())
            if (control->window() == window && hasVisibleText(control)) {
                QTest::newRow(qPrintable(window->objectName() + QLatin1Char('.') + control->objectName()))
                    << window << control;
                ++rows;
            }
    // The hub's countdown, the calculator's five results, the farewell question,
    // the print button, the game's scoreboard and menu, the dialogs' texts.
    QVERIFY2(rows >= 30, qPrintable(QString::number(rows)));
}

void ContrastTest::windowTextsStandOut()
{
    QFETCH(QWidget *, window);
    QFETCH(QWidget *, control);
    const double ratio = textContrast(window, control);
    QVERIFY2(ratio >= 4.5, qPrintable(QStringLiteral("%1:1 under the %2 scheme").arg(ratio, 0, 'f', 2).arg(schemeName)));
}

void ContrastTest::handoutTextsStandOutOnThePaper()
{
    // A sheet at 300 dots per inch, as the printer's page: what the handout
    // leaves unpainted is the white paper, whatever the desktop's scheme.
    QImage drawn(2400, 3300, QImage::Format_ARGB32_Premultiplied);
    drawn.setDotsPerMeterX(11811);
    drawn.setDotsPerMeterY(11811);
    drawn.fill(Qt::transparent);
    QImage map(10, 10, QImage::Format_RGB32);
    map.fill(Qt::gray);
    {
        QPainter painter(&drawn);
        drawMapPrintLayout(painter, map);
    }
    QImage sheet(drawn.size(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter(&sheet).drawImage(0, 0, drawn);

    // Each line's ground is the colour most of its band has; its text is the
    // pixel that stands out most from that ground.
    const int lineHeight = QFontMetrics(QFont(QStringLiteral("Liberation Sans"), 8), &sheet).height();
    for (const MapPrintText &line : MapPrintLayout()) {
        if (line.text.trimmed().isEmpty())
            continue;
        QHash<QRgb, int> counts;
        for (int y = line.y; y < line.y + lineHeight; ++y)
            for (int x = MapPrintLeft; x < sheet.width(); ++x)
                ++counts[sheet.pixel(x, y)];
        const QRgb ground = std::max_element(counts.keyValueBegin(), counts.keyValueEnd(), [](auto a, auto b) {
                                return a.second < b.second;
                            })->first;
        double strongest = 0;
        for (auto colour = counts.keyBegin(); colour != counts.keyEnd(); ++colour)
            strongest = std::max(strongest, contrast(*colour, ground));
        QVERIFY2(strongest >= 4.5, qPrintable(QStringLiteral("%1:1 on %2 under the %3 scheme: %4")
                                                  .arg(strongest, 0, 'f', 2)
                                                  .arg(QColor(ground).name(), schemeName, line.text)));
    }
}

void ContrastTest::cleanupTestCase()
{
    game.reset();
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    ContrastTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_contrast.moc"
