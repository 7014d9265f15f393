#pragma once

#include "platform/Form.h"

namespace Ui {
class TForm2;
}

// The Friday poster: one picture, drawn unscaled and clipped to the client area.
class TForm2 : public Form
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *owner = nullptr);
    ~TForm2() override;

protected:
    void createControls() override;

private:
    Ui::TForm2 *ui;
};
