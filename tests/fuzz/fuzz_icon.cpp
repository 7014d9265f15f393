// The icon decoder on arbitrary bytes: a picture or nothing.

#include "assets/AssetCatalogue.h"
#include "Feedback.h"

#include <cstdint>

KIRMES_FEEDBACK_COUNTERS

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
