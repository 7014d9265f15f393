#pragma once

#include <QByteArray>
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPoint>
#include <QStringList>
#include <memory>
#include <optional>

#include "assets/Jpeg.h"

// A monochrome cursor as stored: its image (black, white or transparent) and the
// hotspot, the pixel that stands at the pointer's position. The 1:1 cursors are
// 32x32 (scale 1); those for screens of twice the density 64x64 (scale 2).
struct CursorImage
{
    QImage image;
    QPoint hotspot;
    int scale = 1;
    // The cursor for the application's screens, at their device pixel ratio.
    QCursor toCursor() const;
    // The cursor for a screen with the given device pixel ratio, 32 pixels times
    // the ratio each way: the stored image as it is where that is its size,
    // otherwise every pixel repeated (or left out) to that size, the hotspot
    // moved with it, so the edges stay crisp.
    QCursor toCursor(qreal devicePixelRatio) const;
};

// Every picture, bitmap, cursor and icon the program shows travels inside it as
// a Qt resource. Window pictures are found by "Instance.Control" (Form1.Image3),
// window icons by "Instance.Icon", the rest by resource name (Live, Dead, Malet,
// MaletDown, MAINICON), resource names without regard to letter case.
//
// Each window picture, the two bitmaps, the two cursors and the application
// icon are also stored drawn at twice the pixels each way, for screens of a
// higher pixel density, under the key with "@2x" (Form1.Image3@2x, Live@2x,
// MAINICON@2x); the directions map is stored once more drawn for the printed
// handout (Form7.Image1@print). These are versions of the 42 assets, not
// assets of their own: keys() leaves them out, and they are asked for by the
// key of the asset and a scale.
namespace AssetCatalogue {

// The 42 keys.
QStringList keys();

// The stored bytes of an asset or of one of its versions (by its full key,
// Form1.Image3@2x); empty when there is none.
QByteArray data(const QString &key);

// The scale of the stored version a screen of this device pixel ratio shows:
// 1 at a ratio of 1 (or less), 2 above it.
int scaleFor(qreal devicePixelRatio);
// The key of an asset's version at scale 1 or 2.
QString scaledKey(const QString &key, int scale);

// A window picture with only its header read, at scale 1 or 2; the picture at
// scale 2 is twice as large each way and its decoded image carries the device
// pixel ratio 2. Raises "JPEG-Fehler #n" on a bad header.
std::unique_ptr<JpegPicture> windowPicture(const QString &key, int scale = 1);

// The picture drawn for print of a window picture (Form7.Image1), header read.
// Errors as windowPicture().
std::unique_ptr<JpegPicture> printPicture(const QString &key);

// Hands decoding these window pictures at this scale, in this order, to the
// worker (platform/AheadWorker.h); it needs no application object. The first
// windowPicture() for each of these keys at that scale takes its scans from
// there: on first use it waits while the worker decodes them, or decodes them
// itself when the worker has not started them, so each picture is still decoded
// once. Meant for the pictures that are painted as soon as the program starts;
// any other picture stays undecoded until its first paint.
void decodeAhead(const QStringList &keys, int scale = 1);

// Once the screen is known: the pictures handed ahead at another scale are
// handed over again at this one, and the worker leaves those it has not started.
void settleAheadScale(int scale);

// Hands decoding these icons (MAINICON for the application's) to the worker,
// ahead of the pictures waiting there. Qt reads icons with a plug-in, so this
// needs the application object. The first use of each icon takes the result,
// decoding it then when the worker has not.
void decodeIconsAhead(const QStringList &keys);

// A window's own icon; a window without one gets the application icon. Both
// hold the 32x32 icon and the application icon drawn at 64x64 (MAINICON@2x),
// for screens of twice the density.
QIcon windowIcon(const QString &key);
QIcon applicationIcon();
QImage applicationIconImage();

// Live or Dead, decoded, at scale 1 or 2 (twice the pixels each way, marked with
// the device pixel ratio 2). Raises "Ressource %s wurde nicht gefunden", with the
// name asked for, for an unknown name or a version that cannot be read.
QImage bitmap(const QString &name, int scale = 1);

// Malet or MaletDown at scale 1 (32x32) or 2 (64x64); nothing when it cannot be loaded.
std::optional<CursorImage> cursor(const QString &name, int scale = 1);
// The stored cursor nearest to a screen of this device pixel ratio: the 64x64
// one above 1.5, the 32x32 one up to it; the 32x32 one too when the 64x64 one
// cannot be loaded.
std::optional<CursorImage> cursorFor(const QString &name, qreal devicePixelRatio);

// Decoders for the Windows formats, exposed for tests.
QImage decodeDib(const QByteArray &dib);
// A cursor of 32x32 or 64x64 pixels (scale 1 or 2).
std::optional<CursorImage> decodeCursor(const QByteArray &file);
QImage decodeIcon(const QByteArray &file);

} // namespace AssetCatalogue
