#pragma once

#include "platform/Connect.h"
#include "platform/Form.h"

#include <memory>

class MapPrinter;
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

private:
    void Button1Click(Sender);

    Ui::TForm7 *ui;
    std::unique_ptr<MapPrinter> printer;
};
