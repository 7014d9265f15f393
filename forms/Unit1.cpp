#include "forms/Unit1.h"
#include "ui_Unit1.h"

#include "platform/Registry.h"
#include "platform/Screen.h"
#include "platform/Guard.h"
#include "forms/Countdown.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "forms/Unit6.h"
#include "forms/Unit7.h"
#include "forms/Unit8.h"
#include "game/Main.h"

#include <QDesktopServices>
#include <QTimer>
#include <QUrl>
#include <memory>

TForm1::TForm1(QWidget *owner) : Form(owner), ui(new Ui::TForm1), Timer1(new QTimer(this))
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    ui->setupUi(this);
    ui->Label3->setText(QStringLiteral(KIRMES_HOMEPAGE_HOST) + QLatin1Char(' '));
    // Designer files drop texts made of blanks only, so these two are set here.
    ui->Label2->setText(QString(5, QLatin1Char(' ')));
    ui->Label6->setText(QString(37, QLatin1Char(' ')));
    applyDesign();
    // Width fixed; the height may be dragged over seven pixels, as the outer limits allow.
    setClientSizeLimits(QSize(632, 573), QSize(632, 580));
    setWindowColour(Qt::white);

    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TForm1::Timer1Timer);
    Timer1->start();
}

TForm1::~TForm1()
{
    delete ui;
}

void TForm1::Image3Click() { guard([] { Form2->showModeless(); }); }
void TForm1::Image4Click() { guard([] { Form2->showModeless(); }); }
void TForm1::Image5Click() { guard([] { Form3->showModeless(); }); }
void TForm1::Image7Click() { guard([] { Form4->showModeless(); }); }
void TForm1::Image6Click() { guard([] { Form5->showModeless(); }); }
void TForm1::Image8Click() { guard([] { Form7->showModeless(); }); }
void TForm1::Image10Click() { guard([] { Form8->showModeless(); }); }

void TForm1::Image9Click()
{
    guard([&] {
        const int noted = Screen::instance().cursor();
        {
            // The game window lives exactly as long as its modal display.
            std::unique_ptr<TSwatForm> game(new TSwatForm(this));
            SwatForm = game.get();
            game->showModal();
        }
        Screen::instance().setCursor(noted);
    });
}

void TForm1::Label3Click()
{
    guard([&] {
        // Whether a browser could be started is not looked at.
        QDesktopServices::openUrl(QUrl(QStringLiteral(KIRMES_HOMEPAGE_ADDRESS)));
    });
}

void TForm1::Timer1Timer()
{
    guard([&] {
        ui->Label6->setText(CountdownText(currentLocalDateTime(), FairStart));
    });
}

bool TForm1::formCloseQuery()
{
    return Form6->showModal() == mrRetry;
}
