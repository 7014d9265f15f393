#include "assets/AssetCatalogue.h"
#include "platform/AppError.h"
#include "controls/Picture.h"
#include "platform/AheadWorker.h"

#include <QPainter>
#include <QtTest>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace {

struct Segments
{
    bool exif = false;
    bool adobe = false;
    bool jfif = false;
    bool restartMarkers = false;
    qsizetype endOfImage = -1; // offset just after the first end-of-image marker
};

// Walks the marker segments and entropy-coded data of a JPEG file up to its
// first end-of-image marker.
Segments walk(const QByteArray &jpeg)
{
    Segments s;
    const auto *p = reinterpret_cast<const uchar *>(jpeg.constData());
    const qsizetype n = jpeg.size();
    qsizetype i = 2; // after SOI
    while (i + 2 <= n) {
        if (p[i] != 0xFF)
            return s;
        const uchar marker = p[i + 1];
        if (marker == 0xD9) {
            s.endOfImage = i + 2;
            return s;
        }
        if (i + 4 > n)
            return s;
        const int length = (p[i + 2] << 8) | p[i + 3];
        const QByteArray body = jpeg.mid(i + 4, length - 2);
        if (marker == 0xE0 && body.startsWith("JFIF"))
            s.jfif = true;
        if (marker == 0xE1 && body.startsWith("Exif"))
            s.exif = true;
        if (marker == 0xEE && body.startsWith("Adobe"))
            s.adobe = true;
        if (marker == 0xDD)
            s.restartMarkers = true;
        i += 2 + length;
        if (marker == 0xDA) { // entropy-coded data follows up to the next marker
            while (i + 1 < n && !(p[i] == 0xFF && p[i + 1] != 0x00 && !(p[i + 1] >= 0xD0 && p[i + 1] <= 0xD7))) {
                if (p[i] == 0xFF && p[i + 1] >= 0xD0 && p[i + 1] <= 0xD7)
                    s.restartMarkers = true;
                ++i;
            }
        }
    }
    return s;
}

// The stored layout every picture shares: a JFIF file of three 8-bit components
// with 4:2:0 sampling, of this size and coding, without Exif or Adobe segments
// or restart markers, with this many bytes after its end-of-image marker.
void verifyStoredJpeg(const QByteArray &bytes, QSize size, bool progressive, qsizetype trailing)
{
    const Jpeg::Header header = Jpeg::readHeader(bytes);
    QCOMPARE(QSize(header.width, header.height), size);
    QCOMPARE(header.progressive, progressive);
    QCOMPARE(header.components, 3);
    QCOMPARE(header.lumaH, 2);
    QCOMPARE(header.lumaV, 2);
    QVERIFY(!header.hasRestartInterval);

    const Segments segments = walk(bytes);
    QVERIFY(segments.jfif);
    QVERIFY(!segments.exif);
    QVERIFY(!segments.adobe);
    QVERIFY(!segments.restartMarkers);
    QVERIFY(segments.endOfImage > 0);
    QCOMPARE(bytes.size() - segments.endOfImage, trailing);
}

// How the program stores its pictures, as assets/stored-layout.txt says and the
// artwork generator draws them: the data of all of them together, and the
// pictures of fixed length, whose stored bytes go on after their end-of-image
// marker.
struct StoredLayout
{
    struct Fixed
    {
        qsizetype imageBytes = 0; // up to and with the end-of-image marker
        qsizetype trailing = 0;
    };
    qsizetype total = 0;
    QMap<QString, Fixed> fixed;
    QString error; // what could not be read
};

