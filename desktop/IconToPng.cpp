// Build tool: turns the program's icon (a 32x32 Windows icon) into the PNG files
// of the desktop's icon theme, one per size. Larger sizes repeat every pixel so
// the little icon stays crisp instead of being blurred by the desktop.
//   IconToPng <icon.ico> <theme folder> <name> <size>...
// writes <theme folder>/<size>x<size>/apps/<name>.png for every size.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "usage: IconToPng <icon.ico> <theme folder> <name> <size>...\n");
        return 2;
    }
    const QImage icon(args[1], "ICO");
    if (icon.isNull()) {
        std::fprintf(stderr, "IconToPng: cannot read %s\n", qPrintable(args[1]));
        return 1;
    }
    for (const QString &sizeText : args.mid(4)) {
        const int size = sizeText.toInt();
        if (size <= 0) {
            std::fprintf(stderr, "IconToPng: bad size %s\n", qPrintable(sizeText));
            return 2;
        }
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[2]).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, args[3]);
        const QImage scaled = icon.convertToFormat(QImage::Format_ARGB32)
                                  .scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!QDir().mkpath(folder) || !scaled.save(file, "PNG")) {
            std::fprintf(stderr, "IconToPng: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
