#pragma once

#include "platform/Connect.h"
#include "platform/Form.h"

class QTimer;
namespace Ui {
class HubWindow;
}

// The hub: a fixed composition of pictures on white. Its pictures open the other
// windows, its link label the fair's homepage, and its countdown ticks every
// second. Its close request asks the farewell dialog first.
class HubWindow : public Form
{
    Q_OBJECT

public:
    explicit HubWindow(QWidget *owner = nullptr);
    ~HubWindow() override;

protected:
    bool formCloseQuery() override;

private:
    void Image3Click(Sender);
    void Image4Click(Sender);
    void Image5Click(Sender);
    void Image6Click(Sender);
    void Image7Click(Sender);
    void Image8Click(Sender);
    void Image9Click(Sender);
    void Image10Click(Sender);
    void Label3Click(Sender);
    void Timer1Timer(Sender);

    Ui::HubWindow *ui;
    QTimer *Timer1;
};
