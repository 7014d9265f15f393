/*
 * Declares a form whose layout object lives exactly as long as it does.
 */
#pragma once

#include "app/Form.h"

namespace Ui {
class TOptionsDlg;
}

class TOptionsDlg : public Form
{
    Q_OBJECT

public:
    explicit TOptionsDlg(QWidget *owner = nullptr);
    ~TOptionsDlg() override;

private:
    Ui::TOptionsDlg *ui;
};
