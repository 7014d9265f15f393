#pragma once

#include "platform/Connect.h"
#include "platform/Form.h"

#include <memory>

class MapPrinter;
namespace Ui {
class MapWindow;
}

// The directions map. Its button prints the one-page handout (programme, map and
// directions) on the system's default printer.
class MapWindow : public Form
{
    Q_OBJECT

public:
    explicit MapWindow(QWidget *owner = nullptr);
    ~MapWindow() override;

    // Whether a handout of this window is on its way.
    bool printing() const;

protected:
    void createControls() override;

private:
    void printHandout();

    Ui::MapWindow *ui;
    std::unique_ptr<MapPrinter> printer;
};
