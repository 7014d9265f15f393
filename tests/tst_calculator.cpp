/*
 * Tests a window that turns a sum typed into one field into five quantities, and calls the
 * conversions from text to number and back directly. One window is created in initTestCase and
 * shared by most tests. Before each test function and data row, init empties the field but leaves
 * the result labels as they were. Tests of refused input therefore calculate 15 first, remember
 * the labels, and compare them after the error box. Input comes either as key events, which pass
 * the window's key filter, or through setText, which bypasses it.
 */
#include "support/ErrorBoxCatcher.h"

#include "platform/AppError.h"
#include "platform/Application.h"
#include "windows/DrinkAmounts.h"
#include "controls/Label.h"
#include "windows/CalculatorWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <cmath>

namespace {

// Has no full stop: AppError carries the text like this, while the box shown by the window adds
// one.
const QString notANumber = QStringLiteral("'%1' ist kein gültiger Gleitkommawert");
const QString tooMuch = QStringLiteral("So viel Geld hast Du doch garnicht???");

// Sends one typed character as the keyboard would, through the application's notify.
void typeCharacter(QWidget *target, QChar character)
{
    // The character travels as the event's text and the key code stays unknown, so characters such
    // as € or Š need no key code of their own.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QApplication::sendEvent(target, &release);
}

void typeText(QWidget *target, const QString &text)
{
    for (const QChar character : text)
        typeCharacter(target, character);
}

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name ending in
// _data, so both must be renamed together.
class CalculatorTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void textToNumber_data();
    void textToNumber();
    void numberToText_data();
    void numberToText();

    void workedExamples_data();
    void workedExamples();
    void amountAboveLimitIsRefused();
    void notANumberShowsConversionError_data();
    void notANumberShowsConversionError();
    void lettersAndBlanksNeverReachTheField_data();
    void lettersAndBlanksNeverReachTheField();
    void enterCalculatesLikeTheButton();
    void fieldHasFocusFirstAndStateSurvivesHiding();

private:
    // These helpers stay out of the slots section, because Qt Test would otherwise treat a slot
    // without arguments as a test.
    QStringList results() const;
    void press(const QString &how);

    // The field and the button are children of the form, so both pointers are valid only as long
    // as it lives.
    CalculatorWindow *form = nullptr;
    QLineEdit *edit = nullptr;
    QPushButton *button = nullptr;
};

void CalculatorTest::initTestCase()
{
    // The test runs under a German locale: the comma separates the decimals.
    QCOMPARE(QLocale().decimalPoint(), QStringLiteral(","));
    form = new CalculatorWindow;
    form->showModeless();
    QVERIFY(QTest::qWaitForWindowExposed(form));
    edit = form->findChild<QLineEdit *>(QStringLiteral("Edit1"));
    button = form->findChild<QPushButton *>(QStringLiteral("Button1"));
    // A failure in initTestCase keeps Qt Test from running the test functions, so they can use
    // both pointers unchecked.
    QVERIFY(edit && button);
}

void CalculatorTest::init()
{
    // Typed text is added to what the field holds, so tests that compare the field with their
    // entry need it empty at the start.
    edit->clear();
}

QStringList CalculatorTest::results() const
{
    // The order of the names fixes the order of the results: workedExamples pairs them by index
    // with its numbers and suffixes.
    QStringList texts;
    for (const char *name : {"Label2", "Label7", "Label8", "Label9", "Label10"})
        texts << form->findChild<Label *>(QLatin1String(name))->text();
    return texts;
}

// Any word other than "button" presses Return in the field, so a misspelt data row would silently
// test the Enter path.
void CalculatorTest::press(const QString &how)
{
    if (how == QLatin1String("button"))
        QTest::mouseClick(button, Qt::LeftButton);
    else
        QTest::keyClick(edit, Qt::Key_Return);
}

void CalculatorTest::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("isNumber");
    QTest::addColumn<double>("value");

    QTest::newRow("plain") << "15" << true << 15.0;
    QTest::newRow("plus sign") << "+1,5" << true << 1.5;
    QTest::newRow("minus sign") << "-0,01" << true << -0.01;
    QTest::newRow("blanks at both ends") << "  2 " << true << 2.0;
    QTest::newRow("exponent") << "1,5e1" << true << 15.0;
    QTest::newRow("exponent with sign") << "25E-1" << true << 2.5;
    QTest::newRow("no integer digits") << ",5" << true << 0.5;
    QTest::newRow("no decimals") << "5," << true << 5.0;
    // A separator without digits on either side counts as zero, while a sign without digits is
    // refused below.
    QTest::newRow("separator alone") << "," << true << 0.0;
    QTest::newRow("underflow is zero") << "1e-400" << true << 0.0;

    // From here on the value column is only a filler: textToNumber expects an exception and does
    // not look at it.
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("blanks only") << "   " << false << 0.0;
    QTest::newRow("point under comma locale") << "2.5" << false << 0.0;
    QTest::newRow("grouping with point") << "1.000" << false << 0.0;
    QTest::newRow("grouping with blank") << "1 000" << false << 0.0;
    QTest::newRow("two signs") << "--1" << false << 0.0;
    QTest::newRow("sign alone") << "-" << false << 0.0;
    QTest::newRow("exponent without digits") << "1e" << false << 0.0;
    QTest::newRow("exponent alone") << "e5" << false << 0.0;
    QTest::newRow("two separators") << "1,2,3" << false << 0.0;
    // Only blanks are accepted at the ends; a tab there makes the text invalid.
    QTest::newRow("tab is no blank") << "\t5" << false << 0.0;
    QTest::newRow("letters") << "abc" << false << 0.0;
    QTest::newRow("other digits") << QString::fromUtf8("\u0661") << false << 0.0;
    QTest::newRow("overflow") << "1e400" << false << 0.0;
    QTest::newRow("overflow by digits") << QString(400, QLatin1Char('9')) << false << 0.0;
}

