#include "forms/Unit2.h"
#include "ui_Unit2.h"

TForm2::TForm2(QWidget *owner) : Form(owner), ui(new Ui::TForm2)
{
    ui->setupUi(this);
    applyDesign();
}

TForm2::~TForm2()
{
    delete ui;
}
