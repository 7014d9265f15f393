#include "platform/Dialog.h"

#include "platform/Application.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QScopeGuard>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

Dialog::Dialog(QWidget *owner) : QDialog(owner)
{
    // Hints show over every window of the program, active or not.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

int Dialog::showModal(QWidget *opener)
{
    ensureControls();
    if (Application::instance()->terminated())
        return mrCancel;
    // Transient for the opener while shown, without becoming its child: a dialog
    // the program keeps is not the opener's (the game window's) to destroy.
    QWindow *const transientParent = opener && opener->window()->windowHandle()
        ? opener->window()->windowHandle()
        : parentWidget() ? parentWidget()->window()->windowHandle() : nullptr;
    create();
    windowHandle()->setTransientParent(transientParent);
    const auto forgetOpener = qScopeGuard([this] { windowHandle()->setTransientParent(nullptr); });
    const int answer = exec();
    if (isVisible()) {
        // Told to terminate, the application ended the display: no result was set
        // and no close notification runs.
        hide();
        setResult(mrCancel);
        return mrCancel;
    }
    return answer;
}

void Dialog::setModalResult(int value)
{
    // Set by the close notification, the result only changes: the close is under way.
    if (value == mrNone || !isVisible() || notifying)
        setResult(value);
    else
        done(value);
}

void Dialog::done(int value)
{
    // The close notification is the program's own step between the result and
    // the close: it may change the result or keep the dialog open. Should it
    // fail, its error is shown and the dialog closes all the same.
    setResult(value);
    CloseAction action = CloseAction::Hide;
    notifying = true;
    const bool notified = guard([&] { formClose(action); });
    notifying = false;
    if (notified && action == CloseAction::None) {
        setResult(mrNone);
        return;
    }
    QDialog::done(result());
}

void Dialog::reject()
{
    done(mrCancel);
}

void Dialog::ensureControls()
{
    controls.ensure(*this, [this] {
        createControls();
        fitControlsToText();
    });
}

QWidget *Dialog::client()
{
    ensureControls();
    return clientArea;
}

void Dialog::applyDesign()
{
    applyPixelFonts(*this);
    clientArea = findChild<QWidget *>(QStringLiteral("client"), Qt::FindDirectChildrenOnly);
    if (!clientArea)
        clientArea = new QWidget(this);
    auto *area = new QVBoxLayout(this);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(clientArea);
    const QStringList size = property("clientSize").toString().split(QLatin1Char(','));
    if (size.size() == 2)
        setClientSize(size[0].toInt(), size[1].toInt());
}

void Dialog::setClientSize(int width, int height)
{
    client()->setFixedSize(width, height);
    setFixedSize(width, height);
}

void Dialog::setVisible(bool visible)
{
    // As a main window: built before it shows, and hidden if it cannot be built.
    if (visible && !guard([this] { ensureControls(); }))
        return;
    QDialog::setVisible(visible);
}

void Dialog::setWindowColour(const QColor &colour)
{
    paintGround(*this, colour, true);
}

void Dialog::useButtonFaceColour()
{
    paintGround(*this, QApplication::palette().color(QPalette::Button), false);
}

void Dialog::showEvent(QShowEvent *event)
{
    guard([&] {
        QDialog::showEvent(event);
        // Centred on the screen each time it is shown, not on its opener.
        if (!event->spontaneous() && property("centred").toBool())
            centreOnScreen(*this);
    });
}
