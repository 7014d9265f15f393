/*
 * Declares a form that owns its generated layout through a raw pointer.
 */
#pragma once

#include "app/Form.h"

namespace Ui {
class TSwatForm;
}

class TSwatForm : public Form
{
    Q_OBJECT

public:
    explicit TSwatForm(QWidget *owner = nullptr);
    ~TSwatForm() override;

private:
    Ui::TSwatForm *ui;
};
