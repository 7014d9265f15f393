#pragma once

#include "platform/Form.h"

class QTimer;
namespace Ui {
class TForm1;
}

// The hub: a fixed composition of pictures on white. Its pictures open the other
// windows, its link label the fair's homepage, and its countdown ticks every
// second. Its close request asks the farewell dialog first.
class TForm1 : public Form
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *owner = nullptr);
    ~TForm1() override;

public slots:
    void Image3Click();
    void Image4Click();
    void Image5Click();
    void Image6Click();
    void Image7Click();
    void Image8Click();
    void Image9Click();
    void Image10Click();
    void Label3Click();
    void Timer1Timer();

protected:
    bool formCloseQuery() override;

private:
    Ui::TForm1 *ui;
    QTimer *Timer1;
};
