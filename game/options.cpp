/*
 * Sets up the generated widgets first, then applies the design to them.
 */
#include "game/options.h"
#include "ui_options.h"

TOptionsDlg::TOptionsDlg(QWidget *owner) : Form(owner), ui(new Ui::TOptionsDlg)
{
    ui->setupUi(this);
    applyDesign();
}

TOptionsDlg::~TOptionsDlg()
{
    delete ui;
}
