/*
 * Drives the game options dialog as a player would and compares what it shows and what it leaves
 * in the game, besides testing the integer conversion on its own. main() makes the application and
 * its windows once; the dialog is shared by all tests, while a game window is made anew for each
 * run. The dialog is modal, so a test cannot act on it after showing it: showWith() queues the
 * steps first, and they run inside the dialog's own event loop. Results are read from the game
 * once the dialog has closed.
 */
#include "support/ErrorBoxCatcher.h"
#include "support/Trigger.h"

#include "app/WindowSet.h"
#include "platform/AppError.h"
#include "platform/Application.h"
#include "platform/ErrorDisplay.h"
#include "windows/HubWindow.h"
#include "game/IntegerText.h"
#include "game/GameWindow.h"
#include "game/GameOptionsDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QtTest>
#include <functional>
#include <memory>

// The dialog outlives the single test and keeps its controls, so the tests rely on each showing to
// fill them afresh from the game it is shown for.
class OptionsTest : public QObject
{
    Q_OBJECT

    // The program's windows, made once for the whole test program.
    WindowSet *windows = nullptr;

public:
    // Only borrows the window set, which has to outlive the test object.
    explicit OptionsTest(WindowSet &windows) : windows(&windows) {}

private slots:
    // Qt Test calls init() and cleanup() around each test function, and for data-driven ones
    // around each row, so no row sees the settings stored by the row before.
    void init();
    void cleanup();

    void integerText_data();
    void integerText();
    void showingFillsTheControlsFromTheSettings();
    void trackBarEndsGiveTheEndsOfTheSettings();
    void okStoresTheSettingsWithinTheirRange_data();
    void okStoresTheSettingsWithinTheirRange();
    void badGameTimeKeepsItButStoresTheRestAndCloses_data();
    void badGameTimeKeepsItButStoresTheRestAndCloses();
    void cancelStoresNothing();
    void settingsLastOnlyAsLongAsTheGameWindow();
    void gameMenuShowsTheOptionsOfItsOwnGame();

private:
    // Shows the dialog modally and runs the given steps while it is up.
    int showWith(std::function<void()> steps);
    // The lookups go by object name and type. findChild() gives null when nothing matches and the
    // callers use the result at once, so a control renamed in the dialog has to be renamed here
    // too.
    QSlider *slider(const char *name) const { return windows->gameOptions().findChild<QSlider *>(name); }
    QLineEdit *gameTimeSet() const { return windows->gameOptions().findChild<QLineEdit *>("GameTimeSet"); }
    QPushButton *button(const char *name) const { return windows->gameOptions().findChild<QPushButton *>(name); }

    // A new game starts with target lifetime 10, spawn range 20 and game time 150, the values the
    // tests below count on.
    std::unique_ptr<GameWindow> game;
};

void OptionsTest::init()
{
    game = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
}

void OptionsTest::cleanup()
{
    game.reset();
}

// Returns the dialog's modal result. The steps have to end by closing the dialog, since showFor()
// comes back only then.
int OptionsTest::showWith(std::function<void()> steps)
{
    // Queued before the dialog is shown: the timer can fire only when an event loop runs, and the
    // next one is the dialog's.
    QTimer::singleShot(0, &windows->gameOptions(), std::move(steps));
    return windows->gameOptions().showFor(game->game());
}

