#include "game/GameOptionsDialog.h"
#include "ui_GameOptionsDialog.h"

#include "assets/AssetCatalogue.h"
#include "platform/Guard.h"
#include "game/IntegerText.h"
#include "rules/SwatGame.h"

#include <QScopeGuard>

#include <QShowEvent>

GameOptionsDialog::GameOptionsDialog(QWidget *owner) : Dialog(owner), ui(new Ui::GameOptionsDialog)
{
    // A dialog frame: fixed size, close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("OptionsDlg"));
    useButtonFaceColour();
    setWindowIcon(AssetCatalogue::windowIcon(QStringLiteral("OptionsDlg.Icon")));
}

void GameOptionsDialog::createControls()
{
    ui->setupUi(this);
    connectHandler(ui->OKBtn, &QAbstractButton::clicked, this, &GameOptionsDialog::storeSettings);
    applyDesign();
    // The controls take their ranges and first text from the rules. SpeedSet
    // runs from slow, the longest lifetime, at position 0 to fast at its end.
    ui->SpeedSet->setRange(0, TSwatGame::TargetLifetimeMax - TSwatGame::TargetLifetimeMin);
    ui->PopulationSet->setRange(TSwatGame::SpawnRangeMin, TSwatGame::SpawnRangeMax);
    ui->GameTimeSet->setText(QString::number(TSwatGame::GameTimeDefault));
    // Enter presses OK unless another button has the focus; Escape closes
    // with cancel, as the Cancel button does.
    ui->OKBtn->setDefault(true);
}

GameOptionsDialog::~GameOptionsDialog()
{
    delete ui;
}

void GameOptionsDialog::fitControlsToText()
{
    for (QLabel *label : {ui->Slow, ui->Fast, ui->Label1, ui->Label2, ui->Speed, ui->Population, ui->Time})
        label->adjustSize();
}

void GameOptionsDialog::showEvent(QShowEvent *event)
{
    guard([&] {
        Dialog::showEvent(event);
        if (!event->spontaneous())
            showSettings();
    });
}

int GameOptionsDialog::showFor(TSwatGame &game, QWidget *opener)
{
    edited = &game;
    const auto forget = qScopeGuard([this] { edited = nullptr; });
    return showModal(opener);
}

void GameOptionsDialog::showSettings()
{
    if (!edited)
        return;
    const TSwatGame &game = *edited;
    ui->SpeedSet->setValue(TSwatGame::TargetLifetimeMax - game.TargetLifetime());
    ui->PopulationSet->setValue(game.SpawnRange());
    ui->GameTimeSet->setText(QString::number(game.GameTime()));
    // Each showing starts on the first control of the tab order, OK, so that
    // Enter presses it.
    ui->OKBtn->setFocus(Qt::OtherFocusReason);
    // A screen reader reads the labels of a dialog that opens, but not the
    // values of its controls: the three settings are told with their values.
    QStringList settings;
    for (const auto &[label, value] : {std::pair<QLabel *, int>{ui->Speed, ui->SpeedSet->value()},
                                       {ui->Population, ui->PopulationSet->value()},
                                       {ui->Time, game.GameTime()}})
        settings << label->text().remove(QLatin1Char('&')) + QStringLiteral(": ") + QString::number(value);
    setAccessibleDescription(settings.join(QStringLiteral(", ")));
}

void GameOptionsDialog::storeSettings()
{
    if (!edited)
        return;
    TSwatGame &game = *edited;
    game.setTargetLifetime(TSwatGame::TargetLifetimeMax - ui->SpeedSet->value());
    game.setSpawnRange(ui->PopulationSet->value());
    // A text that is no integer ends the handler here: the game time keeps its
    // old value, and the dialog still closes with OK.
    int ticks = StrToInt(ui->GameTimeSet->text());
    if (ticks < TSwatGame::GameTimeMin)
        ticks = TSwatGame::GameTimeDefault;
    if (ticks > TSwatGame::GameTimeMax)
        ticks = TSwatGame::GameTimeMax;
    game.setGameTime(ticks);
}
