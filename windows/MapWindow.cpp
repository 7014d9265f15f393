#include "windows/MapWindow.h"
#include "ui_MapWindow.h"

#include "platform/Screen.h"
#include "assets/AssetCatalogue.h"
#include "platform/Guard.h"
#include "windows/InfoWindow.h"
#include "printing/MapPrint.h"

#include <memory>

MapWindow::MapWindow(QWidget *owner) : Form(owner), ui(new Ui::MapWindow), printer(std::make_unique<MapPrinter>(this))
{
    setObjectName(QStringLiteral("Form7"));
    setWindowFlags(SystemMenuOnly);
    setWindowColour(Qt::white);
    setWindowIcon(AssetCatalogue::windowIcon(QStringLiteral("Form7.Icon")));
}

void MapWindow::createControls()
{
    ui->setupUi(this);
    connectHandler(ui->Button1, &QAbstractButton::clicked, this, &MapWindow::printHandout);
    applyDesign();
}

bool MapWindow::printing() const
{
    return printer->inProgress();
}

MapWindow::~MapWindow()
{
    delete ui;
}

void MapWindow::printHandout()
{
    // The hourglass comes once the document has begun; a document that cannot
    // begin leaves the cursor as it was. After it has begun, whatever happens,
    // the default cursor comes back. The windows keep answering while the
    // handout is on its way; a second click meanwhile is refused.
    const auto begun = std::make_shared<bool>(false);
    // The map drawn for print, decoded on the print thread for this handout and
    // let go with it.
    printer->print(
        [key = ui->Image1->assetKey()] { return AssetCatalogue::printPicture(key)->image(); },
        [begun] {
            *begun = true;
            Screen::instance().setCursor(crHourGlass);
        },
        [begun] {
            if (*begun)
                Screen::instance().setCursor(crDefault);
        });
}
