/*
 * Prepares the bare window first and fills it from the layout in createControls.
 */
#include "windows/SaturdayWindow.h"
#include "ui_SaturdayWindow.h"

#include "windows/InfoWindow.h"

SaturdayWindow::SaturdayWindow(QWidget *owner) : Form(owner), ui(new Ui::SaturdayWindow)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowFlags(SystemMenuOnly);
    useButtonFaceColour();
}

void SaturdayWindow::createControls()
{
    ui->setupUi(this);
    applyDesign();
}

SaturdayWindow::~SaturdayWindow()
{
    // Allocated in the constructor, so freed here even if createControls never ran.
    delete ui;
}
