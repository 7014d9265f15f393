#include "windows/HubWindow.h"
#include "ui_HubWindow.h"

#include "windows/WindowRegistry.h"
#include "game/GameRegistry.h"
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
#include <memory>

HubWindow::HubWindow(QWidget *owner) : Form(owner), ui(new Ui::HubWindow), Timer1(new QTimer(this))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    connectHandler(ui->Image3, &Picture::clicked, this, &HubWindow::Image3Click);
    connectHandler(ui->Image4, &Picture::clicked, this, &HubWindow::Image4Click);
    connectHandler(ui->Image5, &Picture::clicked, this, &HubWindow::Image5Click);
    connectHandler(ui->Image7, &Picture::clicked, this, &HubWindow::Image7Click);
    connectHandler(ui->Image6, &Picture::clicked, this, &HubWindow::Image6Click);
    connectHandler(ui->Image8, &Picture::clicked, this, &HubWindow::Image8Click);
    connectHandler(ui->Image9, &Picture::clicked, this, &HubWindow::Image9Click);
    connectHandler(ui->Image10, &Picture::clicked, this, &HubWindow::Image10Click);
    connectHandler(ui->Label3, &Label::clicked, this, &HubWindow::Label3Click);
    // The keyboard starts on the first prop in reading order (the tab order of
    // the layout); its mark shows once the keyboard is used.
    ui->Image3->setFocus();
    ui->Label3->setText(QStringLiteral(KIRMES_HOMEPAGE_HOST) + QLatin1Char(' '));
    // Designer files drop texts made of blanks only, so these two are set here.
    ui->Label2->setText(QString(5, QLatin1Char(' ')));
    ui->Label6->setText(QString(37, QLatin1Char(' ')));
    applyDesign();
    // Width fixed; the height may be dragged over seven pixels, as the outer limits allow.
    setClientSizeLimits(QSize(632, 573), QSize(632, 580));
    setWindowColour(Qt::white);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connectHandler(Timer1, &QTimer::timeout, this, &HubWindow::Timer1Timer);
    Timer1->start();
}

HubWindow::~HubWindow()
{
    delete ui;
}

void HubWindow::Image3Click(Sender) { Form2->showModeless(); }
void HubWindow::Image4Click(Sender) { Form2->showModeless(); }
void HubWindow::Image5Click(Sender) { Form3->showModeless(); }
void HubWindow::Image7Click(Sender) { Form4->showModeless(); }
void HubWindow::Image6Click(Sender) { Form5->showModeless(); }
void HubWindow::Image8Click(Sender) { Form7->showModeless(); }
void HubWindow::Image10Click(Sender) { Form8->showModeless(); }

void HubWindow::Image9Click(Sender)
{
    const int noted = Screen::instance().cursor();
    {
        // The game window lives exactly as long as its modal display.
        std::unique_ptr<GameWindow> game(new GameWindow(this));
        SwatForm = game.get();
        game->showModal();
    }
    Screen::instance().setCursor(noted);
}

void HubWindow::Label3Click(Sender)
{
    // Whether a browser could be started is not looked at.
    QDesktopServices::openUrl(QUrl(QStringLiteral(KIRMES_HOMEPAGE_ADDRESS)));
}

void HubWindow::Timer1Timer(Sender)
{
    ui->Label6->setText(CountdownText(currentLocalDateTime(), FairStart));
}

bool HubWindow::formCloseQuery()
{
    return Form6->showModal() == mrRetry;
}