// Lines of "total <bytes>" and "filler <key> <image bytes> <filler bytes>";
// those starting with '#' and empty ones are left out.
StoredLayout readStoredLayout()
{
    StoredLayout layout;
    QFile file(QStringLiteral(KIRMES_ASSETS_DIR "/stored-layout.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        layout.error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return layout;
    }
    for (int number = 1; !file.atEnd(); ++number) {
        const QString line = QString::fromUtf8(file.readLine()).simplified();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        const auto count = [&](int i) {
            bool ok = false;
            const qsizetype n = i < fields.size() ? fields[i].toLongLong(&ok) : 0;
            return ok && n > 0 ? n : 0;
        };
        if (fields[0] == QLatin1String("total") && fields.size() == 2 && count(1) && !layout.total) {
            layout.total = count(1);
        } else if (fields[0] == QLatin1String("filler") && fields.size() == 4 && count(2) && count(3)
                   && !layout.fixed.contains(fields[1])) {
            layout.fixed.insert(fields[1], {count(2), count(3)});
        } else {
            layout.error = QStringLiteral("%1:%2: not understood: %3").arg(file.fileName()).arg(number).arg(line);
            return layout;
        }
    }
    if (!layout.total)
        layout.error = file.fileName() + QStringLiteral(": no total");
    return layout;
}

const StoredLayout &storedLayout()
{
    static const StoredLayout layout = readStoredLayout();
    return layout;
}

qsizetype trailingBytes(const QString &key)
{
    return storedLayout().fixed.value(key).trailing;
}

// The asset list the build embeds from: its file names, and the window
// pictures with the size and coding their lines go on with.
struct ListedAssets
{
    struct Picture
    {
        QString key;
        QSize size;
        bool progressive = false;
    };
    QStringList files;
    QList<Picture> pictures;
    QString error; // what could not be read
};

// Lines of "<file>" or "<file> <width>x<height> baseline|progressive"; those
// starting with '#' and empty ones are left out.
ListedAssets readListedAssets()
{
    ListedAssets list;
    QFile file(QStringLiteral(KIRMES_ASSETS_DIR "/assets.list"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        list.error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return list;
    }
    for (int number = 1; !file.atEnd(); ++number) {
        const QString line = QString::fromUtf8(file.readLine()).simplified();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        list.files << fields[0];
        if (fields.size() == 1)
            continue;
        const QStringList size = fields.size() == 3 ? fields[1].split(QLatin1Char('x')) : QStringList();
        bool across = false, down = false;
        const QSize pixels = size.size() == 2 ? QSize(size[0].toInt(&across), size[1].toInt(&down)) : QSize();
        const bool progressive = fields.size() == 3 && fields[2] == QLatin1String("progressive");
        if (!fields[0].endsWith(QLatin1String(".jpg")) || !across || !down || pixels.isEmpty()
            || (!progressive && fields[2] != QLatin1String("baseline"))) {
            list.error = QStringLiteral("%1:%2: not understood: %3").arg(file.fileName()).arg(number).arg(line);
            return list;
        }
        list.pictures.append({fields[0].chopped(4), pixels, progressive});
    }
    return list;
}

const ListedAssets &listedAssets()
{
    static const ListedAssets list = readListedAssets();
    return list;
}

QString jpegError(const QByteArray &bytes)
{
    try {
        Jpeg::decode(bytes);
    } catch (const AppError &error) {
        return error.message();
    }
    return {};
}

} // namespace

class AssetTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyListedFileIsEmbeddedUnderItsKey();
    void windowPictures_data();
    void windowPictures();
    void sharperVersions_data();
    void sharperVersions();
    void mapForPrint();
    void sharperBitmapsAndCursors();
    void badVersionsRaiseTheSameErrors();
    void trailingBytesChangeNothing_data();
    void trailingBytesChangeNothing();
    void storedPictureDataAddsUp();
    void damagedPicturesRaiseTheDecoderNumber_data();
    void damagedPicturesRaiseTheDecoderNumber();
    void cursors_data();
    void cursors();
    void hammerHandlesRunClean_data();
    void hammerHandlesRunClean();
    void sharperHammersTakeTheOneToOneShapes_data();
    void sharperHammersTakeTheOneToOneShapes();
    void deadCoversLive();
    void bitmapsHaveTheirFormats();
    void unknownBitmapIsReported();
    void windowIconsAreTheApplicationIcon();
    void windowIconsCarryTheSharperIcon_data();
    void windowIconsCarryTheSharperIcon();
    void launcherIconsAreDrawnAtTheirSizes_data();
    void launcherIconsAreDrawnAtTheirSizes();
    void decodingIsLazyAndOnce();
    void picturesDecodedAheadAreDecodedOnce();
    void iconsDecodedAheadAreTheIconsDecodedOnTheSpot();
};

// The pictures are held to the asset list and the stored layout; without them
// there is nothing to hold them to.
void AssetTest::initTestCase()
{
    QVERIFY2(listedAssets().error.isEmpty(), qPrintable(listedAssets().error));
    QVERIFY2(storedLayout().error.isEmpty(), qPrintable(storedLayout().error));
}

