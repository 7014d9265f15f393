#pragma once

#include "platform/Form.h"

namespace Ui {
class TForm6;
}

// The farewell dialog. Its "Nein" cap jumps away from the pointer; every way of
// closing it gives the result retry, which lets the hub close.
class TForm6 : public Form
{
    Q_OBJECT

public:
    explicit TForm6(QWidget *owner = nullptr);
    ~TForm6() override;

public slots:
    void Image1Click();
    void Image2MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void createControls() override;
    void formClose(CloseAction &action) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Ui::TForm6 *ui;
};
