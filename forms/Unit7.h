#pragma once

#include "platform/Form.h"

namespace Ui {
class TForm7;
}

// The directions map. Its button prints the one-page handout (programme, map and
// directions) on the system's default printer.
class TForm7 : public Form
{
    Q_OBJECT

public:
    explicit TForm7(QWidget *owner = nullptr);
    ~TForm7() override;

protected:
    void createControls() override;

public slots:
    void Button1Click();

private:
    Ui::TForm7 *ui;
};
