/*
 * Forward-declaring the generated layout class spares includers the generated header.
 */
#pragma once

#include "app/Form.h"

namespace Ui {
class TAboutBox;
}

class TAboutBox : public Form
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget *owner = nullptr);
    ~TAboutBox() override;

private:
    Ui::TAboutBox *ui;
};
