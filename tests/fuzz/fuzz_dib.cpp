// The bitmap decoder (an information header without file header, as the game's
// Live and Dead are stored) on arbitrary bytes: a picture or nothing.

#include "assets/AssetCatalogue.h"
#include "Feedback.h"

#include <QtEndian>

#include <cstdint>
#include <cstdlib>

KIRMES_FEEDBACK_COUNTERS

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QImage image = AssetCatalogue::decodeDib(bytes);
    if (!image.isNull() && image.format() != QImage::Format_RGB888)
        std::abort();
    if (size >= 40) {
        feedback::note(1, qFromLittleEndian<quint16>(data + 14) * 16 + qFromLittleEndian<quint32>(data + 16) % 16);
        feedback::note(2, feedback::magnitude(qFromLittleEndian<quint32>(data)));
    }
    feedback::note(3, image.isNull() ? 0 : feedback::magnitude(image.width()) * 32 + feedback::magnitude(image.height()) + 1);
    return 0;
}
