#include "windows/SaturdayWindow.h"
#include "ui_SaturdayWindow.h"

#include "windows/InfoWindow.h"

TForm3::TForm3(QWidget *owner) : Form(owner), ui(new Ui::TForm3)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowFlags(SystemMenuOnly);
    setWindowColour(buttonFaceColour());
}

void TForm3::createControls()
{
    ui->setupUi(this);
    applyDesign();
}

TForm3::~TForm3()
{
    delete ui;
}
