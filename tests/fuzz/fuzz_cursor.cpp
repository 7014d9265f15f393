// The cursor decoder on arbitrary bytes: a 32x32 cursor (scale 1) or a 64x64
// one (scale 2) with its hotspot on the image, or nothing.

#include "assets/AssetCatalogue.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<CursorImage> cursor = AssetCatalogue::decodeCursor(bytes);
    if (cursor
        && ((cursor->scale != 1 && cursor->scale != 2) || cursor->image.size() != QSize(32, 32) * cursor->scale
            || !cursor->image.rect().contains(cursor->hotspot)))
        std::abort();
    return 0;
}
