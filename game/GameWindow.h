#pragma once

#include "game/GameDialogs.h"
#include "platform/Connect.h"
#include "platform/Form.h"
#include "rules/SwatGame.h"

#include <QImage>
#include <memory>

class QScreen;
class QTimer;
namespace Ui {
class GameWindow;
}

// The game window "Zoz ize Zoridizuzore". It feeds its TSwatGame the timer's
// ticks, the presses on its bare surface and the menu commands, and carries out
// the drawing requests that come back: the targets are drawn onto the surface
// under the controls, and the scoreboard labels are written.
//
// The hub creates one for every visit, shows it modally and destroys it; the
// window sets the screen cursor to the hammers and leaves it to the hub to put
// the old one back. Its menu shows the options dialog, handed the window's
// game, and the info box, both given at construction.
class GameWindow : public Form
{
    Q_OBJECT

public:
    explicit GameWindow(const GameDialogs &dialogs, QWidget *owner = nullptr);
    ~GameWindow() override;

    // The settings the options dialog reads and writes live here.
    TSwatGame &game() { return *swatGame; }

    // Presses and releases on the bare surface; the event filter runs them.
    void pressOnSurface(Qt::MouseButton button, int x, int y);
    void releaseOnSurface(Qt::MouseButton button, int x, int y);

protected:
    void createControls() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool filterEvent(QObject *watched, QEvent *event);
    void showEvent(QShowEvent *event) override;

private:
    // The clock's tick: the game takes its next step.
    void advanceGame();
    void startGame();
    void stopGame();
    void togglePause();
    void showOptions();
    void showInfo();
    // Timer, menu items and title picture follow the game's state: over,
    // running or paused. Run after every step the game takes.
    void updateControls();
    void carryOut(const TSwatGame::Requests &requests);
    void drawOnSurface(int hole, const QImage *picture);
    // The surface and the bitmaps for a screen of this device pixel ratio: above
    // 1 the bitmaps drawn at twice the pixels and a surface of the screen's pixels.
    void prepareSurface(qreal devicePixelRatio);
    // Registers the hammers drawn for a screen of this device pixel ratio, unless
    // they are the ones registered already.
    void chooseHammers(qreal devicePixelRatio);
    // Run when the window has moved to another screen.
    void followScreen(QScreen *screen);
    void updateScoreboard();
    bool overBareSurface(QPoint clientPosition) const;

    GameDialogs dialogs;
    Ui::GameWindow *ui;
    QTimer *gameClock;
    std::unique_ptr<TSwatGame> swatGame;
    QImage live;
    QImage dead;
    // What has been drawn onto the window surface, in the screen's pixels; the
    // client's painting shows it under the controls, so a drawn target survives
    // a repaint.
    QImage surface;
    // Screen pixels per design pixel on the surface; the bitmaps are held in them.
    qreal surfaceRatio = 1.0;
    // The device pixel ratio the registered hammers were made for; 0 before.
    qreal hammerRatio = 0.0;
    Qt::MouseButtons pressedOnSurface;
    bool leftHeldBySurface = false;
};
