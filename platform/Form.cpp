#include "platform/Form.h"

#include "platform/Application.h"
#include "platform/Fonts.h"
#include "platform/Guard.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPushButton>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScreen>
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

int Form::showModal()
{
    // Built before the window turns modal and shows: a window that cannot be
    // built never comes up, so no display waits for a window that is not there.
    ensureControls();
    setWindowModality(Qt::ApplicationModal);
    result = mrNone;
    showModeless();

    try {
        QEventLoop loop;
        modalLoop = &loop;
        // However the display ends, a close step that fails included, the loop's
        // address goes with the loop: a later close must not quit a loop that is gone.
        const auto forgetLoop = qScopeGuard([this] { modalLoop = nullptr; });
        for (;;) {
            if (Application::instance()->terminated()) {
                // Told to terminate: the display ends at once, without the close notification.
                result = mrCancel;
                break;
            }
            if (result == mrNone)
                loop.exec();
            if (Application::instance()->terminated())
                continue;
            if (result != mrNone && runCloseSteps())
                break;
        }
    } catch (...) {
        // A close step failed: the display ends and the window stays up, but it
        // no longer holds every other window of the program.
        dropModality();
        throw;
    }
    hide();
    setWindowModality(Qt::NonModal);
    return result;
}

void Form::dropModality()
{
    // Qt lets a window out of its list of modal windows only as it hides while
    // still modal; changed while the window is up, the modality would go on
    // blocking every other window. So the window hides, drops it and comes up
    // again where it stood, not centred anew.
    hide();
    setWindowModality(Qt::NonModal);
    const QScopedValueRollback keepPlace(showingInPlace, true);
    showModeless();
}

bool Form::runCloseSteps()
{
    if (!formCloseQuery()) {
        result = mrNone;
        return false;
    }
    CloseAction action = CloseAction::Hide;
    formClose(action);
    if (action == CloseAction::None) {
        result = mrNone;
        return false;
    }
    return true;
}

void Form::applyDesign()
{
    const auto controls = findChildren<QWidget *>();
    for (QWidget *control : controls) {
        const QString fontText = control->property("pixelFont").toString();
        if (fontText.isEmpty())
            continue;
        const QStringList parts = fontText.split(QLatin1Char(','));
        const QFont font = designFont(parts.value(0), parts.value(1).toInt(),
                                      parts.value(2, QStringLiteral("400")).toInt(), parts.value(3) == QLatin1String("1"));
        control->setFont(font);
    }
    dressMenuBar();
    const QStringList size = property("clientSize").toString().split(QLatin1Char(','));
    if (size.size() == 2)
        setClientSize(size[0].toInt(), size[1].toInt());
}

void Form::setModalResult(int value)
{
    result = value;
    if (result != mrNone && modalLoop)
        modalLoop->quit();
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
    if (controls != Controls::None)
        return;
    QList<QPointer<QObject>> before;
    for (QObject *child : children())
        before << child;
    controls = Controls::Building;
    try {
        createControls();
        fitControlsToText();
    } catch (...) {
        // What the failed build made goes (what the window held before stays),
        // and the next call builds anew; the error goes on to the caller.
        removeChildrenSince(before);
        controls = Controls::None;
        throw;
    }
    controls = Controls::Built;
}

void Form::removeChildrenSince(const QList<QPointer<QObject>> &before)
{
    // Watched, not only listed: a child that went during the build may leave its
    // address to one the build made, and one deleted may take another with it.
    QList<QPointer<QObject>> made;
    for (QObject *child : children())
        if (!before.contains(child))
            made << child;
    for (const QPointer<QObject> &child : std::as_const(made))
        delete child.data();
}

void Form::setVisible(bool visible)
{
    // The controls exist before the window is laid out, centred and dressed for
    // its first show. A window without them stays hidden: what dresses a window
    // on the screen would build them again, where no error may be raised.
    if (visible && !guard([this] { ensureControls(); }))
        return;
    QMainWindow::setVisible(visible);
}

void Form::setWindowColour(const QColor &colour)
{
    ownGround = true;
    paintGround(colour);
    dressMenuBar();
}

void Form::useButtonFaceColour()
{
    ownGround = false;
    paintGround(QApplication::palette().color(QPalette::Button));
}

void Form::paintGround(const QColor &colour)
{
    // Only the roles set here are the window's own; the others follow the
    // desktop's palette, also when the desktop changes it.
    QPalette colours;
    colours.setColor(QPalette::Window, colour);
    if (ownGround)
        colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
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
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = frameGeometry().size();
    move(area.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

void Form::showEvent(QShowEvent *event)
{
    guard([&] {
        QMainWindow::showEvent(event);
        // Windows that are centred come up in the middle of the screen each time they are shown.
        if (!event->spontaneous() && !showingInPlace && property("centred").toBool())
            centreOnScreen();
    });
}

void Form::closeEvent(QCloseEvent *event)
{
    guard([&] {
        // Qt never destroys or closes the window itself: the close steps decide.
        event->ignore();
        if (modalLoop) {
            // A close request on a modal window sets the result to cancel; the modal
            // display then runs the close steps, whose notification may change it.
            setModalResult(mrCancel);
            return;
        }
        if (!runCloseSteps())
            return;
        hide();
        if (Application::instance()->mainForm() == this)
            Application::instance()->terminate();
    });
}

void Form::setDefaultButton(QPushButton *button)
{
    defaultButton = button;
}

void Form::setCancelButton(QPushButton *button)
{
    cancelButton = button;
}

void Form::keyPressEvent(QKeyEvent *event)
{
    guard([&] {
        const int key = event->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && defaultButton) {
            auto *focused = qobject_cast<QPushButton *>(focusWidget());
            (focused ? focused : defaultButton.data())->click();
            return;
        }
        if (key == Qt::Key_Escape && cancelButton) {
            cancelButton->click();
            return;
        }
        // A dialog without a cancel button closes on Escape as by its close button.
        if (key == Qt::Key_Escape && property("escapeCloses").toBool()) {
            close();
            return;
        }
        QMainWindow::keyPressEvent(event);
    });
}
