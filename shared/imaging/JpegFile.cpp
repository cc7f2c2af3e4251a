#include "shared/imaging/JpegFile.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "platform/ui/MessageBox.h"

namespace JpegFile {
namespace {

enum class Outcome { Decoded, FatalError, OutOfMemory };

// libjpeg's standard error manager, with the way back into Decode next to it.
struct FatalErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jumpBack;
};

// Our own message, added to libjpeg's table so that it travels the fatal-error path.
constexpr int kTooManyScansCode = 1000;
const char* const kAddonMessages[] = {
    "Too many scans in progressive JPEG file (more than %d)",
    nullptr,
};

// Everything one read touches. It lives in the caller's frame, so a jump back into Decode
// leaves no object of Decode's own half-built, and the one cleanup path sees it all.
struct DecodeJob {
    std::FILE* file = nullptr;
    const ScaleChooser* choose = nullptr;
    jpeg_decompress_struct cinfo{};
    FatalErrorManager errors{};
    jpeg_progress_mgr progress{};
    Buffer pixels;
    ScaledSize size;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

QString ApplicationCaption()
{
    return QGuiApplication::applicationDisplayName();
}

void ShowCannotOpen(const std::string& fileName)
{
    ShowMessageBox(nullptr, {QStringLiteral("JPEG :\nCan't open %1\n")
                                 .arg(QFile::decodeName(QByteArray::fromStdString(fileName))),
                             ApplicationCaption(), MessageBoxButtons::Ok, MessageBoxIcon::None});
}

void ShowOutOfMemory()
{
    ShowMessageBox(nullptr, {QStringLiteral("JpegFile :\nOut of memory"), ApplicationCaption(),
                             MessageBoxButtons::Ok, MessageBoxIcon::Error});
}

// Kept apart from FatalErrorExit so that its strings are gone before the jump.
void ShowFatalError(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, message);
    ShowMessageBox(nullptr, {QString::fromLocal8Bit(message), QStringLiteral("JPEG Fatal Error"),
                             MessageBoxButtons::Ok, MessageBoxIcon::Error});
}

[[noreturn]] void FatalErrorExit(j_common_ptr cinfo)
{
    ShowFatalError(cinfo);
    std::longjmp(reinterpret_cast<FatalErrorManager*>(cinfo->err)->jumpBack, 1);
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
    jpeg_start_decompress(&job.cinfo);

    const bool copied = job.cinfo.out_color_components == 1 ||
                        job.cinfo.out_color_components == 3;
    job.pixels = TryAllocate(std::size_t{job.cinfo.output_width} * job.cinfo.output_height * 3,
                             !copied);
    if (!job.pixels) return Outcome::OutOfMemory;
    job.size = {job.cinfo.image_width, job.cinfo.image_height, job.cinfo.output_width,
                job.cinfo.output_height};

    ReadScanlines(job);
    jpeg_finish_decompress(&job.cinfo);
    return Outcome::Decoded;
}

Buffer Read(const std::string& fileName, const ScaleChooser* choose, ScaledSize& size)
{
    size = {};
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(fileName.c_str(), "rb"));
    if (!file) {
        ShowCannotOpen(fileName);
        return nullptr;
    }
    DecodeJob job;
    job.file = file.get();
    job.choose = choose;
    const Outcome outcome = Decode(job);
    jpeg_destroy_decompress(&job.cinfo);
    if (outcome == Outcome::OutOfMemory) ShowOutOfMemory();
    if (outcome != Outcome::Decoded) return nullptr;
    size = job.size;
    return std::move(job.pixels);
}

}  // namespace

int ScanLimit(std::uint32_t imageWidth, std::uint32_t imageHeight)
{
    const std::uint64_t pixels =
        std::max<std::uint64_t>(1, std::uint64_t{imageWidth} * imageHeight);
    return static_cast<int>(
        std::clamp<std::uint64_t>(kScanPixelBudget / pixels, kMinScans, kMaxScans));
}

Buffer ReadToRgb(std::string fileName, std::uint32_t& width, std::uint32_t& height)
{
    width = 0;
    height = 0;
    ScaledSize size;
    Buffer pixels = Read(fileName, nullptr, size);
    width = size.width;
    height = size.height;
    return pixels;
}

Buffer ReadToRgbScaled(std::string fileName, const ScaleChooser& chooseDenominator,
                       ScaledSize& size)
{
    return Read(fileName, &chooseDenominator, size);
}

}  // namespace JpegFile
