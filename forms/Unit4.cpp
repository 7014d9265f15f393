/*
 * Builds its controls at construction, colours the window like a button face and takes its icon
 * from the asset catalogue.
 */
#include "forms/Unit4.h"
#include "ui_Unit4.h"

#include "assets/AssetCatalogue.h"
#include "forms/InfoWindow.h"

TForm4::TForm4(QWidget *owner) : Form(owner), ui(new Ui::TForm4)
{
    setWindowFlags(SystemMenuOnly);
    ui->setupUi(this);
    applyDesign();
    setWindowColour(buttonFaceColour());
    setWindowIcon(AssetCatalogue::windowIcon(QStringLiteral("Form4.Icon")));
}

TForm4::~TForm4()
{
    delete ui;
}