void AssetTest::everyListedFileIsEmbeddedUnderItsKey()
{
    QStringList files = listedAssets().files;
    // The 42 assets, then their versions drawn at twice the pixels and for print.
    QCOMPARE(files.size(), 42 + 39);
    QStringList keys;
    for (const QString &file : files.mid(0, 42))
        keys << file.section(QLatin1Char('.'), 0, -2);
    QCOMPARE(AssetCatalogue::keys(), keys);
    for (const QString &file : files.mid(42)) {
        const QString key = file.section(QLatin1Char('.'), 0, -2);
        const QString asset = key.section(QLatin1Char('@'), 0, 0);
        QVERIFY2(keys.contains(asset), qPrintable(file));
        QVERIFY2(key == AssetCatalogue::scaledKey(asset, 2) || key == asset + QStringLiteral("@print"), qPrintable(file));
    }

    const QString folder = QStringLiteral(KIRMES_ASSETS_DIR "/files/");
    for (const QString &file : files) {
        QFile stored(folder + file);
        QVERIFY2(stored.open(QIODevice::ReadOnly), qPrintable(file));
        QVERIFY2(AssetCatalogue::data(file.section(QLatin1Char('.'), 0, -2)) == stored.readAll(), qPrintable(file));
    }
    // No file of the folder is left off the list.
    QStringList inFolder = QDir(folder).entryList(QDir::Files, QDir::Unsorted);
    inFolder.sort();
    files.sort();
    QCOMPARE(inFolder, files);

    QCOMPARE(AssetCatalogue::data("mainicon"), AssetCatalogue::data("MAINICON"));
    QCOMPARE(AssetCatalogue::data("form1.image1"), QByteArray()); // window keys keep their case
}

void AssetTest::windowPictures_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("progressive");
    // Every picture of the catalogue, and only those, has its size in the list.
    QStringList jpegs, listed;
    for (const QString &key : AssetCatalogue::keys())
        if (AssetCatalogue::data(key).startsWith("\xFF\xD8"))
            jpegs << key;
    for (const ListedAssets::Picture &picture : listedAssets().pictures)
        listed << picture.key;
    QCOMPARE(listed, jpegs);
    for (const ListedAssets::Picture &picture : listedAssets().pictures)
        QTest::newRow(qPrintable(picture.key)) << picture.key << picture.size.width() << picture.size.height()
                                               << picture.progressive;
}

void AssetTest::windowPictures()
{
    QFETCH(QString, key);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, progressive);
    const QByteArray bytes = AssetCatalogue::data(key);
    verifyStoredJpeg(bytes, QSize(width, height), progressive, trailingBytes(key));
    if (QTest::currentTestFailed())
        return;

    const QImage image = Jpeg::decode(bytes);
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(image.format(), QImage::Format_RGB888);
}

void AssetTest::sharperVersions_data()
{
    windowPictures_data();
}

// Each window picture's version with twice the pixels: twice as large each way,
// baseline JFIF with 4:2:0 sampling and no restart markers, nothing after its
// end; the catalogue's picture at scale 2 is that version, at the 1:1 size.
void AssetTest::sharperVersions()
{
    QFETCH(QString, key);
    QFETCH(int, width);
    QFETCH(int, height);
    const QByteArray bytes = AssetCatalogue::data(key + QStringLiteral("@2x"));
    verifyStoredJpeg(bytes, QSize(2 * width, 2 * height), false, 0);
    if (QTest::currentTestFailed())
        return;

    const auto picture = AssetCatalogue::windowPicture(key, 2);
    QCOMPARE(QSize(picture->width(), picture->height()), QSize(2 * width, 2 * height));
    QImage decoded = Jpeg::decode(bytes);
    decoded.setDevicePixelRatio(2.0);
    QCOMPARE(picture->image(), decoded);
    QCOMPARE(picture->image().deviceIndependentSize(), QSizeF(width, height));
}

