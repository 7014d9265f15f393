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
#include <atomic>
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
// that asked for it and loads the windows touches this list; the worker reads
// only the flag that tells it to leave a picture no one will take.
struct AheadPicture
{
    QString key;
    int scale = 1;
    QByteArray bytes;
    AheadValue<QImage> scans;
    std::shared_ptr<std::atomic<bool>> dropped;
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
template <typename Ahead, typename Match>
std::optional<Ahead> takeAhead(std::vector<Ahead> &ahead, Match match)
{
    const auto found = std::find_if(ahead.begin(), ahead.end(), match);
    if (found == ahead.end())
        return std::nullopt;
    Ahead entry = std::move(*found);
    ahead.erase(found);
    return entry;
}

QImage iconImage(const QString &key)
{
    if (std::optional<AheadIcon> icon = takeAhead(aheadIcons(), [&key](const AheadIcon &entry) { return entry.key == key; }))
        return icon->image.get();
    return AssetCatalogue::decodeIcon(AssetCatalogue::data(key));
}

// A window's icon: the 32x32 icon as stored, and beside it the application
// icon drawn at twice the pixels, which the window system takes on screens of
// a higher density (every window icon is a copy of the application icon).
QIcon withSharperVersion(const QImage &oneToOne)
{
    QIcon icon(QPixmap::fromImage(oneToOne));
    const QImage sharper = AssetCatalogue::decodeIcon(AssetCatalogue::data(QStringLiteral("MAINICON@2x")));
    if (!sharper.isNull())
        icon.addPixmap(QPixmap::fromImage(sharper));
    return icon;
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
    // The X11 window system shows a cursor pixmap at its size in device pixels
    // and takes the hotspot as given, whatever ratio the pixmap is marked with;
    // so the cursor is handed over in device pixels throughout.
    const qreal factor = devicePixelRatio / scale;
    if (factor == 1.0 || image.isNull())
        return QCursor(QPixmap::fromImage(image), hotspot.x(), hotspot.y());
    const QSize size = (QSizeF(image.size()) * factor).toSize();
    QImage resized(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            resized.setPixel(x, y, image.pixel(int(x / factor), int(y / factor)));
    const QPoint spot(int(hotspot.x() * factor), int(hotspot.y() * factor));
    return QCursor(QPixmap::fromImage(resized), spot.x(), spot.y());
}

namespace AssetCatalogue {

QStringList keys()
{
    QStringList list;
    for (const Entry &entry : entries)
        if (!QByteArray(entry.key).contains('@'))
            list << QLatin1String(entry.key);
    return list;
}

QByteArray data(const QString &key)
{
    const Entry *entry = find(key);
    return entry ? resourceBytes(*entry) : QByteArray();
}

int scaleFor(qreal devicePixelRatio)
{
    return devicePixelRatio > 1.0 ? 2 : 1;
}

QString scaledKey(const QString &key, int scale)
{
    return scale == 2 ? key + QStringLiteral("@2x") : key;
}

std::unique_ptr<JpegPicture> windowPicture(const QString &key, int scale)
{
    std::unique_ptr<JpegPicture> picture;
    if (std::optional<AheadPicture> ahead = takeAhead(aheadPictures(), [&](const AheadPicture &entry) {
            return entry.key == key && entry.scale == scale;
        }))
        picture = std::make_unique<JpegPicture>(std::move(ahead->bytes),
                                                [scans = std::move(ahead->scans)] { return scans.get(); });
    else
        picture = std::make_unique<JpegPicture>(data(scaledKey(key, scale)));
    picture->setDevicePixelRatio(scale);
    return picture;
}

std::unique_ptr<JpegPicture> printPicture(const QString &key)
{
    return std::make_unique<JpegPicture>(data(key + QStringLiteral("@print")));
}

void decodeAhead(const QStringList &keys, int scale)
{
    for (const QString &key : keys) {
        QByteArray bytes = data(scaledKey(key, scale));
        if (bytes.isEmpty())
            continue;
        auto dropped = std::make_shared<std::atomic<bool>>(false);
        AheadValue<QImage> scans = AheadWorker::compute<QImage>([bytes, dropped] {
            return *dropped ? QImage() : Jpeg::decode(bytes);
        });
        aheadPictures().push_back({key, scale, std::move(bytes), std::move(scans), std::move(dropped)});
    }
}

void settleAheadScale(int scale)
{
    QStringList again;
    std::vector<AheadPicture> &ahead = aheadPictures();
    for (auto entry = ahead.begin(); entry != ahead.end();) {
        if (entry->scale == scale) {
            ++entry;
            continue;
        }
        *entry->dropped = true;
        again << entry->key;
        entry = ahead.erase(entry);
    }
    decodeAhead(again, scale);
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
    static const QIcon icon = withSharperVersion(applicationIconImage());
    return icon;
}

QIcon windowIcon(const QString &key)
{
    const QByteArray bytes = data(key);
    if (bytes.isEmpty())
        return applicationIcon();
    return withSharperVersion(iconImage(key));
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
    if (file.size() < 22)
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(file.constData());
    if (le16(p) != 0 || le16(p + 2) != 2 || le16(p + 4) < 1)
        return std::nullopt;
    const QPoint hotspot(le16(p + 10), le16(p + 12));
    const quint32 offset = le32(p + 18);
    if (offset > quint32(file.size()) || file.size() - offset < 40)
        return std::nullopt;
    const uchar *info = p + offset;
    const int side = qint32(le32(info + 4));
    if (side != 32 && side != 64)
        return std::nullopt;
    const int rowBytes = side / 8;
    const qsizetype maskBytes = rowBytes * side;
    if (file.size() - offset < 40 + 8 + 2 * maskBytes)
        return std::nullopt;
    if (le32(info) != 40 || qint32(le32(info + 8)) != 2 * side || le16(info + 14) != 1)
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
    return CursorImage{image, hotspot, side / 32};
}

QImage bitmap(const QString &name, int scale)
{
    const Entry *entry = name.contains(QLatin1Char('@')) ? nullptr : find(scaledKey(name, scale));
    QImage image;
    if (entry && QByteArray(entry->file).endsWith(".dib"))
        image = decodeDib(resourceBytes(*entry));
    if (image.isNull())
        throw AppError(QStringLiteral("Ressource %1 wurde nicht gefunden").arg(name));
    image.setDevicePixelRatio(scale);
    return image;
}

std::optional<CursorImage> cursor(const QString &name, int scale)
{
    const Entry *entry = name.contains(QLatin1Char('@')) ? nullptr : find(scaledKey(name, scale));
    if (!entry || !QByteArray(entry->file).endsWith(".cur"))
        return std::nullopt;
    std::optional<CursorImage> cursor = decodeCursor(resourceBytes(*entry));
    // A file of the wrong size is not the version asked for.
    if (cursor && cursor->scale != scale)
        return std::nullopt;
    return cursor;
}

std::optional<CursorImage> cursorFor(const QString &name, qreal devicePixelRatio)
{
    const int scale = devicePixelRatio > 1.5 ? 2 : 1;
    if (std::optional<CursorImage> nearest = cursor(name, scale))
        return nearest;
    // A sharper version that cannot be read gives way to the 1:1 one.
    return scale == 2 ? cursor(name, 1) : std::nullopt;
}

} // namespace AssetCatalogue
