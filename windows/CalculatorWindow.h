#pragma once

#include "platform/Connect.h"
#include "platform/Form.h"

namespace Ui {
class CalculatorWindow;
}

// The drinks calculator: turns the euros typed into Edit1 into litres of drinks
// and kilograms of bratwurst. Letters and blanks never reach the field; Enter
// calculates like the button.
class CalculatorWindow : public Form
{
    Q_OBJECT

public:
    explicit CalculatorWindow(QWidget *owner = nullptr);
    ~CalculatorWindow() override;

    // Key is one Windows-1252 character; setting it to 0 discards the key.
    void Edit1KeyPress(char &Key);
    // Refuses amounts above AmountLimit with a message, otherwise shows the amounts.
    void CheckAndCalculate();
    void ShowAmounts();

protected:
    void createControls() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool filterEvent(QObject *watched, QEvent *event);

private:
    void calculateClicked();

    Ui::CalculatorWindow *ui;
};
