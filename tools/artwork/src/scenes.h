#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QVector>

// Every drawing of the program. Pictures come back at their stored size in
// layout pixels, drawn at the drawing scale (paint.h): at scale 2 a picture
// has twice the pixels each way.

QMap<QString, QImage> drawHub(); // Form1.Image1 .. Form1.Image10
QImage drawFridayPoster();
QImage drawSaturdayPoster();
QImage drawSundayPoster();
QImage composeHubPreview(const QMap<QString, QImage> &pictures);
QImage drawCalculator();
QImage drawBottleCap(const QString &word, quint32 seed);
QImage drawSignature();
QImage drawFacePuller();
QImage drawMap();
QImage drawGalleryFrame();
QVector<QImage> drawGalleryPhotos(); // Form8.Image2 .. Form8.Image11
QImage drawScoreboard();
QImage drawGameOver();
QImage drawStartButton();

// Small formats: the file bytes plus a picture of them for the contact sheet.
struct SmallAsset {
    QByteArray bytes;
    QImage preview;
};
SmallAsset makeAppIcon();
// The application icon for launchers, drawn at `size` pixels square, and the
// same drawing as SVG.
QImage drawLauncherIcon(int size);
QByteArray launcherIconSvg();
SmallAsset makeMalet(int size);     // 32 or 64 pixels square
SmallAsset makeMaletDown(int size);
SmallAsset makeLive();              // at the drawing scale
SmallAsset makeDead();

// Young man's head shared by the target bitmaps and the title picture;
// `size` layout pixels square, at the drawing scale.
QImage drawTargetHead(int size, bool struck);

struct SheetEntry {
    QString key;
    QImage image;
    QString coding;
    qint64 bytes;
};
QImage drawContactSheet(const QVector<SheetEntry> &entries);
