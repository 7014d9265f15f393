#pragma once

#include "platform/Form.h"

namespace Ui {
class SaturdayWindow;
}

// The Saturday poster: one picture, drawn unscaled and clipped to the client area.
class SaturdayWindow : public Form
{
    Q_OBJECT

public:
    explicit SaturdayWindow(QWidget *owner = nullptr);
    ~SaturdayWindow() override;

protected:
    void createControls() override;

private:
    Ui::SaturdayWindow *ui;
};
