/*
 * Turns images into the bytes of JPEG, icon, cursor and DIB data, and measures what follows a
 * JPEG's end marker. The bitmap formats are assembled by hand from small little-endian writers
 * that append to one growing array, so the order of the calls is the file layout. The JPEG
 * functions share one libjpeg encoder; around its result they add comment segments inside the
 * image or filler after it. Sizes in the icon and cursor directories are computed before the data
 * is written and must agree with what the loops append. Failures are reported by throwing
 * std::runtime_error.
 */
#include "formats.h"

#include <QtEndian>
#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>
#include <string>

namespace {

// Low byte first, keeping only the low 16 bits: 766 (0x02FE) becomes FE 02.
void put16(QByteArray &b, int v)
{
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, int(v & 0xffff));
    put16(b, int(v >> 16));
}

// Writes the 40-byte BITMAPINFOHEADER. A positive height means rows are stored bottom-up, which is
// why the writers below loop y downwards. For icons and cursors the height passed is twice the
// picture's, as it counts the colour rows and the AND mask together.
void putInfoHeader(QByteArray &b, int w, int h, int bpp, quint32 imageBytes, quint32 coloursUsed)
{
    put32(b, 40);
    put32(b, quint32(w));
    put32(b, quint32(h));
    put16(b, 1);
    put16(b, bpp);
    put32(b, 0);           // BI_RGB
    put32(b, imageBytes);
    put32(b, 0);
    put32(b, 0);
    put32(b, coloursUsed);
    put32(b, 0);
}

// Palette entries are stored blue, green, red and a reserved zero, so any alpha in the colour is
// dropped.
void putRgbQuad(QByteArray &b, QRgb c)
{
    b.append(char(qBlue(c)));
    b.append(char(qGreen(c)));
    b.append(char(qRed(c)));
    b.append(char(0));
}

// libjpeg requires that error_exit does not return. Its default handler ends the process; this one
// turns the message into an exception.
[[noreturn]] void jpegFail(j_common_ptr cinfo)
{
    char msg[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, msg);
    throw std::runtime_error(msg);
}

} // namespace

// The position in this list is the pixel value stored in an icon, so images handed to encodeIcon
// must use the same order. Light grey is 7 and dark grey is 8.
QVector<QRgb> vgaPalette()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
            qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

namespace {

QByteArray encodeJpegImage(const QImage &source, JpegMode mode, int quality, int dotsPerInch = 0,
                           const JpegTuning &tuning = {})
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);

    jpeg_compress_struct cinfo {};
    jpeg_error_mgr jerr {};
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // an error.
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = jpegFail;
    jpeg_create_compress(&cinfo);

    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);

    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo); // JFIF, YCbCr, luminance 2x2, chrominance 1x1
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (tuning.chromaGain) {
        // libjpeg sets both tables from one quality: the chrominance's is taken
        // from a setting at its own
        const JQUANT_TBL luma = *cinfo.quant_tbl_ptrs[0];
        jpeg_set_quality(&cinfo, qMin(100, quality + tuning.chromaGain), TRUE);
        *cinfo.quant_tbl_ptrs[0] = luma;
    }
    // the tables are in natural order: the DC coefficient first, then the
    // lowest horizontal (1) and vertical (8) frequencies
    JQUANT_TBL &luma = *cinfo.quant_tbl_ptrs[0];
    // The minimum means tuning can only refine a step: with a limit of 4, a step of 16 becomes 4
    // while a step of 2 stays 2.
    if (tuning.lumaDcStep)
        luma.quantval[0] = qMin<UINT16>(luma.quantval[0], UINT16(tuning.lumaDcStep));
    if (tuning.lumaLowStep)
        for (int i : {1, 8})
            luma.quantval[i] = qMin<UINT16>(luma.quantval[i], UINT16(tuning.lumaLowStep));
    cinfo.optimize_coding = TRUE;
    cinfo.restart_interval = 0;
    cinfo.restart_in_rows = 0;
    cinfo.write_Adobe_marker = FALSE;
    cinfo.write_JFIF_header = TRUE;
    // 96 dots per inch, as the pictures were laid out, times the scale they were
    // drawn at, unless the caller knows the size it is printed at
    cinfo.density_unit = 1;
    cinfo.X_density = UINT16(dotsPerInch ? dotsPerInch : qRound(96 * source.devicePixelRatio()));
    cinfo.Y_density = cinfo.X_density;
    if (mode == JpegMode::Progressive)
        jpeg_simple_progression(&cinfo);

    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // RGB888 stores three bytes per pixel in the order JCS_RGB expects, so the scan line goes
        // to libjpeg without copying.
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);

    // The bytes are copied because jpeg_mem_dest allocated the buffer with malloc, and releasing
    // it is left to the caller.
    QByteArray out(reinterpret_cast<const char *>(buffer), int(size));
    free(buffer);
    return out;
}

