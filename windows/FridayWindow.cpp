#include "windows/FridayWindow.h"
#include "ui_FridayWindow.h"

#include "windows/InfoWindow.h"

TForm2::TForm2(QWidget *owner) : Form(owner), ui(new Ui::TForm2)
{
    setObjectName(QStringLiteral("TForm2"));
    setWindowFlags(SystemMenuOnly);
    setWindowColour(buttonFaceColour());
}

void TForm2::createControls()
{
    ui->setupUi(this);
    applyDesign();
}

TForm2::~TForm2()
{
    delete ui;
}