// The map drawn for print: the handout prints it 7 inches wide, and its JFIF
// header says as much, so that it opens elsewhere at the size it is printed.
void AssetTest::mapForPrint()
{
    const QByteArray bytes = AssetCatalogue::data("Form7.Image1@print");
    verifyStoredJpeg(bytes, QSize(2233, 1323), false, 0);
    if (QTest::currentTestFailed())
        return;
    // SOI, then APP0: length, "JFIF\0", version, units (1: dots per inch), densities
    QVERIFY(bytes.size() > 18);
    QCOMPARE(bytes.mid(6, 5), QByteArray("JFIF\0", 5));
    QCOMPARE(int(quint8(bytes[13])), 1);
    const int across = qFromBigEndian<quint16>(bytes.constData() + 14);
    const int down = qFromBigEndian<quint16>(bytes.constData() + 16);
    QCOMPARE(down, across);
    QCOMPARE(across * 7, 2233);
    const auto map = AssetCatalogue::printPicture("Form7.Image1");
    QCOMPARE(map->image().size(), QSize(2233, 1323));
    QCOMPARE(map->image().devicePixelRatio(), 1.0);
}

void AssetTest::sharperBitmapsAndCursors()
{
    // The bitmaps at twice the pixels keep their formats; Dead still covers Live.
    const QImage live = AssetCatalogue::bitmap("Live", 2);
    const QImage dead = AssetCatalogue::bitmap("dead", 2);
    QCOMPARE(live.size(), QSize(140, 140));
    QCOMPARE(dead.size(), QSize(144, 144));
    QCOMPARE(live.devicePixelRatio(), 2.0);
    QCOMPARE(qFromLittleEndian<quint16>(AssetCatalogue::data("Live@2x").constData() + 14), quint16(8));
    QCOMPARE(qFromLittleEndian<quint16>(AssetCatalogue::data("Dead@2x").constData() + 14), quint16(4));
    QImage surface(200, 200, QImage::Format_RGB888);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    painter.drawImage(QRect(20, 20, 140, 140), live);
    painter.drawImage(QRect(20, 20, 144, 144), dead);
    painter.end();
    QImage unmarked = dead;
    unmarked.setDevicePixelRatio(1);
    QCOMPARE(surface.copy(20, 20, 144, 144), unmarked);
    for (const QImage &image : {live, dead})
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                    QPoint(image.width() - 1, image.height() - 1)})
            QCOMPARE(image.pixel(corner), qRgb(255, 255, 255));

    // The hammers at 64x64 with their hotspots on the handle, black, white or transparent.
    const struct { const char *name; QPoint hotspot; } hammers[] = {{"Malet", {30, 34}}, {"MaletDown", {34, 20}}};
    for (const auto &hammer : hammers) {
        const auto cursor = AssetCatalogue::cursor(hammer.name, 2);
        QVERIFY(cursor);
        QCOMPARE(cursor->scale, 2);
        QCOMPARE(cursor->image.size(), QSize(64, 64));
        QCOMPARE(cursor->hotspot, hammer.hotspot);
        QCOMPARE(qAlpha(cursor->image.pixel(hammer.hotspot)), 255);
        const QByteArray file = AssetCatalogue::data(QStringLiteral("%1@2x").arg(hammer.name));
        const int offset = 22 + 40 + 8;
        for (int i = 0; i < 512; ++i)
            QCOMPARE(uchar(file[offset + i]) & uchar(file[offset + 512 + i]), 0);
        QVERIFY(!AssetCatalogue::decodeCursor(file.left(600)));
        // A file of the other size is not taken for the version asked for.
        QCOMPARE(AssetCatalogue::cursor(hammer.name, 1)->image.size(), QSize(32, 32));
    }
}

// A version that cannot be read raises the same error as the 1:1 asset would.
void AssetTest::badVersionsRaiseTheSameErrors()
{
    try {
        AssetCatalogue::bitmap("Zombie", 2);
        QFAIL("no error");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("Ressource Zombie wurde nicht gefunden"));
    }
    QCOMPARE(jpegError(AssetCatalogue::data("Form1.Image3@2x").left(100)), QStringLiteral("JPEG-Fehler #%1").arg(JERR_NO_IMAGE));
    QVERIFY_THROWS_EXCEPTION(AppError, AssetCatalogue::windowPicture("Form1.Image99", 2));
    QVERIFY(!AssetCatalogue::cursor("Malet@2x", 2));
}

