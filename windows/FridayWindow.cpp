/*
 * Sets frame and colour at construction, while the picture's layout waits until createControls
 * runs, so an unopened window stays light.
 */
#include "windows/FridayWindow.h"
#include "ui_FridayWindow.h"

#include "windows/InfoWindow.h"

FridayWindow::FridayWindow(QWidget *owner) : Form(owner), ui(new Ui::FridayWindow)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowFlags(SystemMenuOnly);
    useButtonFaceColour();
}

void FridayWindow::createControls()
{
    ui->setupUi(this);
    applyDesign();
}

FridayWindow::~FridayWindow()
{
    delete ui;
}
