#pragma once

#include "app/Form.h"

namespace Ui {
class TForm7;
}

class TForm7 : public Form
{
    Q_OBJECT

public:
    explicit TForm7(QWidget *owner = nullptr);
    ~TForm7() override;

private:
    Ui::TForm7 *ui;
};