void AssetTest::trailingBytesChangeNothing_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qsizetype>("imageBytes");
    const auto &fixed = storedLayout().fixed;
    for (auto picture = fixed.cbegin(); picture != fixed.cend(); ++picture)
        QTest::newRow(qPrintable(picture.key())) << picture.key() << picture->imageBytes;
}

// The picture ends at its first end-of-image marker, after exactly the stored
// image length, and decodes from those bytes alone as from the whole.
void AssetTest::trailingBytesChangeNothing()
{
    QFETCH(QString, key);
    QFETCH(qsizetype, imageBytes);
    const QByteArray whole = AssetCatalogue::data(key);
    QVERIFY2(!whole.isEmpty(), qPrintable(key));
    QCOMPARE(walk(whole).endOfImage, imageBytes);
    QCOMPARE(whole.size(), imageBytes + trailingBytes(key));
    QCOMPARE(Jpeg::decode(whole.left(imageBytes)), Jpeg::decode(whole));
}

void AssetTest::storedPictureDataAddsUp()
{
    qsizetype total = 0;
    int pictures = 0;
    for (const QString &key : AssetCatalogue::keys()) {
        const QByteArray bytes = AssetCatalogue::data(key);
        if (bytes.startsWith("\xFF\xD8")) {
            total += bytes.size();
            ++pictures;
        }
    }
    QCOMPARE(pictures, 33);
    QCOMPARE(total, storedLayout().total);
}

void AssetTest::damagedPicturesRaiseTheDecoderNumber_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    const QByteArray good = AssetCatalogue::data("Form1.Image10");
    const auto number = [](int code) { return QStringLiteral("JPEG-Fehler #%1").arg(code); };
    QByteArray noStart = good;
    noStart[1] = 0x00;
    QTest::newRow("no start of image") << noStart << number(JERR_NO_SOI);
    QTest::newRow("cut inside the header") << good.left(100) << number(JERR_NO_IMAGE);
    QByteArray precision = good;
    const qsizetype frame = precision.indexOf("\xFF\xC0");
    QVERIFY(frame > 0);
    precision[frame + 4] = 12;
    QTest::newRow("twelve-bit samples") << precision << number(JERR_BAD_PRECISION);
    QTest::newRow("empty") << QByteArray() << number(JERR_INPUT_EMPTY);
}

void AssetTest::damagedPicturesRaiseTheDecoderNumber()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QCOMPARE(jpegError(bytes), message);
    // A truncated scan is only a warning: the picture shows what was decoded.
    const QByteArray good = AssetCatalogue::data("Form8.Image3");
    QCOMPARE(jpegError(good.left(good.size() / 2)), QString());
}

void AssetTest::cursors_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("hotspot");
    QTest::addColumn<QRect>("handle");
    QTest::newRow("Malet") << "Malet" << QPoint(15, 17) << QRect(QPoint(13, 10), QPoint(17, 29));
    QTest::newRow("MaletDown") << "MaletDown" << QPoint(17, 10) << QRect(QPoint(9, 8), QPoint(29, 12));
}

void AssetTest::cursors()
{
    QFETCH(QString, name);
    QFETCH(QPoint, hotspot);
    QFETCH(QRect, handle);
    const auto cursor = AssetCatalogue::cursor(name);
    QVERIFY(cursor);
    QCOMPARE(cursor->image.size(), QSize(32, 32));
    QCOMPARE(cursor->hotspot, hotspot);
    QVERIFY(handle.contains(hotspot));
    QCOMPARE(qAlpha(cursor->image.pixel(hotspot)), 255);

    // Every pixel is black, white or transparent: no AND bit 1 with XOR bit 1.
    const QByteArray file = AssetCatalogue::data(name);
    const int offset = 22 + 40 + 8;
    for (int i = 0; i < 128; ++i)
        QCOMPARE(uchar(file[offset + i]) & uchar(file[offset + 128 + i]), 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const QRgb pixel = cursor->image.pixel(x, y);
            QVERIFY(qAlpha(pixel) == 0 || pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255));
        }
    QVERIFY(!AssetCatalogue::decodeCursor(file.left(100)));
}

