#pragma once

#include <QByteArray>
#include <QImage>
#include <functional>

namespace Jpeg {

// Pictures beyond these limits are refused with "JPEG-Fehler #n" (the decoder's
// numbers for "image too big" and for a bad progression): a few damaged bytes
// could otherwise ask for gigabytes of memory or for thousands of passes over
// the picture. The catalogue's pictures stay far below both (at most 241,164
// pixels and 10 scans).
inline constexpr long long PixelLimit = 4LL * 1024 * 1024;
inline constexpr int ScanLimit = 500;

struct Header
{
    int width = 0;
    int height = 0;
    bool progressive = false;
    int components = 0;
    int lumaH = 0, lumaV = 0; // sampling factors of the first component
    bool hasRestartInterval = false;
};

// Reads only the frame header. A fatal decoder error raises AppError
// "JPEG-Fehler #n" with libjpeg's message number; warnings are ignored.
Header readHeader(const QByteArray &data);

// Decodes the scans into a 24-bit RGB image with libjpeg's default settings
// (accurate integer IDCT, fancy upsampling), stopping at the first end-of-image
// marker. Errors as readHeader; pictures above PixelLimit or with more than
// ScanLimit scans raise it too.
QImage decode(const QByteArray &data);

// How many scan decodes the process has run, on any thread; lets tests and
// benchmarks see that pictures are decoded lazily and only once.
int decodeCount();

} // namespace Jpeg

// A window picture as a window holds it: the compressed bytes, with only the
// header read when the window loads it and the scans decoded on first use.
class JpegPicture
{
public:
    explicit JpegPicture(QByteArray data);
    // A picture whose scans are decoded elsewhere: the first use takes them from
    // there (which may decode them, or wait for them) instead of decoding, and
    // takes their error if they failed.
    JpegPicture(QByteArray data, std::function<QImage()> scans);

    int width() const { return header.width; }
    int height() const { return header.height; }
    bool isDecoded() const { return !decoded.isNull(); }
    // Decodes on the first call and keeps the result. A picture that fails to
    // decode raises its error once and is blank from then on, so repaints do not
    // bring the error back again and again.
    const QImage &image() const;
    const QByteArray &data() const { return bytes; }
    // The device pixel ratio the decoded image carries: 2 for a picture drawn at
    // twice the pixels, so that it is drawn at the size of the 1:1 picture.
    void setDevicePixelRatio(qreal ratio);

private:
    QByteArray bytes;
    Jpeg::Header header;
    mutable QImage decoded;
    mutable std::function<QImage()> pending;
    mutable bool failed = false;
    qreal ratio = 1.0;
};
