// Draws every picture, cursor and icon of Kirmes and writes them, in the
// formats the program carries, to one folder: each picture, bitmap, cursor and
// the application icon also drawn at twice the pixels, and the map for print.
// Into a second folder it draws the application icon for launchers: an SVG and
// PNGs at the sizes of the desktop's icon theme. Given a third folder, also
// draws into it what is there to look at: a contact sheet of the
// catalogue (contact-sheet.png), one of the sharper set (contact-sheet-2x.png)
// and the hub as the program composes it at 1x and 2x (hub.png, hub-2x.png).
// The asset list (assets/assets.list) names the pictures with their sizes and
// codings; the stored layout (assets/stored-layout.txt) gives the total of the
// pictures' data and the pictures of fixed length with filler after them.
//
//   kirmes-artwork <asset list> <stored layout> <assets folder> <icons folder> [<sheets folder>]

#include "formats.h"
#include "paint.h"
#include "scenes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace {

struct JpegAsset {
    QString key;
    QSize size;
    JpegMode mode;
    int trailing = 0;
    int imageBytes = 0; // up to and with the end-of-image marker; 0 where the length is free
};

// The window pictures of the asset list, in its order: the lines that go on
// after the file name with "<width>x<height> baseline|progressive". Lines
// starting with '#', empty ones and those of the other assets are left out.
QVector<JpegAsset> readPictureList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + path).toStdString());
    QVector<JpegAsset> pictures;
    for (int number = 1; !file.atEnd(); ++number) {
        const QString line = QString::fromUtf8(file.readLine()).simplified();
        const QStringList fields = line.split(' ');
        if (line.isEmpty() || line.startsWith('#') || fields.size() == 1)
            continue;
        const QStringList size = fields.size() == 3 ? fields[1].split('x') : QStringList();
        bool across = false, down = false;
        const QSize pixels = size.size() == 2 ? QSize(size[0].toInt(&across), size[1].toInt(&down)) : QSize();
        const bool baseline = fields.size() == 3 && fields[2] == "baseline";
        if (!fields[0].endsWith(".jpg") || !across || !down || pixels.isEmpty()
            || (!baseline && fields[2] != "progressive"))
            throw std::runtime_error(QString("%1:%2: not understood: %3").arg(path).arg(number).arg(line)
                                         .toStdString());
        pictures.append({fields[0].chopped(4), pixels, baseline ? JpegMode::Baseline : JpegMode::Progressive});
    }
    return pictures;
}

// How the program stores its pictures: the data of all of them, filler
// included, and the pictures of fixed length, by key.
struct StoredLayout {
    qint64 total = 0;
    struct Fixed {
        int imageBytes;
        int trailing;
    };
    QMap<QString, Fixed> fixed;
};

// Reads lines of "total <bytes>" (once) and "filler <key> <image bytes>
// <filler bytes>"; lines starting with '#' and empty ones are left out.
StoredLayout readStoredLayout(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error(("cannot read " + path).toStdString());
    StoredLayout layout;
    for (int number = 1; !file.atEnd(); ++number) {
        const QString line = QString::fromUtf8(file.readLine()).simplified();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QStringList fields = line.split(' ');
        const auto count = [&](int i) {
            bool ok = false;
            const int n = i < fields.size() ? fields[i].toInt(&ok) : 0;
            return ok && n > 0 ? n : 0;
        };
        if (fields[0] == "total" && fields.size() == 2 && count(1) && !layout.total) {
            layout.total = count(1);
        } else if (fields[0] == "filler" && fields.size() == 4 && count(2) && count(3)
                   && !layout.fixed.contains(fields[1])) {
            layout.fixed.insert(fields[1], {count(2), count(3)});
        } else {
            throw std::runtime_error(QString("%1:%2: not understood: %3").arg(path).arg(number).arg(line)
                                         .toStdString());
        }
    }
    if (!layout.total)
        throw std::runtime_error(("no total in " + path).toStdString());
    return layout;
}

