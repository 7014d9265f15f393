/*
 * A window the hub shows modelessly from Image10Click().
 */
#pragma once

#include "app/Form.h"

namespace Ui {
class TForm8;
}

class TForm8 : public Form
{
    Q_OBJECT

public:
    explicit TForm8(QWidget *owner = nullptr);
    ~TForm8() override;

private:
    Ui::TForm8 *ui;
};
