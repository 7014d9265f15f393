#pragma once

#include "platform/Form.h"

namespace Ui {
class TForm3;
}

// The Saturday poster: one picture, drawn unscaled and clipped to the client area.
class TForm3 : public Form
{
    Q_OBJECT

public:
    explicit TForm3(QWidget *owner = nullptr);
    ~TForm3() override;

protected:
    void createControls() override;

private:
    Ui::TForm3 *ui;
};
