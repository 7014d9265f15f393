#pragma once

#include "platform/Connect.h"
#include "platform/Dialog.h"

class TSwatGame;

namespace Ui {
class GameOptionsDialog;
}

// The game's options: how long a target stays up, how often targets come and
// how long a game lasts. Shown by the open game window for its game, whose
// settings it reads on every showing and stores on OK.
class GameOptionsDialog : public Dialog
{
    Q_OBJECT

public:
    explicit GameOptionsDialog(QWidget *owner = nullptr);
    ~GameOptionsDialog() override;

    // Shows the dialog modally for game, which must outlive the display,
    // transient for opener (the game's window), and returns the modal result.
    // Shown otherwise, it reads and stores nothing.
    int showFor(TSwatGame &game, QWidget *opener = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
    void createControls() override;
    void fitControlsToText() override;

private:
    // Fills the controls from the game shown for.
    void showSettings();
    void storeSettings();

    Ui::GameOptionsDialog *ui;
    // The game whose settings are shown, while showFor() lasts.
    TSwatGame *edited = nullptr;
};
