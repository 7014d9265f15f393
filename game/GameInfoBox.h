#pragma once

#include "platform/Dialog.h"

namespace Ui {
class GameInfoBox;
}

// The game's info box: its name and its scoring. It only shows its texts and
// closes with OK, Enter, Escape or the close button.
class GameInfoBox : public Dialog
{
    Q_OBJECT

public:
    explicit GameInfoBox(QWidget *owner = nullptr);
    ~GameInfoBox() override;

protected:
    void createControls() override;
    void fitControlsToText() override;

private:
    Ui::GameInfoBox *ui;
};
