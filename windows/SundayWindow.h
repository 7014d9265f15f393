#pragma once

#include "platform/Form.h"

namespace Ui {
class TForm4;
}

// The Sunday poster: one picture, drawn unscaled and clipped to the client area.
class TForm4 : public Form
{
    Q_OBJECT

public:
    explicit TForm4(QWidget *owner = nullptr);
    ~TForm4() override;

protected:
    void createControls() override;

private:
    Ui::TForm4 *ui;
};