void AssetTest::hammerHandlesRunClean_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QRect>("handle"); // from the head to the foot, the outline included
    QTest::addColumn<bool>("upright");
    QTest::newRow("MaletDown") << "MaletDown" << 1 << QRect(QPoint(10, 8), QPoint(28, 12)) << false;
    QTest::newRow("Malet@2x") << "Malet" << 2 << QRect(QPoint(26, 20), QPoint(35, 57)) << true;
    QTest::newRow("MaletDown@2x") << "MaletDown" << 2 << QRect(QPoint(20, 16), QPoint(55, 25)) << false;
}

// A hammer's handle keeps its width from the head to the foot: a black
// outline on both sides without a notch or a step, transparent beside it,
// and inside it no black speck standing on its own.
void AssetTest::hammerHandlesRunClean()
{
    QFETCH(QString, name);
    QFETCH(int, scale);
    QFETCH(QRect, handle);
    QFETCH(bool, upright);
    const auto cursor = AssetCatalogue::cursor(name, scale);
    QVERIFY(cursor);
    const QImage &image = cursor->image;
    QCOMPARE(image.size(), QSize(32, 32) * scale);
    // positions along the handle and across it, turned into the image's
    const int first = upright ? handle.top() : handle.left(), last = upright ? handle.bottom() : handle.right();
    const int from = upright ? handle.left() : handle.top(), to = upright ? handle.right() : handle.bottom();
    const auto at = [&](int along, int across) {
        return image.pixel(upright ? QPoint(across, along) : QPoint(along, across));
    };
    const QRgb black = qRgb(0, 0, 0);
    for (int along = first; along <= last; ++along) {
        const QString where = QStringLiteral("%1 %2").arg(upright ? "row" : "column").arg(along);
        QVERIFY2(qAlpha(at(along, from - 1)) == 0 && qAlpha(at(along, to + 1)) == 0, qPrintable(where));
        QVERIFY2(at(along, from) == black && at(along, to) == black, qPrintable(where));
        for (int across = from + 1; across < to; ++across) {
            QVERIFY2(qAlpha(at(along, across)) == 255, qPrintable(where));
            if (at(along, across) != black)
                continue;
            bool joined = false;
            for (int d = 0; d < 9 && !joined; ++d)
                joined = d != 4 && at(along + d / 3 - 1, across + d % 3 - 1) == black;
            QVERIFY2(joined, qPrintable(QStringLiteral("a lone black speck at %1, across %2").arg(where).arg(across)));
        }
    }
}

void AssetTest::sharperHammersTakeTheOneToOneShapes_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Malet") << "Malet";
    QTest::newRow("MaletDown") << "MaletDown";
}

// The 64x64 hammer covers what the 32x32 one covers with every pixel doubled,
// give or take a few pixels where the corners are rounded on the finer grid:
// the same flat head ends and square handle end, nothing drawn beside it.
void AssetTest::sharperHammersTakeTheOneToOneShapes()
{
    QFETCH(QString, name);
    const auto small = AssetCatalogue::cursor(name, 1);
    const auto sharp = AssetCatalogue::cursor(name, 2);
    QVERIFY(small && sharp);
    int both = 0, either = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool inSmall = qAlpha(small->image.pixel(x / 2, y / 2)) != 0;
            const bool inSharp = qAlpha(sharp->image.pixel(x, y)) != 0;
            both += inSmall && inSharp;
            either += inSmall || inSharp;
        }
    QVERIFY2(both * 100 >= either * 99, qPrintable(QStringLiteral("%1 of %2 pixels shared").arg(both).arg(either)));
}

void AssetTest::deadCoversLive()
{
    const QImage live = AssetCatalogue::bitmap("Live");
    const QImage dead = AssetCatalogue::bitmap("Dead");
    QCOMPARE(live.size(), QSize(70, 70));
    QCOMPARE(dead.size(), QSize(72, 72));
    QImage surface(100, 100, QImage::Format_RGB888);
    surface.fill(Qt::white);
    QPainter painter(&surface);
    painter.drawImage(10, 10, live);
    painter.drawImage(10, 10, dead);
    painter.end();
    QCOMPARE(surface.copy(10, 10, 72, 72), dead);
    for (const QImage &image : {live, dead})
        for (const QPoint corner : {QPoint(0, 0), QPoint(image.width() - 1, 0), QPoint(0, image.height() - 1),
                                    QPoint(image.width() - 1, image.height() - 1)})
            QCOMPARE(image.pixel(corner), qRgb(255, 255, 255));
}

