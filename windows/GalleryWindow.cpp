#include "windows/GalleryWindow.h"
#include "ui_GalleryWindow.h"

#include "windows/Gallery.h"
#include "windows/InfoWindow.h"

#include <QTimer>

int GalleryIndex = 0;

TForm8::TForm8(QWidget *owner) : Form(owner), ui(new Ui::TForm8), Timer1(new QTimer(this))
{
    setObjectName(QStringLiteral("TForm8"));
    setWindowColour(buttonFaceColour());

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(2000);
    connectHandler(Timer1, &QTimer::timeout, this, &TForm8::Timer1Timer);
    Timer1->start();
}

void TForm8::createControls()
{
    ui->setupUi(this);
    applyDesign();
    showPhotoOfIndex();
}

TForm8::~TForm8()
{
    delete ui;
}

Picture *TForm8::photo(int k)
{
    ensureControls();
    Picture *const photos[] = {ui->Image2, ui->Image3, ui->Image4, ui->Image5,  ui->Image6,
                               ui->Image7, ui->Image8, ui->Image9, ui->Image10, ui->Image11};
    return photos[k - 1];
}

void TForm8::Timer1Timer(Sender)
{
    GalleryIndex = nextGalleryIndex(GalleryIndex);
    // A gallery that has not been shown yet shows the photograph of the index
    // once it builds its controls.
    if (hasControls())
        showPhotoOfIndex();
}

void TForm8::showPhotoOfIndex()
{
    // All ten flags change before the next repaint, so two photographs or none are never seen.
    for (int k = 1; k <= 10; ++k)
        photo(k)->setVisible(isPhotoVisible(k, GalleryIndex));
}
