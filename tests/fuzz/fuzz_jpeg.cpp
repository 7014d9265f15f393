// The JPEG decoder on arbitrary bytes: a picture of the size its header gives,
// or the program's error "JPEG-Fehler #n"; never a crash, a hang or a huge
// allocation (the decoder refuses pictures above its pixel and scan limits).

#include "platform/AppError.h"
#include "assets/Jpeg.h"
#include "Feedback.h"

#include <QByteArray>
#include <cstdint>
#include <cstdlib>

KIRMES_FEEDBACK_COUNTERS

namespace {

void noteError(int stage, const AppError &error)
{
    if (!error.message().startsWith(QStringLiteral("JPEG-Fehler #")))
        std::abort();
    feedback::note(stage, error.message().mid(13).toUInt());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    Jpeg::Header header;
    try {
        header = Jpeg::readHeader(bytes);
    } catch (const AppError &error) {
        noteError(1, error);
        return 0;
    }
    feedback::note(2, header.components * 64 + header.lumaH * 8 + header.lumaV);
    feedback::note(3, header.progressive * 2 + header.hasRestartInterval);
    feedback::note(4, feedback::magnitude(header.width) * 32 + feedback::magnitude(header.height));
    try {
        const QImage image = Jpeg::decode(bytes);
        if (image.width() != header.width || image.height() != header.height
            || image.format() != QImage::Format_RGB888)
            std::abort();
        feedback::note(5, 0);
    } catch (const AppError &error) {
        noteError(6, error);
    }
    return 0;
}
