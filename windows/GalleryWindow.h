#pragma once

#include "platform/Connect.h"
#include "platform/Form.h"

class Picture;
class QTimer;
namespace Ui {
class GalleryWindow;
}

// The photograph the gallery shows, 1 to 10, or 0 before the first tick. One for
// the whole program; only the tick reads and writes it, and it is never reset.
extern int GalleryIndex;

// The picture gallery: ten photographs inside a painted frame, one after the other
// every two seconds. The slideshow runs from the window's creation on, also while
// the window is hidden.
class GalleryWindow : public Form
{
    Q_OBJECT

public:
    explicit GalleryWindow(QWidget *owner = nullptr);
    ~GalleryWindow() override;

    // Photograph k (1 to 10) in control Image(k+1).
    Picture *photo(int k);

protected:
    void createControls() override;

private:
    // The slideshow's tick: the next photograph.
    void showNextPhoto();
    void showPhotoOfIndex();

    Ui::GalleryWindow *ui;
    QTimer *slideClock;
};