void AssetTest::bitmapsHaveTheirFormats()
{
    const QByteArray live = AssetCatalogue::data("Live");
    const QByteArray dead = AssetCatalogue::data("Dead");
    QCOMPARE(qFromLittleEndian<quint16>(live.constData() + 14), quint16(8));
    QCOMPARE(qFromLittleEndian<quint16>(dead.constData() + 14), quint16(4));
    auto coloursUsed = [](const QImage &image) {
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                colours.insert(image.pixel(x, y));
        return colours;
    };
    QCOMPARE(coloursUsed(AssetCatalogue::bitmap("live")).size(), 34);
    const auto deadColours = coloursUsed(AssetCatalogue::bitmap("Dead"));
    QCOMPARE(deadColours.size(), 5);
    const QSet<QRgb> vga = {qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0),
                            qRgb(0, 0, 128), qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                            qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0),
                            qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    QVERIFY(vga.contains(deadColours));
}

void AssetTest::unknownBitmapIsReported()
{
    try {
        AssetCatalogue::bitmap("Zombie");
        QFAIL("no error");
    } catch (const AppError &error) {
        QCOMPARE(error.message(), QStringLiteral("Ressource Zombie wurde nicht gefunden"));
    }
}

void AssetTest::windowIconsAreTheApplicationIcon()
{
    const QByteArray main = AssetCatalogue::data("MAINICON");
    QCOMPARE(main.size(), 766);
    for (const char *key : {"Form4.Icon", "Form7.Icon", "OptionsDlg.Icon", "SwatForm.Icon"}) {
        const QByteArray icon = AssetCatalogue::data(key);
        QCOMPARE(icon.size(), 766);
        QCOMPARE(icon.mid(22), main.mid(22));
    }
    const QImage image = AssetCatalogue::applicationIconImage();
    QCOMPARE(image.size(), QSize(32, 32));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0); // outside the oval
    QCOMPARE(qAlpha(image.pixel(16, 16)), 255);
}

namespace {

// Whether an icon is drawn for its pixels rather than enlarged from a smaller
// one: pixel repetition leaves every aligned 2x2 block of one colour.
bool drawnForItsPixels(const QImage &image)
{
    int mixed = 0, blocks = 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x + 1 < image.width(); x += 2, ++blocks) {
            const QRgb c = image.pixel(x, y);
            if (image.pixel(x + 1, y) != c || image.pixel(x, y + 1) != c || image.pixel(x + 1, y + 1) != c)
                ++mixed;
        }
    return mixed * 20 >= blocks; // at least one block in twenty
}

} // namespace

