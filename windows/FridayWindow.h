#pragma once

#include "platform/Form.h"

namespace Ui {
class FridayWindow;
}

// The Friday poster: one picture, drawn unscaled and clipped to the client area.
class FridayWindow : public Form
{
    Q_OBJECT

public:
    explicit FridayWindow(QWidget *owner = nullptr);
    ~FridayWindow() override;

protected:
    void createControls() override;

private:
    Ui::FridayWindow *ui;
};