void OptionsTest::integerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("-5") << "-5" << true << -5;
    QTest::newRow("+7") << "+7" << true << 7;
    QTest::newRow("10000") << "10000" << true << 10000;
    QTest::newRow("leading blanks") << "  150" << true << 150;
    QTest::newRow("largest") << "2147483647" << true << 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest value has
    // no plain int literal.
    QTest::newRow("smallest") << "-2147483648" << true << int(-2147483647 - 1);
    // $ and x both mark hexadecimal digits: $64 is 6 * 16 + 4 = 100, and x1f is 16 + 15 = 31.
    QTest::newRow("$64") << "$64" << true << 100;
    QTest::newRow("x1f") << "x1f" << true << 31;
    QTest::newRow("0X1F") << "0X1F" << true << 31;
    QTest::newRow("-$10") << "-$10" << true << -16;
    QTest::newRow("0x7FFFFFFF") << "0x7FFFFFFF" << true << 2147483647;
    // Hexadecimal text may fill all 32 bits and is read as two's complement: 2147483648 -
    // 4294967296 = -2147483648. By the same rule $FFFFFFFF is -1.
    QTest::newRow("$80000000 is negative") << "$80000000" << true << int(-2147483647 - 1);
    QTest::newRow("$FFFFFFFF") << "$FFFFFFFF" << true << -1;
    // Twelve digits, yet valid: the value decides, not the length.
    QTest::newRow("leading zeros") << "$000000000001" << true << 1;

    // Decimal text does not wrap as hexadecimal does; one past either end of the int range is an
    // error.
    QTest::newRow("2147483648") << "2147483648" << false << 0;
    QTest::newRow("-2147483649") << "-2147483649" << false << 0;
    // The smallest hexadecimal value that needs a 33rd bit.
    QTest::newRow("$100000000") << "$100000000" << false << 0;
    // Blanks are accepted in front only, not behind and not after a sign.
    QTest::newRow("trailing blank") << "150 " << false << 0;
    QTest::newRow("15.0") << "15.0" << false << 0;
    QTest::newRow("abc") << "abc" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blanks only") << "   " << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
    QTest::newRow("blank after sign") << "- 5" << false << 0;
    QTest::newRow("prefix only") << "0x" << false << 0;
    QTest::newRow("decimal with hex digit") << "1a" << false << 0;
    QTest::newRow("tab is no blank") << "\t5" << false << 0;
}

void OptionsTest::integerText()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    if (valid) {
        QCOMPARE(StrToInt(text), value);
        return;
    }
    try {
        // The value is of no interest here. Without an exception, control reaches QFAIL, which
        // records the failure and leaves the function.
        StrToInt(text);
        QFAIL("no error");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text));
    }
}

void OptionsTest::showingFillsTheControlsFromTheSettings()
{
    QList<int> shown;
    // Runs while the dialog is up and fills the outer list, which is read after the display has
    // ended. toInt() gives 0 for text that is no number.
    const auto look = [this, &shown] {
        shown = {slider("SpeedSet")->value(), slider("PopulationSet")->value(), gameTimeSet()->text().toInt()};
        windows->gameOptions().close();
    };
    QCOMPARE(showWith(look), int(mrCancel));
    // The speed slider runs against the lifetime: position = 31 - lifetime, so the initial 10
    // ticks show as 21.
    QCOMPARE(shown, (QList<int>{21, 20, 150}));

    // The slowest game, 31 ticks, belongs at position 0, the slider's left end.
    game->game().setTargetLifetime(31);
    game->game().setSpawnRange(0);
    game->game().setGameTime(9999);
    showWith(look);
    QCOMPARE(shown, (QList<int>{0, 0, 9999}));
}

