/*
 * Builds the window from its design; ui has no parent, so the destructor frees it.
 */
#include "forms/Unit8.h"
#include "ui_Unit8.h"

TForm8::TForm8(QWidget *owner) : Form(owner), ui(new Ui::TForm8)
{
    ui->setupUi(this);
    applyDesign();
}

TForm8::~TForm8()
{
    delete ui;
}
