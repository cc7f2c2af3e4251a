#include "shared/imaging/JpegFile.h"

#include <QImage>
#include <QSysInfo>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

#include <unistd.h>

#include "platform/base/RegularFile.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace JpegFile {
namespace {

enum class Outcome { Decoded, FatalError, OutOfMemory };

// The screen's own format, which a painter draws without converting: 0xffRRGGBB words, which
// libjpeg writes byte by byte in the order of the machine.
constexpr QImage::Format kImageFormat = QImage::Format_RGB32;
constexpr J_COLOR_SPACE kImageColourSpace =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

// libjpeg's standard error manager, with the way back into Decode and the message of the fatal
// error next to it.
struct FatalErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jumpBack;
    char message[JMSG_LENGTH_MAX];
};

// Our own message, added to libjpeg's table so that it travels the fatal-error path.
constexpr int kTooManyScansCode = 1000;
const char* const kAddonMessages[] = {
    "Too many scans in progressive JPEG file (more than %d)",
    nullptr,
};

// What a read fills: a packed top-down RGB buffer, or an image in the screen's 32-bit format.
enum class Target { PackedRgb, Image };

// Everything one read touches. It lives in the caller's frame, so a jump back into Decode
// leaves no object of Decode's own half-built, and the one cleanup path sees it all.
struct DecodeJob {
    std::FILE* file = nullptr;
    const ScaleChooser* choose = nullptr;
    Target target = Target::PackedRgb;
    jpeg_decompress_struct cinfo{};
    FatalErrorManager errors{};
    jpeg_progress_mgr progress{};
    Buffer pixels;
    QImage image;
    ScaledSize size;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A folder, FIFO or device under a picture's name cannot be opened, as if it were missing; the
// open never waits for a FIFO's writer.
std::FILE* OpenRegularFileToRead(const std::string& fileName)
{
    const int fd = OpenRegularFile(fileName);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) ::close(fd);
    return file;
}

// The message is kept for the caller; the jump leaves libjpeg at once, and nothing is shown
// while the decoder is half done.
[[noreturn]] void FatalErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<FatalErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jumpBack, 1);
}

// libjpeg calls this between chunks of input; a file with endless scans is stopped here.
void StopRunawayScans(j_common_ptr cinfo)
{
    if (!cinfo->is_decompressor) return;
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    const int limit = ScanLimit(dinfo->image_width, dinfo->image_height);
    if (dinfo->input_scan_number <= limit) return;
    cinfo->err->msg_code = kTooManyScansCode;
    cinfo->err->msg_parm.i[0] = limit;
    (*cinfo->err->error_exit)(cinfo);
}

unsigned ValidDenominator(unsigned denominator)
{
    return denominator == 2 || denominator == 4 || denominator == 8 ? denominator : 1;
}

Buffer TryAllocate(std::size_t bytes, bool zeroed)
{
    try {
        return zeroed ? std::make_unique<unsigned char[]>(bytes)
                      : std::make_unique_for_overwrite<unsigned char[]>(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void InstallErrorHandling(DecodeJob& job)
{
    job.cinfo.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = FatalErrorExit;
    job.errors.pub.addon_message_table = kAddonMessages;
    job.errors.pub.first_addon_message = kTooManyScansCode;
    job.errors.pub.last_addon_message = kTooManyScansCode;
}

// jpeg_create_decompress clears the struct, so limits go in after it.
void InstallLimits(DecodeJob& job)
{
    job.cinfo.mem->max_memory_to_use = kMaxDecoderMemory;
    job.progress.progress_monitor = StopRunawayScans;
    job.cinfo.progress = &job.progress;
}

void CopyRow(const JSAMPLE* row, int components, std::uint32_t width, unsigned char* out)
{
    if (components == 3) {
        std::memcpy(out, row, std::size_t{width} * 3);
    } else if (components == 1) {
        for (std::uint32_t x = 0; x < width; ++x) {
            out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[x];
        }
    }
    // Other layouts (CMYK, YCCK) are not copied: their pixels stay black.
}

void ReadScanlines(DecodeJob& job)
{
    jpeg_decompress_struct& cinfo = job.cinfo;
    const std::uint32_t width = cinfo.output_width;
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                JPOOL_IMAGE,
                                                width * static_cast<JDIMENSION>(
                                                            cinfo.output_components),
                                                1);
    while (cinfo.output_scanline < cinfo.output_height) {
        jpeg_read_scanlines(&cinfo, row, 1);
        const std::size_t rowIndex = cinfo.output_scanline - 1;
        CopyRow(row[0], cinfo.out_color_components, width,
                job.pixels.get() + rowIndex * width * 3);
    }
}

// Rows go straight into the image's own lines. A layout that cannot become RGB (CMYK, YCCK)
// is read through a row of libjpeg's and leaves the image black, as the packed buffer does.
void ReadScanlinesIntoImage(DecodeJob& job)
{
    jpeg_decompress_struct& cinfo = job.cinfo;
    JSAMPARRAY spare = nullptr;
    if (cinfo.out_color_space != kImageColourSpace) {
        spare = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                           cinfo.output_width * static_cast<JDIMENSION>(
                                                                    cinfo.output_components),
                                           1);
    }
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW line =
            spare ? spare[0] : job.image.scanLine(static_cast<int>(cinfo.output_scanline));
        jpeg_read_scanlines(&cinfo, &line, 1);
    }
}

