#include "game/GameWindow.h"
#include "ui_GameWindow.h"

#include "platform/Guard.h"
#include "platform/Application.h"
#include "platform/Random.h"
#include "platform/Screen.h"
#include "assets/AssetCatalogue.h"
#include "game/GameInfoBox.h"
#include "game/GameOptionsDialog.h"
#include "controls/Picture.h"

#include <QMouseEvent>
#include <QScreen>
#include <QPainter>
#include <QTimer>
#include <QWindow>

namespace {
constexpr TSwatGame::Size targetSize{70, 70};
}

GameWindow::GameWindow(const GameDialogs &dialogs, QWidget *owner)
    : Form(owner), dialogs(dialogs), ui(new Ui::GameWindow), gameClock(new QTimer(this)),
      swatGame(std::make_unique<TSwatGame>(&Random::draw, targetSize))
{
    // Sizeable, with the system menu and close button but no minimize or maximize
    // box. Of the dialog type, as Qt makes only a dialog's window transient for
    // its owner: the desktop keeps it with the hub, which shows it modally.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setWindowIcon(AssetCatalogue::windowIcon(QStringLiteral("SwatForm.Icon")));

    gameClock->setObjectName(QStringLiteral("Timer1"));
    gameClock->setInterval(100);
    gameClock->setTimerType(Qt::PreciseTimer);
    connectHandler(gameClock, &QTimer::timeout, this, &GameWindow::advanceGame);
    // The pause toggle follows the program being minimized and restored for as
    // long as this window lives.
    connectHandler(Application::instance(), &Application::minimized, this, &GameWindow::togglePause);
    connectHandler(Application::instance(), &Application::restored, this, &GameWindow::togglePause);

    // Unlike the windows made at start-up, a game window is shown as soon as it
    // is made, and its surface and hammers follow its controls: it builds them now.
    ensureControls();
}

