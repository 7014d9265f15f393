#include "assets/AssetCatalogue.h"

#include "platform/AppError.h"
#include "assets/AssetList.h"
#include "platform/AheadWorker.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QResource>
#include <QtEndian>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

using AssetList::Entry;
using AssetList::entries;

// Resource names (no full stop in them) match without regard to letter case.
const Entry *find(const QString &key)
{
    const bool resourceName = !key.contains(QLatin1Char('.'));
    for (const Entry &entry : entries) {
        const Qt::CaseSensitivity cs = resourceName ? Qt::CaseInsensitive : Qt::CaseSensitive;
        if (key.compare(QLatin1String(entry.key), cs) == 0)
            return &entry;
    }
    return nullptr;
}

QByteArray resourceBytes(const Entry &entry)
{
    const QString path = QStringLiteral(":/assets/") + QLatin1String(entry.file);
    // Pictures are stored as they are (they do not shrink); their bytes are read
    // where the program holds them instead of being copied for every window.
    const QResource resource(path);
    if (resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression)
        return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), resource.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A picture decoded ahead, waiting for the window that loads it. Only the thread
// that asked for it and loads the windows touches this list.
struct AheadPicture
{
    QString key;
    QByteArray bytes;
    AheadValue<QImage> scans;
};

std::vector<AheadPicture> &aheadPictures()
{
    static std::vector<AheadPicture> pictures;
    return pictures;
}

// An icon decoded ahead; touched only by the user-interface thread, like the pictures.
struct AheadIcon
{
    QString key;
    AheadValue<QImage> image;
};

std::vector<AheadIcon> &aheadIcons()
{
    static std::vector<AheadIcon> icons;
    return icons;
}

// Takes the entry for this key out of a list of work done ahead: its first user
// gets it, any later one does the work itself.
template <typename Ahead>
std::optional<Ahead> takeAhead(std::vector<Ahead> &ahead, const QString &key)
{
    const auto found = std::find_if(ahead.begin(), ahead.end(), [&key](const Ahead &entry) {
        return entry.key == key;
    });
    if (found == ahead.end())
        return std::nullopt;
    Ahead entry = std::move(*found);
    ahead.erase(found);
    return entry;
}

QImage iconImage(const QString &key)
{
    if (std::optional<AheadIcon> icon = takeAhead(aheadIcons(), key))
        return icon->image.get();
    return AssetCatalogue::decodeIcon(AssetCatalogue::data(key));
}

quint32 le32(const uchar *p) { return qFromLittleEndian<quint32>(p); }
quint16 le16(const uchar *p) { return qFromLittleEndian<quint16>(p); }

} // namespace

