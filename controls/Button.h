#pragma once

#include <QPushButton>

// A push button that may carry a modal result: pressing it sets its window's
// result before the button's own click handlers run.
class Button : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(int modalResult READ modalResult WRITE setModalResult)

public:
    explicit Button(QWidget *parent = nullptr);

    int modalResult() const { return result; }
    void setModalResult(int value) { result = value; }

private:
    int result = 0;
};
