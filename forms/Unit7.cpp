#include "forms/Unit7.h"
#include "ui_Unit7.h"

TForm7::TForm7(QWidget *owner) : Form(owner), ui(new Ui::TForm7)
{
    ui->setupUi(this);
    applyDesign();
}

TForm7::~TForm7()
{
    delete ui;
}
