/*
 * Reads JPEG headers and pixels through libjpeg and turns its fatal errors into AppError
 * exceptions. readHeader() and decode() each pass a lambda to runDecoder(), which sets up the
 * decompressor, reads the header, runs the lambda and returns 0 or libjpeg's message code.
 * JpegPicture reads the header when constructed and puts off the pixels until image() is first
 * called, taking them from a supplied function or from decode().
 */
#include "assets/Jpeg.h"

#include "platform/AppError.h"

#include <atomic>
#include <utility>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

namespace {

// Atomic because decode() also runs on the worker thread for pictures decoded ahead.
std::atomic<int> decodes = 0;

struct ErrorManager
{
    // Must stay first: libjpeg knows only this part, and onFatal() casts its address back to the
    // whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

[[noreturn]] void onFatal(j_common_ptr cinfo)
{
    auto *manager = reinterpret_cast<ErrorManager *>(cinfo->err);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr, int) {}

// Ends a progressive picture whose scans go on past the limit.
void onProgress(j_common_ptr cinfo)
{
    if (cinfo->is_decompressor && reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > Jpeg::ScanLimit)
        ERREXIT(cinfo, JERR_BAD_PROGRESSION);
}

// The libjpeg work runs in a plain C-style frame so that longjmp skips no C++
// destructor; the error number is turned into the program's error afterwards.
template <class Work> int runDecoder(const QByteArray &data, Work &&work)
{
    jpeg_decompress_struct cinfo;
    ErrorManager errors;
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = onFatal;
    errors.pub.emit_message = onMessage;
    // Zero on the direct call; a fatal error in a later libjpeg call, the lambda's included, comes
    // back here with 1.
    if (setjmp(errors.jump)) {
        const int code = errors.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        return code;
    }
    jpeg_create_decompress(&cinfo);
    // Attached only after creation, which zeroes cinfo apart from err and client_data.
    jpeg_progress_mgr progress{};
    progress.progress_monitor = onProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char *>(data.constData()),
                 static_cast<unsigned long>(data.size()));
    jpeg_read_header(&cinfo, TRUE);
    work(cinfo);
    jpeg_destroy_decompress(&cinfo);
    return 0;
}

[[noreturn]] void raise(int code)
{
    throw AppError(QStringLiteral("JPEG-Fehler #%1").arg(code));
}

} // namespace

namespace Jpeg {

Header readHeader(const QByteArray &data)
{
    Header header;
    const int code = runDecoder(data, [&header](jpeg_decompress_struct &cinfo) {
        header.width = int(cinfo.image_width);
        header.height = int(cinfo.image_height);
        header.progressive = cinfo.progressive_mode;
        header.components = cinfo.num_components;
        header.lumaH = cinfo.comp_info[0].h_samp_factor;
        header.lumaV = cinfo.comp_info[0].v_samp_factor;
        header.hasRestartInterval = cinfo.restart_interval != 0;
    });
    if (code)
        raise(code);
    return header;
}

QImage decode(const QByteArray &data)
{
    ++decodes;
    QImage image;
    // The image is allocated before decoding starts, so a longjmp leaves nothing behind.
    const int code = runDecoder(data, [&image](jpeg_decompress_struct &cinfo) {
        if ((long long)cinfo.image_width * cinfo.image_height > Jpeg::PixelLimit)
            ERREXIT1(&cinfo, JERR_IMAGE_TOO_BIG, 0);
        cinfo.out_color_space = JCS_RGB;
        jpeg_start_decompress(&cinfo);
        image = QImage(int(cinfo.output_width), int(cinfo.output_height), QImage::Format_RGB888);
        // Without memory for the picture the decoder would write nowhere.
        if (image.isNull())
            ERREXIT1(&cinfo, JERR_OUT_OF_MEMORY, 0);
        while (cinfo.output_scanline < cinfo.output_height) {
            // scanLine() accounts for row padding: 10 pixels take 30 bytes, but the rows start 32
            // bytes apart.
            JSAMPROW row = image.scanLine(int(cinfo.output_scanline));
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
    });
    if (code)
        raise(code);
    return image;
}

int decodeCount()
{
    return decodes;
}

} // namespace Jpeg

JpegPicture::JpegPicture(QByteArray data) : bytes(std::move(data)), header(Jpeg::readHeader(bytes)) {}

JpegPicture::JpegPicture(QByteArray data, std::function<QImage()> scans)
    : bytes(std::move(data)), header(Jpeg::readHeader(bytes)), pending(std::move(scans))
{
}

const QImage &JpegPicture::image() const
{
    if (decoded.isNull() && !failed) {
        // Set before decoding so that an exception leaves it standing: later calls then return the
        // null image instead of trying again.
        failed = true;
        decoded = pending ? std::exchange(pending, nullptr)() : Jpeg::decode(bytes);
        decoded.setDevicePixelRatio(ratio);
        // A null result without an exception clears the flag too; pending is empty by then, so the
        // next call decodes the bytes itself.
        failed = false;
    }
    return decoded;
}

void JpegPicture::setDevicePixelRatio(qreal devicePixelRatio)
{
    // Kept for a picture not yet decoded, which image() marks once its pixels exist.
    ratio = devicePixelRatio;
    if (!decoded.isNull())
        decoded.setDevicePixelRatio(ratio);
}
