#pragma once

#include "platform/Form.h"

#include <QDialog>
#include <QPointer>

// Base of the program's dialogs (the farewell dialog, the game's options dialog
// and info box): Qt's dialog, transient for the window that opens it, shown
// with Qt's modal display, default and cancel buttons. Its result is the modal
// result (mrNone .. mrRetry): a result other than mrNone closes it, accept()
// gives mrOk, and reject() (Escape, the window system's close) mrCancel.
//
// Its controls lie on a client area, the child named "client" of its .ui, which
// fills the dialog; as a main window's, they are built at the first show or need.
class Dialog : public QDialog
{
    Q_OBJECT

public:
    explicit Dialog(QWidget *owner = nullptr);

    // Shows the dialog modally and returns its modal result. It is transient
    // for the opener's window while it is shown (for its owner's without an
    // opener), so the desktop keeps it with that window. Should the
    // application be told to terminate meanwhile, the display ends at once with
    // mrCancel and without the close notification. An error in building the
    // controls goes to the caller before the dialog comes up.
    int showModal(QWidget *opener = nullptr);

    int modalResult() const { return result(); }
    // Sets the result; one other than mrNone closes the dialog, passing the
    // close notification, which may change it or keep the dialog open.
    void setModalResult(int value);

    void done(int value) override;
    void reject() override;

    // See Form: the controls are built once, at the first show or need.
    void ensureControls();
    bool hasControls() const { return controls.done(); }
    QWidget *client();
    const QWidget *client() const { return clientArea; }
    QSize clientSize() { return client()->size(); }
    // A fixed client area of this size; the dialog's frame follows it.
    void setClientSize(int width, int height);

    void setVisible(bool visible) override;

    // As Form's: the ground in the window's own colour with black texts, or in
    // the desktop's button-face colour with its text colours.
    void setWindowColour(const QColor &colour);
    void useButtonFaceColour();

protected:
    // Applies the .ui's "pixelFont" on controls and "clientSize" on the dialog,
    // and lays the client area over the whole dialog; called right after the .ui.
    void applyDesign();

    virtual void createControls() {}
    virtual void fitControlsToText() {}
    // The close notification: runs as the dialog is closed with a result, and
    // may change the result or, with CloseAction::None, keep the dialog open.
    virtual void formClose(CloseAction &) {}

    void showEvent(QShowEvent *event) override;

private:
    ControlsBuild controls;
    // Guarded: a failed build takes it with it.
    QPointer<QWidget> clientArea;
    bool notifying = false;
};