// Filler after the end-of-image marker: a slow ramp that never reaches 0xFF.
void appendFiller(QByteArray &jpeg, int trailing)
{
    // The remainder by 251 keeps each byte at 250 or below; the run starts 11, 48, 85.
    jpeg.reserve(jpeg.size() + trailing);
    for (int i = 0; i < trailing; ++i)
        jpeg.append(char((i * 37 + 11) % 251));
}

// Comment segments right after the JFIF segment that lengthen the image by
// exactly `extra` bytes (0 or at least 4, the size of an empty segment).
QByteArray withComment(const QByteArray &jpeg, int extra)
{
    if (extra == 0)
        return jpeg;
    if (extra < 4)
        throw std::runtime_error("comment padding below 4 bytes");
    // The two length bytes at offset 4 count themselves but not the marker. With the usual JFIF
    // length of 16 the insertion point is 4 + 16 = 20, just past that segment.
    const int afterJfif = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    static const QByteArray words = "Kirmes Tinkeln, 21. - 23. Oktober 2005. ";
    QByteArray segments;
    while (extra > 0) {
        // a segment holds at most 65533 bytes of text; never leave less than 4 for the next
        int take = qMin(extra, 65535 + 2);
        // For extra = 65539 a full segment of 65537 would leave 2 bytes, too few for another.
        // Taking 65533 instead leaves 6, which the next round can use.
        if (extra - take > 0 && extra - take < 4)
            take -= 4;
        // The length field leaves out the two marker bytes but includes its own two, so the text
        // is length - 2 bytes and an extra of 4 gives an empty segment.
        const int length = take - 2;
        segments.append(char(0xFF));
        segments.append(char(0xFE));
        segments.append(char(length >> 8));
        segments.append(char(length & 0xff));
        for (int i = 0; i < length - 2; ++i)
            segments.append(words[i % words.size()]);
        extra -= take;
    }
    QByteArray out = jpeg;
    out.insert(afterJfif, segments);
    return out;
}

} // namespace

QByteArray encodeJpeg(const QImage &source, JpegMode mode, int quality, int trailing, int dotsPerInch,
                      const JpegTuning &tuning)
{
    QByteArray out = encodeJpegImage(source, mode, quality, dotsPerInch, tuning);
    appendFiller(out, trailing);
    return out;
}

// Encodes the picture anew at each quality from 100 downwards until one fits, so a small budget
// costs many encodings. It throws if even quality 1 is too large.
QByteArray encodeJpegSized(const QImage &source, JpegMode mode, int imageBytes, int trailing,
                           int *quality, const JpegTuning &tuning)
{
    // The best quality that fits, then comment bytes up to the exact length.
    for (int q = 100; q >= 1; --q) {
        const QByteArray image = encodeJpegImage(source, mode, q, 0, tuning);
        const int extra = imageBytes - int(image.size());
        // A gap of 1 to 3 bytes cannot be filled by a comment segment, so that quality is passed
        // over and the next lower one tried.
        if (extra == 0 || extra >= 4) {
            QByteArray out = withComment(image, extra);
            appendFiller(out, trailing);
            if (quality)
                *quality = q;
            return out;
        }
    }
    throw std::runtime_error("picture does not fit in " + std::to_string(imageBytes) + " bytes");
}

int trailingAfterEoi(const QByteArray &jpeg)
{
    // Walk the marker segments and entropy-coded data up to the first EOI.
    int i = 2;
    const int n = jpeg.size();
    auto u8 = [&](int k) { return quint8(jpeg[k]); };
    while (i + 1 < n) {
        if (u8(i) != 0xFF) {
            ++i;
            continue;
        }
        const quint8 m = u8(i + 1);
        if (m == 0xD9)
            return n - (i + 2);
        // These have no length field: FF 00 is a data byte of 0xFF, D0 to D7 are restart markers.
        // A second FF may be the start of the real marker, so only one byte is skipped.
        if (m == 0x00 || m == 0xFF || (m >= 0xD0 && m <= 0xD7)) {
            i += (m == 0xFF) ? 1 : 2;
            continue;
        }
        // Jumping by the stored length keeps an FF D9 inside a comment or table from being taken
        // for the end of the image.
        const int len = (u8(i + 2) << 8) | u8(i + 3);
        i += 2 + len;
    }
    return -1;
}

QByteArray encodeIcon(const QImage &indexed, const QImage &maskOpaque)
{
    QByteArray b;
    put16(b, 0);
    put16(b, 1);
    put16(b, 1);
    // directory entry
    b.append(char(32));
    b.append(char(32));
    b.append(char(16));
    b.append(char(0));
    put16(b, 1);
    put16(b, 4);
    // 744 is 40 for the header, 64 for the palette, 512 for the pixels and 128 for the mask. The
    // data starts at 22, after the 6-byte header and one 16-byte directory entry.
    put32(b, 744);
    put32(b, 22);

    putInfoHeader(b, 32, 64, 4, 0, 0);
    for (QRgb c : vgaPalette())
        putRgbQuad(b, c);

    for (int y = 31; y >= 0; --y) {
        for (int x = 0; x < 32; x += 2) {
            auto px = [&](int xx) {
                // Transparent pixels are forced to index 0, black, because the colour is XORed
                // onto the background that the mask lets through.
                return maskOpaque.pixelIndex(xx, y) ? indexed.pixelIndex(xx, y) & 0xF : 0;
            };
            b.append(char((px(x) << 4) | px(x + 1)));
        }
    }
    for (int y = 31; y >= 0; --y) {
        for (int byte = 0; byte < 4; ++byte) {
            int v = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (!maskOpaque.pixelIndex(byte * 8 + bit, y))
                    v |= 0x80 >> bit;
            b.append(char(v));
        }
    }
    if (b.size() != 766)
        throw std::runtime_error("icon size");
    return b;
}

