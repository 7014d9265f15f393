#include "windows/SundayWindow.h"
#include "ui_SundayWindow.h"

#include "assets/AssetCatalogue.h"
#include "windows/InfoWindow.h"

TForm4::TForm4(QWidget *owner) : Form(owner), ui(new Ui::TForm4)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowFlags(SystemMenuOnly);
    setWindowColour(buttonFaceColour());
    setWindowIcon(AssetCatalogue::windowIcon(QStringLiteral("Form4.Icon")));
}

void TForm4::createControls()
{
    ui->setupUi(this);
    applyDesign();
}

TForm4::~TForm4()
{
    delete ui;
}