void AssetTest::windowIconsCarryTheSharperIcon_data()
{
    QTest::addColumn<QString>("key");
    // the application's, those of the windows with an icon of their own, and
    // one of a window without (it gets the application's)
    QTest::newRow("application") << QString();
    for (const char *key : {"Form4.Icon", "Form7.Icon", "OptionsDlg.Icon", "SwatForm.Icon", "Form2.Icon"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

// Every window icon holds the stored 32x32 icon and, for screens of twice the
// density, the application icon drawn at 64x64 with its own alpha, transparent
// outside the oval: not the 32x32 one with every pixel repeated.
void AssetTest::windowIconsCarryTheSharperIcon()
{
    QFETCH(QString, key);
    const QImage sharper = AssetCatalogue::decodeIcon(AssetCatalogue::data("mainicon@2x"));
    QCOMPARE(sharper.size(), QSize(64, 64));
    QVERIFY(sharper.hasAlphaChannel());
    QCOMPARE(qAlpha(sharper.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(sharper.pixel(63, 63)), 0);
    QCOMPARE(qAlpha(sharper.pixel(32, 32)), 255);
    QVERIFY(drawnForItsPixels(sharper));

    const QIcon icon = key.isEmpty() ? AssetCatalogue::applicationIcon() : AssetCatalogue::windowIcon(key);
    QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(32, 32), QSize(64, 64)}));
    const QImage oneToOne = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(oneToOne, AssetCatalogue::applicationIconImage().convertToFormat(QImage::Format_ARGB32));
    QImage twice = icon.pixmap(QSize(32, 32), 2.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(twice.devicePixelRatio(), 2.0);
    twice.setDevicePixelRatio(1.0);
    QCOMPARE(twice, sharper.convertToFormat(QImage::Format_ARGB32));
}

void AssetTest::launcherIconsAreDrawnAtTheirSizes_data()
{
    QTest::addColumn<int>("size");
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d", size) << size;
}

// The application icon for launchers, installed into the desktop's icon theme:
// a PNG with alpha at each size, drawn for it (no pixel repeated from a
// smaller one), the oval opaque in the middle and the corners transparent;
// beside them the scalable drawing.
void AssetTest::launcherIconsAreDrawnAtTheirSizes()
{
    QFETCH(int, size);
    const QString folder = QStringLiteral(KIRMES_ASSETS_DIR "/icons/");
    QImage icon(folder + QStringLiteral("kirmes-%1.png").arg(size), "PNG");
    QVERIFY2(!icon.isNull(), qPrintable(QStringLiteral("kirmes-%1.png").arg(size)));
    QCOMPARE(icon.size(), QSize(size, size));
    QVERIFY(icon.hasAlphaChannel());
    icon = icon.convertToFormat(QImage::Format_ARGB32);
    for (const QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(icon.pixel(corner)), 0);
    QCOMPARE(qAlpha(icon.pixel(size / 2, size / 2)), 255);
    QVERIFY(drawnForItsPixels(icon));

    QFile svg(folder + QStringLiteral("kirmes.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
}

void AssetTest::decodingIsLazyAndOnce()
{
    const int before = Jpeg::decodeCount();
    Picture picture;
    picture.resize(105, 73);
    picture.setAssetKey("Form1.Image3");
    QCOMPARE(Jpeg::decodeCount(), before); // loading reads the header only
    QVERIFY(!picture.picture()->isDecoded());
    QCOMPARE(picture.picture()->width(), 142);
    picture.grab();
    QCOMPARE(Jpeg::decodeCount(), before + 1);
    picture.grab();
    picture.repaint();
    QCOMPARE(Jpeg::decodeCount(), before + 1);
}

void AssetTest::picturesDecodedAheadAreDecodedOnce()
{
    const QImage banner = Jpeg::decode(AssetCatalogue::data("Form1.Image1"));
    const QImage bottle = Jpeg::decode(AssetCatalogue::data("Form1.Image6"));
    const int before = Jpeg::decodeCount();
    AheadWorker worker;
    QVERIFY(worker.hasThread());
    AssetCatalogue::decodeAhead({"Form1.Image1", "Form1.Image6"});
    const auto first = AssetCatalogue::windowPicture("Form1.Image1");
    const auto second = AssetCatalogue::windowPicture("Form1.Image6");
    QCOMPARE(first->image(), banner);
    QCOMPARE(second->image(), bottle);
    QCOMPARE(first->image(), banner);
    QCOMPARE(Jpeg::decodeCount(), before + 2);
    // The worker's result goes to the first window that loads the picture; another
    // copy of it decodes on its own first use.
    const auto again = AssetCatalogue::windowPicture("Form1.Image1");
    QVERIFY(!again->isDecoded());
    QCOMPARE(again->image(), banner);
    QCOMPARE(Jpeg::decodeCount(), before + 3);
}

void AssetTest::iconsDecodedAheadAreTheIconsDecodedOnTheSpot()
{
    const QImage main = AssetCatalogue::decodeIcon(AssetCatalogue::data("MAINICON"));
    const QImage options = AssetCatalogue::decodeIcon(AssetCatalogue::data("OptionsDlg.Icon"));
    QCOMPARE(main.size(), QSize(32, 32));
    AheadWorker worker;
    QVERIFY(worker.hasThread());
    AssetCatalogue::decodeIconsAhead({"OptionsDlg.Icon", "MAINICON"});
    QCOMPARE(AssetCatalogue::windowIcon("OptionsDlg.Icon").pixmap(32, 32).toImage(),
             QPixmap::fromImage(options).toImage());
    QCOMPARE(AssetCatalogue::applicationIconImage(), main);
    // Taken once; a later request decodes again, to the same picture.
    QCOMPARE(AssetCatalogue::applicationIconImage(), main);
}

QTEST_MAIN(AssetTest)
#include "tst_assets.moc"
