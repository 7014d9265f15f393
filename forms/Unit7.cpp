#include "forms/Unit7.h"
#include "ui_Unit7.h"

#include "platform/Screen.h"
#include "assets/AssetCatalogue.h"
#include "platform/Guard.h"
#include "forms/InfoWindow.h"
#include "forms/MapPrint.h"

#include <QCoreApplication>
#include <QScopeGuard>

TForm7::TForm7(QWidget *owner) : Form(owner), ui(new Ui::TForm7)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowFlags(SystemMenuOnly);
    setWindowColour(Qt::white);
    setWindowIcon(AssetCatalogue::windowIcon(QStringLiteral("Form7.Icon")));
}

void TForm7::createControls()
{
    ui->setupUi(this);
    applyDesign();
}

TForm7::~TForm7()
{
    delete ui;
}

void TForm7::Button1Click()
{
    guard([&] {
        // A document that cannot begin leaves the cursor as it was.
        PrintDocument document;
        Screen::instance().setCursor(crHourGlass);
        // Whatever happens from here on, the default cursor comes back; an
        // unfinished document is abandoned.
        const auto restoreCursor = qScopeGuard([] { Screen::instance().setCursor(crDefault); });

        // The windows stay responsive while the page is built; a second click meanwhile
        // is refused by the document in progress.
        drawMapPrintLayout(document.canvas(), ui->Image1->picture()->image(), [] { QCoreApplication::processEvents(); });
        document.end();
    });
}
