#pragma once

#include <QByteArray>
#include <QImage>
#include <QPoint>

// Byte-exact writers for the file formats the program carries.

enum class JpegMode { Baseline, Progressive };

// The encoder's choices beyond the quality, for a picture that needs them.
// With none set the tables are libjpeg's at the quality.
struct JpegTuning {
    // The chrominance tables at this many steps of quality above the
    // luminance's (at most 100): sharp edges between strong colours keep
    // their hue instead of ringing into the colour opposite.
    int chromaGain = 0;
    // Where not 0, the largest step of the luminance's DC coefficient and of
    // its two lowest AC coefficients: smooth fades come out without 8x8 steps.
    int lumaDcStep = 0;
    int lumaLowStep = 0;
};

// JFIF, YCbCr 4:2:0, Huffman, no restart markers; `trailing` filler bytes
// (never 0xFF) follow the end-of-image marker. The density is `dotsPerInch`,
// or where that is 0, 96 dots per inch times the image's device pixel ratio.
QByteArray encodeJpeg(const QImage &image, JpegMode mode, int quality, int trailing, int dotsPerInch = 0,
                      const JpegTuning &tuning = {});
// The same at the best quality whose image, up to and with its end-of-image
// marker, takes at most `imageBytes`; comment segments fill it up to exactly
// that many. `quality` receives the quality chosen.
QByteArray encodeJpegSized(const QImage &image, JpegMode mode, int imageBytes, int trailing,
                           int *quality = nullptr, const JpegTuning &tuning = {});

// 32x32, 16 colours (standard VGA palette), with AND mask; 766 bytes.
// `pixels` holds palette indices, `opaque` false means transparent.
QByteArray encodeIcon(const QImage &indexed32, const QImage &maskOpaque);

// A square icon of up to 255 pixels in true colour: 32 bits per pixel with
// alpha, and the AND mask set where a pixel is wholly transparent.
QByteArray encodeIconArgb(const QImage &image);

// Monochrome cursor, 32x32 or 64x64. `shape`: Format_Indexed8 where
// 0 = transparent, 1 = black, 2 = white.
QByteArray encodeCursor(const QImage &shape, QPoint hotspot);

// DIB without file header, from an indexed image (palette = colour table).
QByteArray encodeDib(const QImage &indexed, int bitsPerPixel);

// Bytes after the first end-of-image marker, or -1 without a marker.
int trailingAfterEoi(const QByteArray &jpeg);

QVector<QRgb> vgaPalette();
