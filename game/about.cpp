/*
 * Creates the layout object with the form and deletes it in the destructor.
 */
#include "game/about.h"
#include "ui_about.h"

TAboutBox::TAboutBox(QWidget *owner) : Form(owner), ui(new Ui::TAboutBox)
{
    ui->setupUi(this);
    applyDesign();
}

TAboutBox::~TAboutBox()
{
    delete ui;
}
