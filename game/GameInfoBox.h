#pragma once

#include "platform/Form.h"

namespace Ui {
class TAboutBox;
}

// The game's info box: its name and its scoring. It only shows its texts and
// closes with OK, Enter or the close button; Escape does nothing.
class TAboutBox : public Form
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *owner = nullptr);
    ~TAboutBox() override;

protected:
    void createControls() override;
    void fitControlsToText() override;

private:
    Ui::TAboutBox *ui;
};
