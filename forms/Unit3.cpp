#include "forms/Unit3.h"
#include "ui_Unit3.h"

TForm3::TForm3(QWidget *owner) : Form(owner), ui(new Ui::TForm3)
{
    ui->setupUi(this);
    applyDesign();
}

TForm3::~TForm3()
{
    delete ui;
}
