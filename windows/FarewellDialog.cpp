#include "windows/FarewellDialog.h"
#include "ui_FarewellDialog.h"

#include "platform/Random.h"
#include "platform/Guard.h"

#include <QKeyEvent>

FarewellDialog::FarewellDialog(QWidget *owner) : Dialog(owner), ui(new Ui::FarewellDialog)
{
    setObjectName(QStringLiteral("Form6"));
    // A title bar without system menu, minimize or maximize. The close function
    // stays, so the window system's close (Alt+F4) reaches the dialog and counts
    // as Ja: a title bar asked for with no button at all would make Qt withdraw
    // it in the Motif hints, and a window manager that honours them (metacity)
    // would then ignore Alt+F4. Where a window manager offers closing only with a
    // close button, it draws one.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowColour(Qt::white);
    setFocusPolicy(Qt::NoFocus);
}

void FarewellDialog::createControls()
{
    ui->setupUi(this);
    connectHandler(ui->Image1, &Picture::clicked, this, &FarewellDialog::sayYes);
    connectHandler(ui->Image2, &Picture::mouseMoved, this, &FarewellDialog::dodgePointer);
    applyDesign();
    resize(460, 299);
}

FarewellDialog::~FarewellDialog()
{
    delete ui;
}

void FarewellDialog::sayYes()
{
    close();
}

void FarewellDialog::dodgePointer()
{
    QWidget *nein = ui->Image2;
    const QRect area = ui->Panel1->geometry();
    const int r1 = Random::draw(area.height() - nein->height());
    const int r2 = Random::draw(area.width() - nein->width());
    // Both moves land before the next repaint, so the cap is seen to jump once.
    nein->move(nein->x(), area.top() + r1);
    nein->move(area.left() + r2, nein->y());
}

void FarewellDialog::formClose(CloseAction &)
{
    // The close notification, not Qt's close: whatever closes the dialog (Ja,
    // the window system's close, a result set from outside), it ends with retry.
    setModalResult(mrRetry);
}

void FarewellDialog::keyPressEvent(QKeyEvent *event)
{
    guard([&] {
        // No default or cancel button: Enter and Escape do nothing here (Qt's
        // dialog would take Escape as a close); the focused "Ja" answers Return
        // and Space on its own.
        event->accept();
    });
}