// The picture that takes up what the others leave of the total.
const QString balancingPicture = "Form1.Image1";

// The drawings made again at twice the pixels each way, for screens of a
// higher density, and the map at 3.5 times for the printout, which prints it
// 7 inches wide: its header says so, 2233 pixels over 7 inches being 319 an
// inch. All of them baseline, without filler.
constexpr double highDensity = 2.0;
constexpr int highDensityQuality = 88;
constexpr double printScale = 3.5;
constexpr int printQuality = 90;
constexpr int printWidthInches = 7;
// The sizes of the application icon in the desktop's icon theme.
constexpr int launcherIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The encoder's choices beyond the quality, by picture: the crowd seen from
// above, squeezed into its fixed length, spends more on colour so that the
// faces between red shirts keep no greenish halo; the crowd photo's fade into
// white keeps fine steps in its brightness so that it shows no 8x8 blocks;
// the Ja cap at twice the pixels keeps its gold rim free of bluish specks on
// the white around it.
JpegTuning tuningFor(const QString &key)
{
    if (key == "Form8.Image6")
        return {.chromaGain = 45};
    if (key == "Form1.Image2")
        return {.lumaDcStep = 4, .lumaLowStep = 10};
    if (key == "Form6.Image1@2x")
        return {.chromaGain = 7};
    return {};
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error(("cannot write " + path).toStdString());
}

// A contact sheet or preview, into the sheets folder.
void writeSheet(const QString &folder, const QString &name, const QImage &image)
{
    if (!image.save(folder + "/" + name, "PNG"))
        throw std::runtime_error(("cannot write " + folder + "/" + name).toStdString());
}

bool hasComment(const QByteArray &jpeg)
{
    const int afterJfif = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    return quint8(jpeg[afterJfif]) == 0xFF && quint8(jpeg[afterJfif + 1]) == 0xFE;
}

// Every picture of the program, drawn at the current drawing scale.
QMap<QString, QImage> drawPictures()
{
    QMap<QString, QImage> pictures = drawHub();
    pictures["Form2.Image1"] = drawFridayPoster();
    pictures["Form3.Image1"] = drawSaturdayPoster();
    pictures["Form4.Image1"] = drawSundayPoster();
    pictures["Form5.Image1"] = drawCalculator();
    pictures["Form6.Image1"] = drawBottleCap("Ja", 1);
    pictures["Form6.Image2"] = drawBottleCap("Nein", 2);
    pictures["Form6.Image3"] = drawSignature();
    pictures["Form6.Image4"] = drawFacePuller();
    pictures["Form7.Image1"] = drawMap();
    pictures["Form8.Image1"] = drawGalleryFrame();
    const QVector<QImage> photos = drawGalleryPhotos();
    for (int i = 0; i < photos.size(); ++i)
        pictures[QString("Form8.Image%1").arg(i + 2)] = photos[i];
    pictures["SwatForm.Image1"] = drawScoreboard();
    pictures["SwatForm.GameOverImage"] = drawGameOver();
    pictures["SwatForm.Image2"] = drawStartButton();
    return pictures;
}

