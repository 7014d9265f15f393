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

// A monochrome cursor as stored: its 32x32 image (black, white or transparent)
// and the hotspot, the pixel that stands at the pointer's position.
struct CursorImage
{
    QImage image;
    QPoint hotspot;
    // The cursor for the application's screens: enlarged with their device pixel ratio.
    QCursor toCursor() const;
    // The cursor for a screen with the given device pixel ratio: every pixel
    // repeated to the enlarged size, the hotspot moved with it.
    QCursor toCursor(qreal devicePixelRatio) const;
};

// Every picture, bitmap, cursor and icon the program shows travels inside it as
// a Qt resource. Window pictures are found by "Instance.Control" (Form1.Image3),
// window icons by "Instance.Icon", the rest by resource name (Live, Dead, Malet,
// MaletDown, MAINICON), resource names without regard to letter case.
namespace AssetCatalogue {

// The 42 keys.
QStringList keys();

// The stored bytes of an asset; empty when there is none.
QByteArray data(const QString &key);

// A window picture with only its header read. Raises "JPEG-Fehler #n" on a bad header.
std::unique_ptr<JpegPicture> windowPicture(const QString &key);

// Hands decoding these window pictures, in this order, to the worker
// (platform/AheadWorker.h); it needs no application object. The first
// windowPicture() for each of these keys takes its scans from there: on first
// use it waits while the worker decodes them, or decodes them itself when the
// worker has not started them, so each picture is still decoded once. Meant for
// the pictures that are painted as soon as the program starts; any other
// picture stays undecoded until its first paint.
void decodeAhead(const QStringList &keys);

// Hands decoding these icons (MAINICON for the application's) to the worker,
// ahead of the pictures waiting there. Qt reads icons with a plug-in, so this
// needs the application object. The first use of each icon takes the result,
// decoding it then when the worker has not.
void decodeIconsAhead(const QStringList &keys);

// A window's own icon; a window without one gets the application icon.
QIcon windowIcon(const QString &key);
QIcon applicationIcon();
QImage applicationIconImage();

// Live or Dead, decoded. Raises "Ressource %s wurde nicht gefunden" for an unknown name.
QImage bitmap(const QString &name);

// Malet or MaletDown; nothing when it cannot be loaded.
std::optional<CursorImage> cursor(const QString &name);

// Decoders for the Windows formats, exposed for tests.
QImage decodeDib(const QByteArray &dib);
std::optional<CursorImage> decodeCursor(const QByteArray &file);
QImage decodeIcon(const QByteArray &file);

} // namespace AssetCatalogue
