#include "game/GameInfoBox.h"
#include "ui_GameInfoBox.h"

#include <algorithm>

GameInfoBox::GameInfoBox(QWidget *owner) : Dialog(owner), ui(new Ui::GameInfoBox)
{
    // A dialog frame: fixed size, close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("AboutBox"));
    setWindowColour(Qt::white);
}

void GameInfoBox::createControls()
{
    ui->setupUi(this);
    applyDesign();
    for (QLabel *label : {ui->ProductName, ui->Hits, ui->Escape, ui->Miss})
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ui->OKButton->setDefault(true);
}

void GameInfoBox::fitControlsToText()
{
    // Each line is sized to its text and stays centred where the design centred it.
    for (QLabel *label : {ui->ProductName, ui->Hits, ui->Escape, ui->Miss}) {
        const QRect designed = label->geometry();
        const int width = label->fontMetrics().horizontalAdvance(label->text());
        const int height = std::max(designed.height(), label->fontMetrics().height());
        label->setGeometry(designed.x() + (designed.width() - width) / 2, designed.y(), width, height);
    }
}

GameInfoBox::~GameInfoBox()
{
    delete ui;
}
