#include "windows/HubWindow.h"
#include "ui_HubWindow.h"

#include "windows/HubDestinations.h"
#include "platform/Screen.h"
#include "windows/Countdown.h"
#include "windows/FridayWindow.h"
#include "windows/SaturdayWindow.h"
#include "windows/SundayWindow.h"
#include "windows/CalculatorWindow.h"
#include "windows/FarewellDialog.h"
#include "windows/MapWindow.h"
#include "windows/GalleryWindow.h"
#include "game/GameWindow.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>

HubWindow::HubWindow(const HubDestinations &windows, QWidget *owner)
    : Form(owner), windows(windows), ui(new Ui::HubWindow), countdownClock(new QTimer(this))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    fridayMat = ui->Image3;
    secondFridayMat = ui->Image4;
    saturdayMat = ui->Image5;
    sundayMat = ui->Image7;
    beerBottle = ui->Image6;
    pocketComputer = ui->Image8;
    gameConsole = ui->Image9;
    camera = ui->Image10;
    homepageLink = ui->Label3;
    countdown = ui->Label6;
    connectHandler(fridayMat, &Picture::clicked, this, &HubWindow::openFriday);
    connectHandler(secondFridayMat, &Picture::clicked, this, &HubWindow::openFriday);
    connectHandler(saturdayMat, &Picture::clicked, this, &HubWindow::openSaturday);
    connectHandler(sundayMat, &Picture::clicked, this, &HubWindow::openSunday);
    connectHandler(beerBottle, &Picture::clicked, this, &HubWindow::openCalculator);
    connectHandler(pocketComputer, &Picture::clicked, this, &HubWindow::openMap);
    connectHandler(gameConsole, &Picture::clicked, this, &HubWindow::startGame);
    connectHandler(camera, &Picture::clicked, this, &HubWindow::openGallery);
    connectHandler(homepageLink, &Label::clicked, this, &HubWindow::openHomepage);
    // The keyboard starts on the first prop in reading order (the tab order of
    // the layout, which has the homepage link after the props); its mark shows
    // once the keyboard is used.
    fridayMat->setFocus();
    homepageLink->setText(QStringLiteral(KIRMES_HOMEPAGE_HOST) + QLatin1Char(' '));
    homepageLink->setAccessibleDescription(QStringLiteral("Öffnet die Homepage der Kirmes im Webbrowser: ")
                                           + QStringLiteral(KIRMES_HOMEPAGE_ADDRESS));
    // Designer files drop texts made of blanks only, so these two are set here.
    ui->Label2->setText(QString(5, QLatin1Char(' ')));
    countdown->setText(QString(37, QLatin1Char(' ')));
    // The design's size (the .ui's clientSize) is the smallest; the height may
    // be dragged over seven pixels more, as the outer limits allow.
    applyDesign();
    const QSize designed = client()->minimumSize();
    setClientSizeLimits(designed, designed + QSize(0, 7));
    setWindowColour(Qt::white);

    countdownClock->setObjectName(QStringLiteral("Timer1"));
    countdownClock->setInterval(1000);
    connectHandler(countdownClock, &QTimer::timeout, this, &HubWindow::showCountdown);
    countdownClock->start();
}

HubWindow::~HubWindow()
{
    delete ui;
}

void HubWindow::openFriday() { windows.friday().showModeless(); }
void HubWindow::openSaturday() { windows.saturday().showModeless(); }
void HubWindow::openSunday() { windows.sunday().showModeless(); }
void HubWindow::openCalculator() { windows.calculator().showModeless(); }
void HubWindow::openMap() { windows.map().showModeless(); }
void HubWindow::openGallery() { windows.gallery().showModeless(); }

void HubWindow::startGame()
{
    const int noted = Screen::instance().cursor();
    {
        GameWindow game(windows.gameDialogs(), this);
        game.showModal();
    }
    Screen::instance().setCursor(noted);
}

void HubWindow::openHomepage()
{
    // Whether a browser could be started is not looked at.
    QDesktopServices::openUrl(QUrl(QStringLiteral(KIRMES_HOMEPAGE_ADDRESS)));
}

void HubWindow::showCountdown()
{
    countdown->setText(CountdownText(currentLocalDateTime(), FairStart));
}

bool HubWindow::formCloseQuery()
{
    return windows.farewell().showModal(this) == mrRetry;
}
