#include "windows/CalculatorWindow.h"
#include "ui_CalculatorWindow.h"

#include "controls/Accessible.h"
#include "platform/Guard.h"
#include "platform/ErrorDisplay.h"
#include "windows/DrinkAmounts.h"
#include "windows/InfoWindow.h"

#include <QInputMethodEvent>
#include <QKeyEvent>

CalculatorWindow::CalculatorWindow(QWidget *owner) : Form(owner), ui(new Ui::CalculatorWindow)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowFlags(SystemMenuOnly);
    setWindowColour(Qt::white);
}

void CalculatorWindow::createControls()
{
    ui->setupUi(this);
    connectHandler(ui->Button1, &QAbstractButton::clicked, this, &CalculatorWindow::calculateClicked);
    applyDesign();
    ui->Edit1->installEventFilter(this);
}

CalculatorWindow::~CalculatorWindow()
{
    delete ui;
}

void CalculatorWindow::Edit1KeyPress(char &Key)
{
    if (isAnsiLetter(static_cast<unsigned char>(Key)) || Key == ' ')
        Key = '\0';
    // The carriage return is not discarded: it reaches the field after the calculation.
    if (Key == '\r')
        CheckAndCalculate();
}

void CalculatorWindow::calculateClicked()
{
    CheckAndCalculate();
}

void CalculatorWindow::CheckAndCalculate()
{
    const double amount = StrToFloat(ui->Edit1->text());
    if (amount > AmountLimit) {
        showMessage(QStringLiteral("So viel Geld hast Du doch garnicht???"));
        return;
    }
    ShowAmounts();
}

void CalculatorWindow::ShowAmounts()
{
    const std::array<double, 5> amounts = CalculateAmounts(StrToFloat(ui->Edit1->text()));
    Label *const labels[] = {ui->Label2, ui->Label7, ui->Label8, ui->Label9, ui->Label10};
    QString said = QStringLiteral("Dafür bekommst du auf unserer Kirmes:");
    for (std::size_t line = 0; line < amounts.size(); ++line) {
        labels[line]->setText(formatFixed2(amounts[line]) + QString::fromUtf8(AmountLines[line].suffix));
        said += QLatin1Char(' ') + labels[line]->text();
    }
    // The lines stand beside the pictures, away from the field: a screen
    // reader is told them in the picture's words, and the focus stays where
    // the next amount is typed.
    announce(ui->Edit1, said);
}

bool CalculatorWindow::eventFilter(QObject *watched, QEvent *event)
{
    bool filtered = false;
    // An error in the key rule ends the key there: the field does not get it.
    if (!guard([&] { filtered = filterEvent(watched, event); }))
        return true;
    return filtered;
}

bool CalculatorWindow::filterEvent(QObject *watched, QEvent *event)
{
    if (watched != ui->Edit1)
        return Form::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        const auto *press = static_cast<QKeyEvent *>(event);
        std::optional<unsigned char> character;
        if (press->key() == Qt::Key_Return || press->key() == Qt::Key_Enter)
            character = '\r';
        else if (press->text().size() == 1)
            character = toAnsi(press->text().front());
        // Keys without a character (arrows, function keys) and characters outside
        // the code page are no concern of the filter.
        if (!character)
            return false;
        char key = static_cast<char>(*character);
        Edit1KeyPress(key);
        return key == '\0';
    }

    if (event->type() == QEvent::InputMethod) {
        // Characters composed by an input method are typed characters as well.
        auto *input = static_cast<QInputMethodEvent *>(event);
        const QString typed = input->commitString();
        if (typed.isEmpty())
            return false;
        QString kept;
        for (const QChar typedCharacter : typed) {
            const std::optional<unsigned char> character = toAnsi(typedCharacter);
            if (!character) {
                kept += typedCharacter;
                continue;
            }
            char key = static_cast<char>(*character);
            Edit1KeyPress(key);
            if (key != '\0')
                kept += typedCharacter;
        }
        if (kept != typed)
            input->setCommitString(kept, input->replacementStart(), input->replacementLength());
        return false;
    }
    return false;
}
