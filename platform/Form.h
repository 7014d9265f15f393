#pragma once

#include "platform/WindowParts.h"

#include <QMainWindow>

class QEventLoop;

// Modal results in the usual dialog numbering.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4 };

// What the close notification lets happen to a window that is being closed.
enum class CloseAction { None, Hide };

// Base of the program's main windows: the hub, the information windows and the
// game window (the dialogs are platform/Dialog.h). The client area is the
// central widget, so window coordinates are measured below the menu bar where
// there is one.
//
// Closing passes two steps: formCloseQuery() may refuse the close, then
// formClose() may change the close action. Closing a window only hides it;
// closing the main window ends the program.
class Form : public QMainWindow
{
    Q_OBJECT

public:
    explicit Form(QWidget *owner = nullptr);

    // Visible and in front; a window that is shown already only comes to the front.
    void showModeless();

    // Shows the window with every other window of the program taking no input
    // and returns once it is closed (or the application is told to terminate),
    // events going on meanwhile (timers keep firing); the window is hidden then.
    // An error in building the controls goes to the caller before the window
    // comes up.
    void showModal();
    bool isShownModally() const { return modalLoop != nullptr; }

    // Client area size; the window keeps it fixed unless other limits are set.
    void setClientSize(int width, int height);
    // Limits of the client area, which the window's own limits follow, so the
    // window manager is told them too and no frame can be dragged past them.
    void setClientSizeLimits(QSize minimum, QSize maximum);
    // Both build the controls first, where they do not exist yet.
    QSize clientSize();
    QWidget *client();
    // The client area as it stands, without building anything: none before the
    // controls are built (unless the window made its central widget itself).
    const QWidget *client() const { return centralWidget(); }

    void centreOnScreen();

    // Builds the window's controls unless they exist already. A window builds them
    // at its first show; whatever reaches them before (a test, another window)
    // calls this first. A build that fails raises its error and leaves nothing it
    // made behind, so the window is never half built; the next call builds anew.
    void ensureControls();
    bool hasControls() const { return controls.done(); }

    // A window whose controls cannot be built shows the error and stays hidden.
    void setVisible(bool visible) override;

    // The client area on a ground of the window's own (white): its texts keep the
    // colour they were designed with, black, so that they stand on that ground
    // under any colour scheme of the desktop, dark ones included. The menu bar
    // lies on that ground too; entry fields, buttons, menus and message boxes
    // keep the desktop's colours throughout.
    void setWindowColour(const QColor &colour);
    // The client area in the desktop's button-face colour, with the desktop's
    // text colours.
    void useButtonFaceColour();

protected:
    // Applies what a window's .ui file holds beyond Qt Designer's own properties:
    // "pixelFont" on a control ("family,pixels,weight,italic": heights are pixels
    // of a 96 dpi screen) and "clientSize" on the window ("width,height").
    // Each window calls it right after setting up its .ui.
    void applyDesign();

    // Builds the controls: the window's .ui and what follows it. A window that
    // starts hidden builds them here rather than in its constructor, so that until
    // its first show it has no controls to polish, lay out or load fonts for; its
    // own state (its name, timers, counters) lives outside the controls and is
    // made in the constructor.
    virtual void createControls() {}

    // Sizes the controls that are measured by their fonts. It runs once, right
    // after the controls are built.
    virtual void fitControlsToText() {}

    virtual bool formCloseQuery() { return true; }
    virtual void formClose(CloseAction &) {}

    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool runCloseSteps();
    void dressMenuBar();

    bool ownGround = false;
    ControlsBuild controls;
    QEventLoop *modalLoop = nullptr;
};
