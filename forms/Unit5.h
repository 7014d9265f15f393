/*
 * A window the hub shows modelessly from Image6Click().
 */
#pragma once

#include "app/Form.h"

namespace Ui {
class TForm5;
}

class TForm5 : public Form
{
    Q_OBJECT

public:
    explicit TForm5(QWidget *owner = nullptr);
    ~TForm5() override;

private:
    Ui::TForm5 *ui;
};