// A picture as the contact sheet shows it: pixel for pixel, large ones cut
// to a part of them; `anchor` says where the part lies (0,0 top left, 1,1
// bottom right).
QImage sheetPicture(const QImage &img, QSize most, QPointF anchor = {0.5, 0.5})
{
    QImage shown = img;
    if (img.width() > most.width() || img.height() > most.height()) {
        const QSize cut(qMin(img.width(), most.width()), qMin(img.height(), most.height()));
        shown = img.copy(QRect(QPoint(qRound((img.width() - cut.width()) * anchor.x()),
                                      qRound((img.height() - cut.height()) * anchor.y())), cut));
    }
    shown.setDevicePixelRatio(1);
    return shown;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 5 || argc > 6) {
        std::fprintf(stderr, "usage: kirmes-artwork <asset list> <stored layout> <assets folder> <icons folder> "
                             "[<sheets folder>]\n");
        return 2;
    }
    const QString listPath = QString::fromLocal8Bit(argv[1]);
    const QString layoutPath = QString::fromLocal8Bit(argv[2]);
    const QString outDir = QString::fromLocal8Bit(argv[3]);
    const QString iconDir = QString::fromLocal8Bit(argv[4]);
    const QString sheetDir = argc > 5 ? QString::fromLocal8Bit(argv[5]) : QString();
    QDir().mkpath(outDir);
    QDir().mkpath(iconDir);
    if (!sheetDir.isEmpty())
        QDir().mkpath(sheetDir);
    loadFonts();

    const auto B = JpegMode::Baseline;
    QVector<SheetEntry> sheet;
    qint64 written = 0;
    try {
        QVector<JpegAsset> jpegs = readPictureList(listPath);
        // Image lengths and trailing byte counts as the program stores the pictures.
        const StoredLayout layout = readStoredLayout(layoutPath);
        const qint64 totalPictureBytes = layout.total;
        for (JpegAsset &a : jpegs) {
            const auto fixed = layout.fixed.constFind(a.key);
            if (fixed != layout.fixed.cend()) {
                a.imageBytes = fixed->imageBytes;
                a.trailing = fixed->trailing;
            }
        }
        for (const QString &key : layout.fixed.keys())
            if (std::none_of(jpegs.cbegin(), jpegs.cend(), [&](const JpegAsset &a) { return a.key == key; }))
                throw std::runtime_error(("the stored layout names " + key + ", which is no picture").toStdString());
        if (layout.fixed.contains(balancingPicture))
            throw std::runtime_error("the stored layout fixes the length of " + balancingPicture.toStdString()
                                     + ", which makes up the total");

        const QMap<QString, QImage> pictures = drawPictures();
        QStringList listed;
        for (const JpegAsset &a : jpegs)
            listed.append(a.key);
        listed.sort();
        if (pictures.keys() != listed)
            throw std::runtime_error(("the pictures drawn are not those listed in " + listPath).toStdString());
        for (const JpegAsset &a : jpegs) {
            const QImage img = pictures.value(a.key);
            if (img.size() != a.size)
                throw std::runtime_error(QString("%1 drawn at %2x%3, wanted %4x%5")
                                             .arg(a.key).arg(img.width()).arg(img.height())
                                             .arg(a.size.width()).arg(a.size.height()).toStdString());
        }

        // The pictures of free length share one quality: the highest that leaves the
        // balancing picture room to make up the total exactly.
        const auto balancing = std::find_if(jpegs.cbegin(), jpegs.cend(),
                                            [](const JpegAsset &a) { return a.key == balancingPicture; });
        if (balancing == jpegs.cend())
            throw std::runtime_error(("no " + balancingPicture + " in " + listPath).toStdString());
        qint64 fixedBytes = 0;
        for (const JpegAsset &a : jpegs)
            if (a.imageBytes)
                fixedBytes += a.imageBytes + a.trailing;
        QMap<QString, QByteArray> encoded;
        int sharedQuality = 0;
        int balancingQuality = 0;
        for (int q = 95; q >= 1 && !sharedQuality; --q) {
            QMap<QString, QByteArray> tries;
            qint64 sum = fixedBytes;
            for (const JpegAsset &a : jpegs)
                if (!a.imageBytes) {
                    tries[a.key] = encodeJpeg(pictures.value(a.key), a.mode, q, 0, 0, tuningFor(a.key));
                    sum += tries[a.key].size();
                }
            if (sum == totalPictureBytes || sum + 4 <= totalPictureBytes) {
                sharedQuality = q;
                encoded = tries;
                encoded[balancingPicture] =
                    encodeJpegSized(pictures.value(balancingPicture), balancing->mode,
                                    int(totalPictureBytes - (sum - tries[balancingPicture].size())), 0,
                                    &balancingQuality, tuningFor(balancingPicture));
            }
        }
        if (!sharedQuality)
            throw std::runtime_error("the pictures do not fit in the total");

        qint64 total = 0;
        for (const JpegAsset &a : jpegs) {
            const QImage img = pictures.value(a.key);
            int quality = sharedQuality;
            const QByteArray bytes = a.imageBytes
                ? encodeJpegSized(img, a.mode, a.imageBytes, a.trailing, &quality, tuningFor(a.key))
                : encoded.value(a.key);
            if (trailingAfterEoi(bytes) != a.trailing)
                throw std::runtime_error(("trailing bytes wrong in " + a.key).toStdString());
            if (a.imageBytes && bytes.size() - a.trailing != a.imageBytes)
                throw std::runtime_error(("image length wrong in " + a.key).toStdString());
            if (a.imageBytes)
                std::printf("%s: quality %d, %d bytes of image\n", qPrintable(a.key), quality, a.imageBytes);
            total += bytes.size();
            writeFile(outDir + "/" + a.key + ".jpg", bytes);
            QString coding = a.mode == JpegMode::Progressive ? "JPEG progressive" : "JPEG baseline";
            if (a.key == balancingPicture)
                quality = balancingQuality;
            coding += QString(" q%1").arg(quality);
            if (hasComment(bytes))
                coding += " +comment";
            if (a.trailing)
                coding += QString(" +%1 after EOI").arg(a.trailing);
            sheet.append({a.key, img, coding, bytes.size()});
        }
        if (total != totalPictureBytes)
            throw std::runtime_error("picture bytes add up to " + std::to_string(total));
        std::printf("pictures: %lld bytes, shared quality %d\n", static_cast<long long>(total), sharedQuality);

        // A small asset: its file, and its line on a contact sheet under its file's name.
        const auto writeSmall = [&](QVector<SheetEntry> &on, const QString &file, const SmallAsset &asset,
                                    const QString &coding) {
            writeFile(outDir + "/" + file, asset.bytes);
            on.append({file.section('.', 0, -2), asset.preview, coding, asset.bytes.size()});
        };
        const SmallAsset icon = makeAppIcon();
        for (const char *key : {"MAINICON", "Form4.Icon", "Form7.Icon", "OptionsDlg.Icon", "SwatForm.Icon"})
            writeFile(outDir + "/" + key + ".ico", icon.bytes);
        sheet.append({"MAINICON = Form4/Form7/OptionsDlg/SwatForm.Icon", icon.preview,
                      "ICO 32x32 4bpp + mask", icon.bytes.size()});

        writeSmall(sheet, "Live.dib", makeLive(), "DIB 8bpp, 34 colours");
        writeSmall(sheet, "Dead.dib", makeDead(), "DIB 4bpp VGA, 5 colours");
        writeSmall(sheet, "Malet.cur", makeMalet(32), "CUR 32x32 1bpp, hot 15,17");
        writeSmall(sheet, "MaletDown.cur", makeMaletDown(32), "CUR 32x32 1bpp, hot 17,10");

        written = sheet.size() + 4; // the icon stands for five files
        if (!sheetDir.isEmpty()) {
            writeSheet(sheetDir, "contact-sheet.png", drawContactSheet(sheet));
            writeSheet(sheetDir, "hub.png", composeHubPreview(pictures));
        }

        // The same drawings at twice the pixels; the sheet shows them pixel for pixel.
        QVector<SheetEntry> sheet2x;
        setDrawingScale(highDensity);
        const QMap<QString, QImage> sharp = drawPictures();
        if (!sheetDir.isEmpty())
            writeSheet(sheetDir, "hub-2x.png", composeHubPreview(sharp));
        qint64 sharpBytes = 0;
        for (const JpegAsset &a : jpegs) {
            const QImage img = sharp.value(a.key);
            if (img.size() != a.size * highDensity)
                throw std::runtime_error(QString("%1@2x drawn at %2x%3").arg(a.key).arg(img.width())
                                             .arg(img.height()).toStdString());
            const QByteArray bytes = encodeJpeg(img, B, highDensityQuality, 0, 0, tuningFor(a.key + "@2x"));
            writeFile(outDir + "/" + a.key + "@2x.jpg", bytes);
            sharpBytes += bytes.size();
            // the title, the frame and the Sunday poster show their lettering and ornament at the top left
            const bool topLeft = a.key == "Form1.Image1" || a.key == "Form8.Image1" || a.key == "Form4.Image1";
            sheet2x.append({a.key + "@2x", sheetPicture(img, {480, 360}, topLeft ? QPointF(0, 0) : QPointF(0.5, 0.5)),
                            QString("JPEG baseline q%1").arg(highDensityQuality), bytes.size()});
        }
        writeSmall(sheet2x, "Live@2x.dib", makeLive(), "DIB 140x140 8bpp, 34 colours");
        writeSmall(sheet2x, "Dead@2x.dib", makeDead(), "DIB 144x144 4bpp VGA");
        setDrawingScale(1);
        writeSmall(sheet2x, "Malet@2x.cur", makeMalet(64), "CUR 64x64 1bpp, hot 30,34");
        writeSmall(sheet2x, "MaletDown@2x.cur", makeMaletDown(64), "CUR 64x64 1bpp, hot 34,20");
        // The window icon at twice the pixels comes from the launchers' drawing.
        const QImage sharpIcon = drawLauncherIcon(64);
        writeSmall(sheet2x, "MAINICON@2x.ico", {encodeIconArgb(sharpIcon), sharpIcon}, "ICO 64x64 32bpp + mask");
        std::printf("pictures at 2x: %lld bytes, quality %d\n", static_cast<long long>(sharpBytes),
                    highDensityQuality);

        // The map for the printout.
        setDrawingScale(printScale);
        const QImage printMap = drawMap();
        setDrawingScale(1);
        if (printMap.size() != QSize(2233, 1323))
            throw std::runtime_error("print map drawn at the wrong size");
        const QByteArray printBytes =
            encodeJpeg(printMap, B, printQuality, 0, qRound(printMap.width() / double(printWidthInches)));
        writeFile(outDir + "/Form7.Image1@print.jpg", printBytes);
        sheet2x.append({"Form7.Image1@print", sheetPicture(printMap, {960, 560}),
                        QString("JPEG baseline q%1, 2233x1323").arg(printQuality), printBytes.size()});
        std::printf("print map: %lld bytes, quality %d\n", static_cast<long long>(printBytes.size()), printQuality);

        // The application icon for launchers and the desktop's icon theme.
        QVector<SheetEntry> launcher;
        for (int size : launcherIconSizes) {
            const QImage icon = drawLauncherIcon(size);
            const QString file = QString("kirmes-%1.png").arg(size);
            QByteArray png;
            {
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                icon.save(&buffer, "PNG");
            }
            writeFile(iconDir + "/" + file, png);
            launcher.append({file.chopped(4), icon, QString("PNG %1x%1").arg(size), int(png.size())});
        }
        const QByteArray svg = launcherIconSvg();
        writeFile(iconDir + "/kirmes.svg", svg);
        std::printf("launcher icons: %lld sizes and an SVG in %s\n", static_cast<long long>(launcher.size()),
                    qPrintable(iconDir));

        if (!sheetDir.isEmpty()) {
            writeSheet(sheetDir, "contact-sheet-2x.png", drawContactSheet(sheet2x));
            writeSheet(sheetDir, "launcher-icons.png", drawContactSheet(launcher));
        }
        written += sheet2x.size();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "kirmes-artwork: %s\n", e.what());
        return 1;
    }
    std::printf("wrote %lld assets to %s\n", static_cast<long long>(written), qPrintable(outDir));
    if (!sheetDir.isEmpty())
        std::printf("contact sheets and hub previews in %s\n", qPrintable(sheetDir));
    return 0;
}