void OptionsTest::trackBarEndsGiveTheEndsOfTheSettings()
{
    // "Langsam" keeps a target up 31 ticks, "Schnell" 1; the amount runs from 0 to 35.
    QCOMPARE(slider("SpeedSet")->minimum(), 0);
    QCOMPARE(slider("SpeedSet")->maximum(), 30);
    QCOMPARE(slider("PopulationSet")->minimum(), 0);
    QCOMPARE(slider("PopulationSet")->maximum(), 35);

    showWith([this] {
        slider("SpeedSet")->setValue(0);
        slider("PopulationSet")->setValue(35);
        button("OKBtn")->click();
    });
    // 31 - 0 = 31 ticks; further down, position 30 gives 31 - 30 = 1 tick.
    QCOMPARE(game->game().TargetLifetime(), 31);
    QCOMPARE(game->game().SpawnRange(), 35);

    showWith([this] {
        slider("SpeedSet")->setValue(30);
        slider("PopulationSet")->setValue(0);
        button("OKBtn")->click();
    });
    QCOMPARE(game->game().TargetLifetime(), 1);
    QCOMPARE(game->game().SpawnRange(), 0);

    // The longest game and both slider ends travel through the dialog unchanged.
    game->game().setGameTime(9999);
    QList<int> shown;
    // Nothing is changed before OK, so an error in converting either way would alter the stored
    // values.
    const int result = showWith([this, &shown] {
        shown = {slider("SpeedSet")->value(), slider("PopulationSet")->value(), gameTimeSet()->text().toInt()};
        button("OKBtn")->click();
    });
    QCOMPARE(result, int(mrOk));
    QCOMPARE(shown, (QList<int>{30, 0, 9999}));
    QCOMPARE(game->game().TargetLifetime(), 1);
    QCOMPARE(game->game().SpawnRange(), 0);
    QCOMPARE(game->game().GameTime(), 9999);
}

void OptionsTest::okStoresTheSettingsWithinTheirRange_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("gameTime");

    // Values below 1 become 150, not the nearest limit, whereas values above 9999 are cut to 9999.
    QTest::newRow("0 becomes 150") << "0" << 150;
    QTest::newRow("-5 becomes 150") << "-5" << 150;
    QTest::newRow("10000 becomes 9999") << "10000" << 9999;
    QTest::newRow("1") << "1" << 1;
    QTest::newRow("9999") << "9999" << 9999;
    QTest::newRow("leading blank") << " 150" << 150;
    // The field takes hexadecimal text as well: $64 is stored as 100.
    QTest::newRow("$64") << "$64" << 100;
}

void OptionsTest::okStoresTheSettingsWithinTheirRange()
{
    QFETCH(QString, text);
    QFETCH(int, gameTime);

    const int result = showWith([this, text] {
        slider("SpeedSet")->setValue(30);
        slider("PopulationSet")->setValue(35);
        gameTimeSet()->setText(text);
        QTest::keyClick(gameTimeSet(), Qt::Key_Return); // Enter presses OK
    });
    QCOMPARE(result, int(mrOk));
    QCOMPARE(game->game().TargetLifetime(), 1);
    QCOMPARE(game->game().SpawnRange(), 35);
    QCOMPARE(game->game().GameTime(), gameTime);
}

void OptionsTest::badGameTimeKeepsItButStoresTheRestAndCloses_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("letters") << "abc";
    QTest::newRow("trailing blank") << "150 ";
    QTest::newRow("decimal point") << "15.0";
}

void OptionsTest::badGameTimeKeepsItButStoresTheRestAndCloses()
{
    QFETCH(QString, typed);

    // Has to exist before the dialog is shown, because the error box comes up while showWith() is
    // still running.
    ErrorBoxCatcher boxes;
    const int result = showWith([this, typed] {
        slider("SpeedSet")->setValue(0);
        slider("PopulationSet")->setValue(5);
        // Typed over the shown time and sent with the OK button, as the player would.
        gameTimeSet()->setFocus();
        gameTimeSet()->selectAll();
        // Deletes the selected old time, so the typed text stands alone in the field.
        QTest::keyClick(gameTimeSet(), Qt::Key_Backspace);
        QTest::keyClicks(gameTimeSet(), typed);
        QTest::mouseClick(button("OKBtn"), Qt::LeftButton);
    });
    // The unreadable time does not keep the dialog open: it still closes with OK, after one error
    // box.
    QCOMPARE(result, int(mrOk));
    QCOMPARE(boxes.boxes.size(), 1);
    // The box ends the message with a full stop that the exception's own text in integerText()
    // does not have.
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("'%1' ist kein gültiger Integerwert.").arg(typed));
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].title, ::applicationTitle());
    QCOMPARE(boxes.boxes[0].buttons, 1);
    QCOMPARE(game->game().TargetLifetime(), 31);
    QCOMPARE(game->game().SpawnRange(), 5);
    // The time from before the dialog, while speed and amount on the lines above are the new ones
    // (31 - 0 = 31 ticks, amount 5).
    QCOMPARE(game->game().GameTime(), 150);

    // Shown again, the dialog presents the new speed and amount and the old time.
    QList<int> shown;
    showWith([this, &shown] {
        shown = {slider("SpeedSet")->value(), slider("PopulationSet")->value(), gameTimeSet()->text().toInt()};
        QTest::keyClick(&windows->gameOptions(), Qt::Key_Escape);
    });
    QCOMPARE(shown, (QList<int>{0, 5, 150}));
}

