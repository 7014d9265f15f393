// The icon decoder on arbitrary bytes: a picture or nothing.

#include "assets/AssetCatalogue.h"
#include "Feedback.h"

#include <QBuffer>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

KIRMES_FEEDBACK_COUNTERS

// Qt reads icons through a plugin; without it every input would come back empty
// and the target would fuzz nothing.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    QImage sample(16, 16, QImage::Format_ARGB32);
    sample.fill(Qt::darkBlue);
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    if (!sample.save(&file, "ICO") || AssetCatalogue::decodeIcon(file.data()).size() != QSize(16, 16)) {
        std::fprintf(stderr, "fuzz_icon: Qt's icon reader is missing\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage image = AssetCatalogue::decodeIcon(bytes);
    feedback::note(1, image.isNull() ? 0 : image.depth() * 1024 + feedback::magnitude(image.width()) * 32
                                              + feedback::magnitude(image.height()) + 1);
    if (size >= 22)
        feedback::note(2, data[4] * 256 * 64 + data[6] * 64 + data[9]); // images, width and colours of the first
    return 0;
}