void CalculatorTest::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, isNumber);
    QFETCH(double, value);

    if (isNumber) {
        QCOMPARE(StrToFloat(text), value);
        return;
    }
    try {
        StrToFloat(text);
        // Reached only if the conversion returned normally, which fails the row.
        QFAIL("no conversion error");
    } catch (const AppError &error) {
        // The message quotes the text unchanged, so an entry of three blanks appears with all
        // three between the quotes.
        QCOMPARE(error.message(), notANumber.arg(text));
    }
}

void CalculatorTest::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // 0.125 has an exact binary form, so this is a true tie. Rounding halves to the even digit
    // would give 0,12; 0.375 gives 0,38 under both rules.
    QTest::newRow("exact half goes up") << 0.125 << "0,13";
    QTest::newRow("exact half of a negative goes down") << -0.125 << "-0,13";
    QTest::newRow("another exact half") << 0.375 << "0,38";
    // The nearest double to 1.005 lies slightly below it and the one to 0.005 slightly above, so
    // neither is a tie and they round in different directions.
    QTest::newRow("just below a half") << 1.005 << "1,00";
    QTest::newRow("just above a half") << 0.005 << "0,01";
    QTest::newRow("carry into a new digit") << 99.996 << "100,00";
    QTest::newRow("negative zero") << -0.0 << "0,00";
    // The sign is decided after rounding: -0.004 becomes zero and loses its minus.
    QTest::newRow("negative that rounds to zero") << -0.004 << "0,00";
    QTest::newRow("no grouping") << 123456.789 << "123456,79";
    QTest::newRow("largest fixed-point magnitude") << -1e17 << "-100000000000000000,00";
    // The exponent form is not padded to two decimals, unlike the fixed-point form of -1e17 above.
    QTest::newRow("exponent form from 10^18") << -1e18 << "-1E18";
    QTest::newRow("exponent form with decimals") << -1.25e20 << "-1,25E20";
}

void CalculatorTest::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatFixed2(value, QStringLiteral(",")), text);
}

void CalculatorTest::workedExamples_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("numbers");

    // The expected numbers fit the entry divided by 15, then multiplied by 0,02, 0,2, 0,08 and
    // 0,2. For 1001 that is 66,73, 20,02, 200,20, 80,08 and 200,20.
    QTest::newRow("15") << "15" << QStringList{"1,00", "0,30", "3,00", "1,20", "3,00"};
    QTest::newRow("limit 1001 is calculated") << "1001" << QStringList{"66,73", "20,02", "200,20", "80,08", "200,20"};
    QTest::newRow("0") << "0" << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"};
    QTest::newRow("-15") << "-15" << QStringList{"-1,00", "-0,30", "-3,00", "-1,20", "-3,00"};
    QTest::newRow("-0,01 shows no minus") << "-0,01" << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"};
    // 0,625 * 0,2 is 0,125, a tie that goes up to 0,13, whereas 0,625 * 0,02 is 0,0125 and goes
    // down to 0,01.
    QTest::newRow("0,625 half goes up") << "0,625" << QStringList{"0,04", "0,01", "0,13", "0,05", "0,13"};
    // -997,75 * 0,02 is -19,955 exactly; the extended product stays on the near side of
    // the half where a double product would cross it and show -19,96.
    QTest::newRow("-997,75 product in extended precision")
        << "-997,75" << QStringList{"-66,52", "-19,95", "-199,55", "-79,82", "-199,55"};
}

void CalculatorTest::workedExamples()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, numbers);

    typeText(edit, entry);
    // Proves that the key filter let the whole entry through, so a wrong result below comes from
    // the calculation.
    QCOMPARE(edit->text(), entry);
    QTest::mouseClick(button, Qt::LeftButton);

    const QStringList suffixes{" Liter BacardiCola.", " Liter Schnaps.", " Liter Weizen.", " kg Bratwurst.",
                               " Liter Bier."};
    QStringList expected;
    for (int line = 0; line < 5; ++line)
        expected << numbers[line] + suffixes[line];
    QCOMPARE(results(), expected);
}

