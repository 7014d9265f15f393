#pragma once

#include "platform/Connect.h"
#include "platform/Form.h"

namespace Ui {
class GameOptionsDialog;
}

// The game's options: how long a target stays up, how often targets come and
// how long a game lasts. Shown by the open game window, whose settings it reads
// on every showing and stores on OK; the game window reaches it through the
// registry, and it reaches the game window the same way (SwatForm).
class GameOptionsDialog : public Form
{
    Q_OBJECT

public:
    explicit GameOptionsDialog(QWidget *owner = nullptr);
    ~GameOptionsDialog() override;

protected:
    void showEvent(QShowEvent *event) override;
    void createControls() override;
    void fitControlsToText() override;

private:
    void FormShow();
    void OKBtnClick(Sender);

    Ui::GameOptionsDialog *ui;
};