void GameWindow::createControls()
{
    ui->setupUi(this);
    connectHandler(ui->New1, &QAction::triggered, this, &GameWindow::startGame);
    connectHandler(ui->Options1, &QAction::triggered, this, &GameWindow::showOptions);
    connectHandler(ui->Stop1, &QAction::triggered, this, &GameWindow::stopGame);
    connectHandler(ui->Pause1, &QAction::triggered, this, &GameWindow::togglePause);
    connectHandler(ui->About1, &QAction::triggered, this, &GameWindow::showInfo);
    connectHandler(ui->Image2, &Picture::clicked, this, &GameWindow::startGame);
    applyDesign();
    // The design gives the client's size; the user may resize the window afterwards.
    setClientSizeLimits(QSize(0, 0), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    move(337, 102);

    client()->installEventFilter(this);
    // Non-left releases over the bare surface reach the window even when the
    // press went to a control, which Qt would hand the release to.
    for (QWidget *control : client()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->installEventFilter(this);

    // The hammers and the bitmaps as the window's screen shows them.
    const qreal ratio = client()->devicePixelRatioF();
    chooseHammers(ratio);
    Screen::instance().setCursor(crMalet);

    Random::randomize();

    prepareSurface(ratio);
    updateControls();
}

GameWindow::~GameWindow()
{
    delete ui;
}

void GameWindow::advanceGame()
{
    if (swatGame->GameOver() || swatGame->Paused())
        return;
    carryOut(swatGame->AdvanceTick());
    updateControls();
}

void GameWindow::startGame()
{
    swatGame->StartGame();
    updateControls();
}

void GameWindow::stopGame()
{
    if (swatGame->GameOver() || swatGame->Paused())
        return;
    const TSwatGame::Requests erasures = swatGame->StopGame();
    updateControls();
    carryOut(erasures);
}

void GameWindow::togglePause()
{
    if (swatGame->GameOver())
        return;
    swatGame->TogglePause();
    updateControls();
}

void GameWindow::updateControls()
{
    const bool over = swatGame->GameOver();
    const bool running = !over && !swatGame->Paused();
    // A running timer keeps its rhythm.
    if (!running)
        gameClock->stop();
    else if (!gameClock->isActive())
        gameClock->start();
    ui->New1->setEnabled(over);
    ui->Options1->setEnabled(over);
    ui->Stop1->setEnabled(running);
    ui->Pause1->setText(swatGame->Paused() ? QStringLiteral("&Weiter") : QStringLiteral("&Pause"));
    ui->GameOverImage->setVisible(over);
}

void GameWindow::showOptions()
{
    dialogs.options.showFor(*swatGame, this);
}

void GameWindow::showInfo()
{
    dialogs.info.showModal(this);
}

void GameWindow::pressOnSurface(Qt::MouseButton, int x, int y)
{
    Screen::instance().setCursor(crMaletDown);
    carryOut(swatGame->Strike(x, y));
    updateControls();
}

void GameWindow::releaseOnSurface(Qt::MouseButton, int, int)
{
    Screen::instance().setCursor(crMalet);
}

void GameWindow::carryOut(const TSwatGame::Requests &requests)
{
    for (const TSwatGame::Request &request : requests) {
        switch (request.kind) {
        case TSwatGame::Request::DrawTarget:
            drawOnSurface(request.hole, &live);
            break;
        case TSwatGame::Request::DrawStruck:
            drawOnSurface(request.hole, &dead);
            break;
        case TSwatGame::Request::EraseHole:
            drawOnSurface(request.hole, nullptr);
            break;
        case TSwatGame::Request::UpdateScoreboard:
            updateScoreboard();
            break;
        }
    }
}

void GameWindow::chooseHammers(qreal devicePixelRatio)
{
    if (devicePixelRatio == hammerRatio)
        return;
    hammerRatio = devicePixelRatio;
    Screen &screen = Screen::instance();
    if (const auto malet = AssetCatalogue::cursorFor(QStringLiteral("Malet"), devicePixelRatio))
        screen.registerCursor(crMalet, malet->toCursor(devicePixelRatio));
    if (const auto maletDown = AssetCatalogue::cursorFor(QStringLiteral("MaletDown"), devicePixelRatio))
        screen.registerCursor(crMaletDown, maletDown->toCursor(devicePixelRatio));
}

void GameWindow::showEvent(QShowEvent *event)
{
    Form::showEvent(event);
    guard([&] {
        // Moved to a screen of another density, the window wears hammers made
        // for that screen's pixels.
        if (QWindow *handle = windowHandle())
            connect(handle, &QWindow::screenChanged, this, &GameWindow::followScreen, Qt::UniqueConnection);
        chooseHammers(client()->devicePixelRatioF());
    });
}

void GameWindow::followScreen(QScreen *screen)
{
    // The window's own ratio may still be the old screen's when the signal comes
    // (Qt 6.8 carries it over only afterwards); the new screen's ratio is the one
    // the window's pixels will have.
    guard([&] { chooseHammers(screen ? screen->devicePixelRatio() : client()->devicePixelRatioF()); });
}

void GameWindow::prepareSurface(qreal devicePixelRatio)
{
    const int scale = AssetCatalogue::scaleFor(devicePixelRatio);
    live = AssetCatalogue::bitmap(QStringLiteral("Live"), scale);
    dead = AssetCatalogue::bitmap(QStringLiteral("Dead"), scale);
    // Between the stored scales the bitmaps are resized smoothly to the screen's
    // pixels once, so that they too are drawn pixel for pixel.
    if (scale != 1 && devicePixelRatio != scale) {
        for (QImage *bitmap : {&live, &dead}) {
            const QSize size = (bitmap->deviceIndependentSize() * devicePixelRatio).toSize();
            *bitmap = bitmap->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    const QSize pixels = (QSizeF(clientSize()) * devicePixelRatio).toSize();
    if (surface.isNull()) {
        surface = QImage(pixels, QImage::Format_RGB32);
        surface.fill(Qt::white);
    } else {
        // Moved to a screen of another density: what stands on the surface stays,
        // resized to the new screen's pixels; the next drawings are sharp again.
        surface = surface.scaled(QSize(qRound(surface.width() * devicePixelRatio / surfaceRatio),
                                       qRound(surface.height() * devicePixelRatio / surfaceRatio)),
                                 Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    surfaceRatio = devicePixelRatio;
}

void GameWindow::drawOnSurface(int hole, const QImage *picture)
{
    const TSwatGame::Point corner = TSwatGame::HolePositions[hole];
    const QPoint at = (QPointF(corner.x, corner.y) * surfaceRatio).toPoint();
    // Erasing clears a square as large as the struck picture, which covers the target.
    const QRect pixels(at, picture ? picture->size() : dead.size());
    {
        QPainter painter(&surface);
        if (picture)
            painter.drawImage(pixels, *picture);
        else
            painter.fillRect(pixels, Qt::white);
    }
    const QRectF square(QPointF(corner.x, corner.y), QSizeF(pixels.size()) / surfaceRatio);
    client()->update(square.toAlignedRect());
}

void GameWindow::updateScoreboard()
{
    ui->TimeLabel->setText(QString::number(swatGame->GameTime() - swatGame->Tick()));
    ui->HitsLabel->setText(QString::number(swatGame->HitCount()));
    ui->MissLabel->setText(QString::number(swatGame->MissCount()));
    ui->EscapedLabel->setText(QString::number(swatGame->EscapeCount()));
    ui->ScoreLabel->setText(QString::number(swatGame->Score()));
}

bool GameWindow::overBareSurface(QPoint clientPosition) const
{
    return client()->rect().contains(clientPosition) && !client()->childAt(clientPosition);
}

bool GameWindow::eventFilter(QObject *watched, QEvent *event)
{
    bool filtered = false;
    // An error ends the event there; one raised while painting is shown once the paint has ended.
    const auto body = [&] { filtered = filterEvent(watched, event); };
    if (!(event->type() == QEvent::Paint ? guardPaint(body) : guard(body)))
        return true;
    return filtered;
}

bool GameWindow::filterEvent(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == client()) {
        if (type == QEvent::Paint) {
            // On a screen of another density the surface is carried over to its pixels.
            const qreal ratio = client()->devicePixelRatioF();
            if (surfaceRatio != ratio)
                prepareSurface(ratio);
            chooseHammers(ratio);
            const QRect exposed = static_cast<QPaintEvent *>(event)->rect();
            QPainter painter(client());
            painter.fillRect(exposed, Qt::white);
            // The part of the surface under the exposed rectangle, copied pixel
            // for pixel onto the screen's pixels.
            const QRect pixels = QRectF(QPointF(exposed.topLeft()) * ratio, QSizeF(exposed.size()) * ratio)
                                     .toAlignedRect() & surface.rect();
            drawInScreenPixels(painter, pixels.topLeft(), surface, pixels);
            return true;
        }
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // Qt may deliver the second press of a double click as a press and a
            // double-click event; it is one press and strikes once.
            if (type == QEvent::MouseButtonDblClick && (pressedOnSurface & mouse->button()))
                return true;
            pressedOnSurface |= mouse->button();
            if (mouse->button() == Qt::LeftButton)
                leftHeldBySurface = true;
            const QPoint at = mouse->position().toPoint();
            pressOnSurface(mouse->button(), at.x(), at.y());
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            pressedOnSurface &= ~mouse->button();
            const QPoint at = mouse->position().toPoint();
            // A left press on the surface holds the mouse until its release;
            // other releases reach the window only over the bare surface.
            const bool reaches = leftHeldBySurface || overBareSurface(at);
            if (mouse->button() == Qt::LeftButton)
                leftHeldBySurface = false;
            if (reaches)
                releaseOnSurface(mouse->button(), at.x(), at.y());
            return true;
        }
        return Form::eventFilter(watched, event);
    }

    if (type == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        auto *control = static_cast<QWidget *>(watched);
        const QPoint at = control->mapTo(client(), mouse->position().toPoint());
        // A left press on a control holds the mouse for it; the others hold nothing.
        if (mouse->button() != Qt::LeftButton && overBareSurface(at))
            releaseOnSurface(mouse->button(), at.x(), at.y());
    }
    return Form::eventFilter(watched, event);
}