void CalculatorTest::amountAboveLimitIsRefused()
{
    edit->setText(QStringLiteral("15"));
    press(QStringLiteral("button"));
    const QStringList before = results();

    for (const QString &how : {QStringLiteral("button"), QStringLiteral("enter")}) {
        // One hundredth above 1001, the largest amount workedExamples_data expects to be
        // calculated.
        edit->setText(QStringLiteral("1001,01"));
        // Created before the press and anew in each round, so a count of one means exactly one box
        // for this press.
        ErrorBoxCatcher catcher;
        press(how);
        QCOMPARE(catcher.boxes.size(), 1);
        QCOMPARE(catcher.boxes[0].text, tooMuch);
        QCOMPARE(catcher.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(results(), before);
        QCOMPARE(edit->text(), QStringLiteral("1001,01"));
    }
}

void CalculatorTest::notANumberShowsConversionError_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("typed");

    QTest::newRow("empty on button") << "" << "button" << false;
    QTest::newRow("empty on enter") << "" << "enter" << false;
    QTest::newRow("point under comma locale") << "2.5" << "button" << true;
    // Typing this would lose the e to the key filter and leave 1400, a valid number above the
    // limit that brings up the other box. Likewise the blank in "1 5" would vanish and leave a
    // valid 15.
    QTest::newRow("too large for a double") << "1e400" << "enter" << false;
    QTest::newRow("pasted blank inside") << "1 5" << "button" << false;
    QTest::newRow("two separators typed") << "1,,5" << "button" << true;
    QTest::newRow("sign after the digits typed") << "15-" << "enter" << true;
}

void CalculatorTest::notANumberShowsConversionError()
{
    QFETCH(QString, entry);
    QFETCH(QString, how);
    QFETCH(bool, typed);

    // Gives the labels known contents, so that a refused entry which changed or emptied them would
    // be noticed.
    edit->setText(QStringLiteral("15"));
    press(QStringLiteral("button"));
    const QStringList before = results();

    edit->clear();
    if (typed) {
        edit->setFocus();
        QTest::keyClicks(edit, entry);
        QCOMPARE(edit->text(), entry);
    } else {
        // Set as if pasted: pasted text does not pass the key filter.
        edit->setText(entry);
    }
    ErrorBoxCatcher catcher;
    press(how);
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(catcher.boxes[0].text, notANumber.arg(entry) + QLatin1Char('.'));
    QCOMPARE(catcher.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(results(), before);
    QCOMPARE(edit->text(), entry);
    QVERIFY(form->isVisible());
}

void CalculatorTest::lettersAndBlanksNeverReachTheField_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");

    QTest::newRow("latin letters") << "aZ" << "";
    QTest::newRow("umlauts and sharp s") << QString::fromUtf8("äöüÄÖÜß") << "";
    QTest::newRow("blank") << " " << "";
    QTest::newRow("accented letters of the code page")
        << QString::fromUtf8("ŠŒŽšœžŸªµºÀÖØöøÿ") << "";
    // The e is dropped although StrToFloat accepts exponents, so such a number can get in only by
    // pasting or setText.
    QTest::newRow("numbers and signs pass") << "+-1,5.e" << "+-1,5.";
    QTest::newRow("other characters pass") << QString::fromUtf8("€!×÷²") << QString::fromUtf8("€!×÷²");
    QTest::newRow("letters between digits") << "1x2 3" << "123";
}

void CalculatorTest::lettersAndBlanksNeverReachTheField()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    typeText(edit, typed);
    QCOMPARE(edit->text(), kept);
}

void CalculatorTest::enterCalculatesLikeTheButton()
{
    typeText(edit, QStringLiteral("15"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCOMPARE(results().first(), QStringLiteral("1,00 Liter BacardiCola."));

    // The field keeps its text after Return, so the 0 is appended to 15 and makes 150, ten times
    // the first result.
    typeText(edit, QStringLiteral("0"));
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(edit->text(), QStringLiteral("150"));
    QCOMPARE(results().first(), QStringLiteral("10,00 Liter BacardiCola."));
}

void CalculatorTest::fieldHasFocusFirstAndStateSurvivesHiding()
{
    // A second window is needed because earlier tests have already used the shared one and may
    // have moved its focus.
    auto fresh = std::make_unique<CalculatorWindow>();
    fresh->showModeless();
    QVERIFY(QTest::qWaitForWindowActive(fresh.get()));
    QCOMPARE(fresh->focusWidget(), fresh->findChild<QLineEdit *>(QStringLiteral("Edit1")));

    edit->setText(QStringLiteral("15"));
    press(QStringLiteral("button"));
    const QStringList shown = results();
    // Closing must only hide the window: the field and labels are read again below through the
    // same pointers.
    form->close();
    QVERIFY(!form->isVisible());
    form->showModeless();
    QCOMPARE(edit->text(), QStringLiteral("15"));
    QCOMPARE(results(), shown);
}

int main(int argc, char *argv[])
{
    // Qt needs the application object before any widget; the windows are made later, while qExec
    // runs the tests.
    Application app(argc, argv);
    CalculatorTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_calculator.moc"