void OptionsTest::cancelStoresNothing()
{
    // The button, the Escape key and closing the window have to count alike as cancelling.
    const std::vector<std::function<void()>> ways{
        [this] { QTest::mouseClick(button("CancelBtn"), Qt::LeftButton); },
        [this] { QTest::keyClick(&windows->gameOptions(), Qt::Key_Escape); },
        [this] { windows->gameOptions().close(); },
    };
    for (const auto &leave : ways) {
        const int result = showWith([this, leave] {
            // All three entries differ from the initial settings: stored, they would give a
            // lifetime of 31 - 3 = 28, a range of 3 and a time of 33. The three ways share one
            // game, so a value stored by one would also be noticed after the next.
            slider("SpeedSet")->setValue(3);
            slider("PopulationSet")->setValue(3);
            gameTimeSet()->setText(QStringLiteral("33"));
            leave();
        });
        QCOMPARE(result, int(mrCancel));
        QCOMPARE(game->game().TargetLifetime(), 10);
        QCOMPARE(game->game().SpawnRange(), 20);
        QCOMPARE(game->game().GameTime(), 150);
    }
}

void OptionsTest::settingsLastOnlyAsLongAsTheGameWindow()
{
    showWith([this] {
        slider("SpeedSet")->setValue(10);
        gameTimeSet()->setText(QStringLiteral("50"));
        button("OKBtn")->click();
    });
    QCOMPARE(game->game().GameTime(), 50);

    // The new window is built before the assignment destroys the old one, so both exist for a
    // moment.
    game = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
    QList<int> shown;
    showWith([this, &shown] {
        shown = {slider("SpeedSet")->value(), slider("PopulationSet")->value(), gameTimeSet()->text().toInt()};
        windows->gameOptions().close();
    });
    // The initial settings again, not the 10 and 50 stored through the same dialog before.
    QCOMPARE(shown, (QList<int>{21, 20, 150}));
}

void OptionsTest::gameMenuShowsTheOptionsOfItsOwnGame()
{
    // Two game windows: the menu of the second edits the second's game only.
    auto other = std::make_unique<GameWindow>(windows->gameDialogs(), &windows->hub());
    other->game().setGameTime(40);
    game->game().setGameTime(60);
    int shownTime = 0;
    // showWith() would hand over the first game itself; here the menu has to pick the game. The
    // steps are queued beforehand for the same reason as there.
    QTimer::singleShot(0, &windows->gameOptions(), [this, &shownTime] {
        shownTime = gameTimeSet()->text().toInt();
        gameTimeSet()->setText(QStringLiteral("77"));
        button("OKBtn")->click();
    });
    Trigger::choose(other.get(), "Options1");
    // 40 shows that the dialog was filled from the second game, and the 60 below that the first
    // was left untouched.
    QCOMPARE(shownTime, 40);
    QCOMPARE(other->game().GameTime(), 77);
    QCOMPARE(game->game().GameTime(), 60);
}

int main(int argc, char **argv)
{
    Application app(argc, argv);
    // The application comes first, since Qt allows no widget before it.
    OptionsTest test(createStartupForms());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_options.moc"
