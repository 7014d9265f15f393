/*
 * Builds the form's widgets from the generated layout before applying the design.
 */
#include "game/Main.h"
#include "ui_Main.h"

TSwatForm::TSwatForm(QWidget *owner) : Form(owner), ui(new Ui::TSwatForm)
{
    ui->setupUi(this);
    applyDesign();
}

TSwatForm::~TSwatForm()
{
    delete ui;
}