QCursor CursorImage::toCursor() const
{
    return toCursor(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
}

QCursor CursorImage::toCursor(qreal devicePixelRatio) const
{
    if (devicePixelRatio == 1.0 || image.isNull())
        return QCursor(QPixmap::fromImage(image), hotspot.x(), hotspot.y());
    // The X11 window system shows a cursor pixmap at its size in device pixels
    // and takes the hotspot as given, whatever ratio the pixmap is marked with;
    // so the enlarged cursor is handed over in device pixels throughout.
    const QSize size = (QSizeF(image.size()) * devicePixelRatio).toSize();
    const QImage enlarged = image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QPoint spot(int(hotspot.x() * devicePixelRatio), int(hotspot.y() * devicePixelRatio));
    return QCursor(QPixmap::fromImage(enlarged), spot.x(), spot.y());
}

namespace AssetCatalogue {

QStringList keys()
{
    QStringList list;
    for (const Entry &entry : entries)
        list << QLatin1String(entry.key);
    return list;
}

QByteArray data(const QString &key)
{
    const Entry *entry = find(key);
    return entry ? resourceBytes(*entry) : QByteArray();
}

std::unique_ptr<JpegPicture> windowPicture(const QString &key)
{
    if (std::optional<AheadPicture> picture = takeAhead(aheadPictures(), key))
        return std::make_unique<JpegPicture>(std::move(picture->bytes),
                                             [scans = std::move(picture->scans)] { return scans.get(); });
    return std::make_unique<JpegPicture>(data(key));
}

void decodeAhead(const QStringList &keys)
{
    for (const QString &key : keys) {
        QByteArray bytes = data(key);
        if (bytes.isEmpty())
            continue;
        AheadValue<QImage> scans = AheadWorker::compute<QImage>([bytes] { return Jpeg::decode(bytes); });
        aheadPictures().push_back({key, std::move(bytes), std::move(scans)});
    }
}

void decodeIconsAhead(const QStringList &keys)
{
    for (const QString &key : keys) {
        QByteArray bytes = data(key);
        if (bytes.isEmpty())
            continue;
        AheadValue<QImage> image = AheadWorker::compute<QImage>([bytes] { return decodeIcon(bytes); }, true);
        aheadIcons().push_back({key, std::move(image)});
    }
}

QImage decodeIcon(const QByteArray &file)
{
    return QImage::fromData(file, "ICO");
}

QImage applicationIconImage()
{
    return iconImage(QStringLiteral("MAINICON"));
}

QIcon applicationIcon()
{
    static const QIcon icon(QPixmap::fromImage(applicationIconImage()));
    return icon;
}

QIcon windowIcon(const QString &key)
{
    const QByteArray bytes = data(key);
    if (bytes.isEmpty())
        return applicationIcon();
    return QIcon(QPixmap::fromImage(iconImage(key)));
}

QImage decodeDib(const QByteArray &dib)
{
    // Qt reads bitmaps with their file header; the resource carries the
    // information header only, so the file header is put in front.
    if (dib.size() < 40)
        return {};
    const auto *p = reinterpret_cast<const uchar *>(dib.constData());
    const quint32 headerSize = le32(p);
    const quint16 bitCount = le16(p + 14);
    quint32 colours = le32(p + 32);
    if (headerSize < 40 || headerSize > quint32(dib.size()))
        return {};
    if (colours == 0 && bitCount <= 8)
        colours = 1u << bitCount;
    if (colours > 256)
        return {};
    const quint32 offset = 14 + headerSize + colours * 4;
    QByteArray file(14, '\0');
    auto *f = reinterpret_cast<uchar *>(file.data());
    f[0] = 'B';
    f[1] = 'M';
    qToLittleEndian<quint32>(quint32(14 + dib.size()), f + 2);
    qToLittleEndian<quint32>(offset, f + 10);
    file += dib;
    QImage image = QImage::fromData(file, "BMP");
    return image.isNull() ? image : image.convertToFormat(QImage::Format_RGB888);
}

std::optional<CursorImage> decodeCursor(const QByteArray &file)
{
    // Our own reader: Qt's ICO reader loads cursors but drops their hotspot.
    constexpr int side = 32;
    constexpr int rowBytes = side / 8;
    constexpr qsizetype maskBytes = rowBytes * side;
    if (file.size() < 22)
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(file.constData());
    if (le16(p) != 0 || le16(p + 2) != 2 || le16(p + 4) < 1)
        return std::nullopt;
    const QPoint hotspot(le16(p + 10), le16(p + 12));
    const quint32 offset = le32(p + 18);
    if (offset > quint32(file.size()) || file.size() - offset < 40 + 8 + 2 * maskBytes)
        return std::nullopt;
    const uchar *info = p + offset;
    if (le32(info) != 40 || qint32(le32(info + 4)) != side || qint32(le32(info + 8)) != 2 * side
        || le16(info + 14) != 1)
        return std::nullopt;
    const uchar *palette = info + 40;
    const uchar *xorMask = palette + 8;
    const uchar *andMask = xorMask + maskBytes;
    const QRgb colours[2] = {qRgb(palette[2], palette[1], palette[0]), qRgb(palette[6], palette[5], palette[4])};

    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y) {
        const int stored = side - 1 - y; // rows are stored bottom row first
        for (int x = 0; x < side; ++x) {
            const int bit = 7 - x % 8;
            const bool transparent = (andMask[stored * rowBytes + x / 8] >> bit) & 1;
            const int index = (xorMask[stored * rowBytes + x / 8] >> bit) & 1;
            image.setPixel(x, y, transparent ? qRgba(0, 0, 0, 0) : colours[index]);
        }
    }
    if (hotspot.x() >= side || hotspot.y() >= side)
        return std::nullopt;
    return CursorImage{image, hotspot};
}

QImage bitmap(const QString &name)
{
    const Entry *entry = find(name);
    QImage image;
    if (entry && QByteArray(entry->file).endsWith(".dib"))
        image = decodeDib(resourceBytes(*entry));
    if (image.isNull())
        throw AppError(QStringLiteral("Ressource %1 wurde nicht gefunden").arg(name));
    return image;
}

std::optional<CursorImage> cursor(const QString &name)
{
    const Entry *entry = find(name);
    if (!entry || !QByteArray(entry->file).endsWith(".cur"))
        return std::nullopt;
    return decodeCursor(resourceBytes(*entry));
}

} // namespace AssetCatalogue
