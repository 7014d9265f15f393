/*
 * A window the hub shows modelessly, from either of two click handlers.
 */
#pragma once

#include "app/Form.h"

namespace Ui {
class TForm2;
}

class TForm2 : public Form
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *owner = nullptr);
    ~TForm2() override;

private:
    Ui::TForm2 *ui;
};
