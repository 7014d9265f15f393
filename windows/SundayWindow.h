#pragma once

#include "platform/Form.h"

namespace Ui {
class SundayWindow;
}

// The Sunday poster: one picture, drawn unscaled and clipped to the client area.
class SundayWindow : public Form
{
    Q_OBJECT

public:
    explicit SundayWindow(QWidget *owner = nullptr);
    ~SundayWindow() override;

protected:
    void createControls() override;

private:
    Ui::SundayWindow *ui;
};
