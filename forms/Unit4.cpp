#include "forms/Unit4.h"
#include "ui_Unit4.h"

TForm4::TForm4(QWidget *owner) : Form(owner), ui(new Ui::TForm4)
{
    ui->setupUi(this);
    applyDesign();
}

TForm4::~TForm4()
{
    delete ui;
}