QByteArray encodeCursor(const QImage &shape, QPoint hotspot)
{
    const int n = shape.width(); // 32 or 64
    const int rowBytes = n / 8;  // a multiple of four: no padding
    QByteArray b;
    put16(b, 0);
    put16(b, 2);
    put16(b, 1);
    b.append(char(n));
    b.append(char(n));
    b.append(char(0));
    b.append(char(0));
    // In a cursor's directory entry the hotspot takes the place of the planes and bit count that
    // an icon has here.
    put16(b, hotspot.x());
    put16(b, hotspot.y());
    // Header, two palette entries and two one-bit planes: 304 bytes at 32 pixels, 1072 at 64.
    const quint32 bytes = quint32(40 + 8 + 2 * rowBytes * n);
    put32(b, bytes);
    put32(b, 22);

    putInfoHeader(b, n, 2 * n, 1, 0, 0);
    putRgbQuad(b, qRgb(0, 0, 0));
    putRgbQuad(b, qRgb(255, 255, 255));

    for (int y = n - 1; y >= 0; --y)
        for (int byte = 0; byte < rowBytes; ++byte) {
            int v = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (shape.pixelIndex(byte * 8 + bit, y) == 2)
                    v |= 0x80 >> bit;
            b.append(char(v));
        }
    // The AND plane is set only for transparent pixels. Black is then 0 in both planes, white is 1
    // in the first alone, and transparent is 1 here alone.
    for (int y = n - 1; y >= 0; --y)
        for (int byte = 0; byte < rowBytes; ++byte) {
            int v = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (shape.pixelIndex(byte * 8 + bit, y) == 0)
                    v |= 0x80 >> bit;
            b.append(char(v));
        }
    return b;
}

QByteArray encodeDib(const QImage &indexed, int bpp)
{
    const int w = indexed.width();
    const int h = indexed.height();
    // Rows are padded to a multiple of four bytes: 10 pixels at 4 bits are 40 bits, which gives a
    // stride of 8.
    const int stride = ((w * bpp + 31) / 32) * 4;
    const QVector<QRgb> table = indexed.colorTable();
    const int entries = 1 << bpp;

    QByteArray b;
    putInfoHeader(b, w, h, bpp, quint32(stride * h), 0);
    for (int i = 0; i < entries; ++i)
        putRgbQuad(b, i < table.size() ? table[i] : qRgb(0, 0, 0));

    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, 0);
        for (int x = 0; x < w; ++x) {
            const int v = indexed.pixelIndex(x, y);
            // Any depth other than 8 is packed as 4 bits, the left pixel in the high half. The
            // values must then be below 16, and the row must start zeroed because the halves are
            // ORed in.
            if (bpp == 8)
                row[x] = char(v);
            else
                row[x / 2] = char(row[x / 2] | (x % 2 ? v : v << 4));
        }
        b.append(row);
    }
    return b;
}

QByteArray encodeIconArgb(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    const int n = argb.width();
    if (argb.height() != n || n < 1 || n > 255)
        throw std::runtime_error("a true-colour icon is square and at most 255 pixels");
    // For n = 48 the mask stride is 8, so the image takes 9216 + 384 = 9600 bytes and the
    // directory entry says 9640.
    const int maskStride = ((n + 31) / 32) * 4;
    const quint32 imageBytes = quint32(4 * n * n + maskStride * n);
    QByteArray b;
    put16(b, 0);
    put16(b, 1);
    put16(b, 1);
    b.append(char(n));
    b.append(char(n));
    b.append(char(0)); // no palette
    b.append(char(0));
    put16(b, 1);
    put16(b, 32);
    put32(b, 40 + imageBytes);
    put32(b, 22);
    putInfoHeader(b, n, 2 * n, 32, imageBytes, 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            const QRgb c = argb.pixel(x, y);
            b.append(char(qBlue(c)));
            b.append(char(qGreen(c)));
            b.append(char(qRed(c)));
            b.append(char(qAlpha(c)));
        }
    for (int y = n - 1; y >= 0; --y) {
        QByteArray row(maskStride, 0);
        for (int x = 0; x < n; ++x)
            if (!qAlpha(argb.pixel(x, y)))
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        b.append(row);
    }
    return b;
}
