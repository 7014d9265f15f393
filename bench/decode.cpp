// Decodes every window picture through the catalogue, as the windows do on
// their first paint, and prints the time per round in microseconds.
//   bench_decode <rounds> [directory to write the JPEG files to]
#include "assets/AssetCatalogue.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 20;
    QStringList pictures;
    for (const QString &key : AssetCatalogue::keys())
        if (key.startsWith(QLatin1String("Form")) || key.startsWith(QLatin1String("SwatForm")))
            if (!key.endsWith(QLatin1String(".Icon")))
                pictures << key;
    if (argc > 2) {
        for (const QString &key : pictures) {
            QFile file(QDir(QString::fromLocal8Bit(argv[2])).filePath(key + QStringLiteral(".jpg")));
            file.open(QIODevice::WriteOnly);
            file.write(AssetCatalogue::data(key));
        }
    }
    std::vector<QByteArray> data;
    qint64 pixels = 0;
    for (const QString &key : pictures)
        data.push_back(AssetCatalogue::data(key));
    QElapsedTimer timer;
    timer.start();
    for (int round = 0; round < rounds; ++round)
        for (const QByteArray &bytes : data) {
            JpegPicture picture(bytes);
            pixels += picture.image().sizeInBytes();
        }
    const double perRound = double(timer.nsecsElapsed()) / 1000.0 / rounds;
    std::printf("pictures %lld decoded_bytes %lld us_per_round %.0f\n", static_cast<long long>(pictures.size()),
                static_cast<long long>(pixels / rounds), perRound);
    return 0;
}
