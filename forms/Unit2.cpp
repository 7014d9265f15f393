/*
 * Builds the window's designed controls at construction, then gives it the button face colour.
 */
#include "forms/Unit2.h"
#include "ui_Unit2.h"

#include "forms/InfoWindow.h"

TForm2::TForm2(QWidget *owner) : Form(owner), ui(new Ui::TForm2)
{
    setWindowFlags(SystemMenuOnly);
    ui->setupUi(this);
    applyDesign();
    setWindowColour(buttonFaceColour());
}

TForm2::~TForm2()
{
    delete ui;
}
