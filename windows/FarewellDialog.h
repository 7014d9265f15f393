#pragma once

#include "platform/Connect.h"
#include "platform/Dialog.h"

namespace Ui {
class FarewellDialog;
}

// The farewell dialog, transient for the hub that asks it. Its "Nein" cap jumps
// away from the pointer; every way of closing it gives the result retry, which
// lets the hub close.
class FarewellDialog : public Dialog
{
    Q_OBJECT

public:
    explicit FarewellDialog(QWidget *owner = nullptr);
    ~FarewellDialog() override;

protected:
    void createControls() override;
    void formClose(CloseAction &action) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // "Ja" closes the dialog; "Nein" jumps away from the pointer.
    void sayYes();
    void dodgePointer();

    Ui::FarewellDialog *ui;
};
