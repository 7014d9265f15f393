/*
 * Gives the window its frame, colour and icon at construction; createControls adds the layout's
 * contents.
 */
#include "windows/SundayWindow.h"
#include "ui_SundayWindow.h"

#include "assets/AssetCatalogue.h"
#include "windows/InfoWindow.h"

SundayWindow::SundayWindow(QWidget *owner) : Form(owner), ui(new Ui::SundayWindow)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowFlags(SystemMenuOnly);
    useButtonFaceColour();
    // Set here, the icon does not depend on the controls having been built.
    setWindowIcon(AssetCatalogue::windowIcon(QStringLiteral("Form4.Icon")));
}

void SundayWindow::createControls()
{
    ui->setupUi(this);
    applyDesign();
}

SundayWindow::~SundayWindow()
{
    delete ui;
}
