#include "windows/GalleryWindow.h"
#include "ui_GalleryWindow.h"

#include "windows/Gallery.h"
#include "windows/InfoWindow.h"

#include <QTimer>

int GalleryIndex = 0;

GalleryWindow::GalleryWindow(QWidget *owner) : Form(owner), ui(new Ui::GalleryWindow), slideClock(new QTimer(this))
{
    setObjectName(QStringLiteral("Form8"));
    useButtonFaceColour();

    slideClock->setObjectName(QStringLiteral("Timer1"));
    slideClock->setInterval(2000);
    connectHandler(slideClock, &QTimer::timeout, this, &GalleryWindow::showNextPhoto);
    slideClock->start();
}

void GalleryWindow::createControls()
{
    ui->setupUi(this);
    applyDesign();
    showPhotoOfIndex();
}

GalleryWindow::~GalleryWindow()
{
    delete ui;
}

Picture *GalleryWindow::photo(int k)
{
    ensureControls();
    Picture *const photos[] = {ui->Image2, ui->Image3, ui->Image4, ui->Image5,  ui->Image6,
                               ui->Image7, ui->Image8, ui->Image9, ui->Image10, ui->Image11};
    return photos[k - 1];
}

void GalleryWindow::showNextPhoto()
{
    GalleryIndex = nextGalleryIndex(GalleryIndex);
    // A gallery that has not been shown yet shows the photograph of the index
    // once it builds its controls.
    if (hasControls())
        showPhotoOfIndex();
}

void GalleryWindow::showPhotoOfIndex()
{
    // All ten flags change before the next repaint, so two photographs or none are never seen.
    for (int k = 1; k <= 10; ++k)
        photo(k)->setVisible(isPhotoVisible(k, GalleryIndex));
}
