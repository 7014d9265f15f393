#pragma once

#include "platform/Connect.h"
#include "platform/Form.h"

class HubDestinations;
class Label;
class Picture;
class QTimer;
namespace Ui {
class HubWindow;
}

// The hub: a fixed composition of pictures on white. Its props open the other
// windows, its link label the fair's homepage, and its countdown ticks every
// second. Its close request asks the farewell dialog first.
class HubWindow : public Form
{
    Q_OBJECT

public:
    // The windows it opens are reached through windows, which must outlive the hub.
    explicit HubWindow(const HubDestinations &windows, QWidget *owner = nullptr);
    ~HubWindow() override;

protected:
    bool formCloseQuery() override;

private:
    void openFriday();
    void openSaturday();
    void openSunday();
    void openCalculator();
    void openMap();
    void openGallery();
    // The game window lives exactly as long as its modal display.
    void startGame();
    void openHomepage();
    void showCountdown();

    const HubDestinations &windows;
    Ui::HubWindow *ui;
    // The props, by what they show; their object names are the layout's.
    Picture *fridayMat;
    Picture *secondFridayMat;
    Picture *saturdayMat;
    Picture *sundayMat;
    Picture *beerBottle;
    Picture *pocketComputer;
    Picture *gameConsole;
    Picture *camera;
    Label *homepageLink;
    Label *countdown;
    QTimer *countdownClock;
};
