/*
 * Creates its controls in the constructor, unlike TForm7, which leaves them to createControls().
 */
#include "forms/Unit3.h"
#include "ui_Unit3.h"

#include "forms/InfoWindow.h"

TForm3::TForm3(QWidget *owner) : Form(owner), ui(new Ui::TForm3)
{
    setWindowFlags(SystemMenuOnly);
    ui->setupUi(this);
    applyDesign();
    setWindowColour(buttonFaceColour());
}

TForm3::~TForm3()
{
    delete ui;
}
