#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScopeGuard>
#include <algorithm>

Form::Form(QWidget *owner) : QMainWindow(owner, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Hints show over every window of the program, active or not.
    setAttribute(Qt::WA_AlwaysShowToolTips);
}

void Form::showModeless()
{
    show();
    raise();
    activateWindow();
}

void Form::showModal()
{
    // Built before the window turns modal and shows: a window that cannot be
    // built never comes up, so no display waits for a window that is not there.
    ensureControls();
    if (Application::instance()->terminated())
        return;
    // Qt's modal display with a wait (QDialog::exec) is a dialog's; a main
    // window with its menu (the game's) is held up the same way: modal while
    // shown, its caller waiting in a loop of Qt's that its hiding or the
    // application's end quits.
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    modalLoop = &loop;
    const auto forgetLoop = qScopeGuard([this] {
        modalLoop = nullptr;
        hide();
        setWindowModality(Qt::NonModal);
    });
    showModeless();
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
}

bool Form::runCloseSteps()
{
    if (!formCloseQuery())
        return false;
    CloseAction action = CloseAction::Hide;
    formClose(action);
    return action != CloseAction::None;
}

void Form::applyDesign()
{
    applyPixelFonts(*this);
    dressMenuBar();
    const QStringList size = property("clientSize").toString().split(QLatin1Char(','));
    if (size.size() == 2)
        setClientSize(size[0].toInt(), size[1].toInt());
}

void Form::setClientSize(int width, int height)
{
    // Sized by hand rather than with adjustSize(), which would polish (and load
    // the fonts of) every control of a window that may stay hidden.
    setClientSizeLimits(QSize(width, height), QSize(width, height));
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    resize(width, height + menuHeight);
}

void Form::setClientSizeLimits(QSize minimum, QSize maximum)
{
    client()->setMinimumSize(minimum);
    client()->setMaximumSize(maximum);
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    const auto outer = [menuHeight](QSize size) {
        return QSize(size.width(), std::min(size.height() + menuHeight, QWIDGETSIZE_MAX));
    };
    setMinimumSize(outer(minimum));
    setMaximumSize(outer(maximum));
}

QSize Form::clientSize()
{
    return client()->size();
}

QWidget *Form::client()
{
    ensureControls();
    return centralWidget();
}

void Form::ensureControls()
{
    controls.ensure(*this, [this] {
        createControls();
        fitControlsToText();
    });
}

void Form::setVisible(bool visible)
{
    // The controls exist before the window is laid out, centred and dressed for
    // its first show. A window without them stays hidden: what dresses a window
    // on the screen would build them again, where no error may be raised.
    if (visible && !guard([this] { ensureControls(); }))
        return;
    QMainWindow::setVisible(visible);
    if (!visible && modalLoop)
        modalLoop->quit();
}

void Form::setWindowColour(const QColor &colour)
{
    ownGround = true;
    paintGround(*this, colour, true);
    dressMenuBar();
}

void Form::useButtonFaceColour()
{
    ownGround = false;
    paintGround(*this, QApplication::palette().color(QPalette::Button), false);
}

void Form::dressMenuBar()
{
    // The menu bar's items are written in the button-text colour; on the
    // window's own ground that is the ground's black, not the desktop's.
    if (!ownGround || !menuWidget())
        return;
    QPalette colours;
    colours.setColor(QPalette::ButtonText, Qt::black);
    menuWidget()->setPalette(colours);
}

void Form::centreOnScreen()
{
    ::centreOnScreen(*this);
}

void Form::showEvent(QShowEvent *event)
{
    guard([&] {
        QMainWindow::showEvent(event);
        // Windows that are centred come up in the middle of the screen each time they are shown.
        if (!event->spontaneous() && property("centred").toBool())
            centreOnScreen();
    });
}

void Form::closeEvent(QCloseEvent *event)
{
    guard([&] {
        // Qt never destroys or closes the window itself: the close steps decide.
        event->ignore();
        if (!runCloseSteps())
            return;
        hide();
        if (Application::instance()->mainForm() == this)
            Application::instance()->terminate();
    });
}
