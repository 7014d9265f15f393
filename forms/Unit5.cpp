/*
 * Builds the window from its design, setting no flags or colour here.
 */
#include "forms/Unit5.h"
#include "ui_Unit5.h"

TForm5::TForm5(QWidget *owner) : Form(owner), ui(new Ui::TForm5)
{
    ui->setupUi(this);
    applyDesign();
}

TForm5::~TForm5()
{
    delete ui;
}