bool ConvertsToRgb(J_COLOR_SPACE space) { return space != JCS_CMYK && space != JCS_YCCK; }

// Room for the decoded picture in the chosen target; false when there is none.
bool AllocateTarget(DecodeJob& job)
{
    const jpeg_decompress_struct& cinfo = job.cinfo;
    if (job.target == Target::Image) {
        job.image = QImage(static_cast<int>(cinfo.output_width),
                           static_cast<int>(cinfo.output_height), kImageFormat);
        if (job.image.isNull()) return false;
        if (cinfo.out_color_space != kImageColourSpace) job.image.fill(Qt::black);
        return true;
    }
    const bool copied = cinfo.out_color_components == 1 || cinfo.out_color_components == 3;
    job.pixels = TryAllocate(std::size_t{cinfo.output_width} * cinfo.output_height * 3, !copied);
    return job.pixels != nullptr;
}

// All libjpeg calls of a read, behind the error manager's return point. Whatever way it
// ends, the caller destroys the decompressor and closes the file.
Outcome Decode(DecodeJob& job)
{
    InstallErrorHandling(job);
    if (setjmp(job.errors.jumpBack)) return Outcome::FatalError;

    jpeg_create_decompress(&job.cinfo);
    InstallLimits(job);
    jpeg_stdio_src(&job.cinfo, job.file);
    jpeg_read_header(&job.cinfo, TRUE);
    if (std::uint64_t{job.cinfo.image_width} * job.cinfo.image_height > kMaxPixels) {
        return Outcome::OutOfMemory;
    }
    if (job.choose && *job.choose) {
        job.cinfo.scale_num = 1;
        job.cinfo.scale_denom =
            ValidDenominator((*job.choose)(job.cinfo.image_width, job.cinfo.image_height));
    }
    if (job.target == Target::Image && ConvertsToRgb(job.cinfo.jpeg_color_space)) {
        job.cinfo.out_color_space = kImageColourSpace;
    }
    jpeg_start_decompress(&job.cinfo);

    if (!AllocateTarget(job)) return Outcome::OutOfMemory;
    job.size = {job.cinfo.image_width, job.cinfo.image_height, job.cinfo.output_width,
                job.cinfo.output_height};

    if (job.target == Target::Image) {
        ReadScanlinesIntoImage(job);
    } else {
        ReadScanlines(job);
    }
    jpeg_finish_decompress(&job.cinfo);
    return Outcome::Decoded;
}

// Opens, decodes and cleans up; the file is closed and the decompressor destroyed before the
// caller hears of an error.
bool Read(const std::string& fileName, DecodeJob& job, ReadError& error)
{
    error = {};
    const std::unique_ptr<std::FILE, FileCloser> file(OpenRegularFileToRead(fileName));
    if (!file) {
        error = {ReadError::Kind::CannotOpen, fileName, fileName};
        return false;
    }
    job.file = file.get();
    const Outcome outcome = Decode(job);
    jpeg_destroy_decompress(&job.cinfo);
    switch (outcome) {
    case Outcome::Decoded: return true;
    case Outcome::FatalError:
        error = {ReadError::Kind::Fatal, job.errors.message, fileName};
        break;
    case Outcome::OutOfMemory: error = {ReadError::Kind::OutOfMemory, {}, fileName}; break;
    }
    return false;
}

}  // namespace

int ScanLimit(std::uint32_t imageWidth, std::uint32_t imageHeight)
{
    const std::uint64_t pixels =
        std::max<std::uint64_t>(1, std::uint64_t{imageWidth} * imageHeight);
    return static_cast<int>(
        std::clamp<std::uint64_t>(kScanPixelBudget / pixels, kMinScans, kMaxScans));
}

Buffer ReadToRgb(std::string fileName, std::uint32_t& width, std::uint32_t& height,
                 ReadError& error)
{
    width = 0;
    height = 0;
    DecodeJob job;
    if (!Read(fileName, job, error)) return nullptr;
    width = job.size.width;
    height = job.size.height;
    return std::move(job.pixels);
}

Buffer ReadToRgbScaled(std::string fileName, const ScaleChooser& chooseDenominator,
                       ScaledSize& size, ReadError& error)
{
    size = {};
    DecodeJob job;
    job.choose = &chooseDenominator;
    if (!Read(fileName, job, error)) return nullptr;
    size = job.size;
    return std::move(job.pixels);
}

QImage ReadToImage(std::string fileName, const ScaleChooser& chooseDenominator,
                   ScaledSize& size, ReadError& error)
{
    size = {};
    DecodeJob job;
    job.choose = &chooseDenominator;
    job.target = Target::Image;
    if (!Read(fileName, job, error)) return {};
    size = job.size;
    return std::move(job.image);
}

}  // namespace JpegFile
