#include "shared/imaging/JpegDecoder.h"

#include <QSysInfo>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

#include <unistd.h>

#include "platform/base/RegularFile.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <jerror.h>

namespace JpegFile {
namespace {

enum class Outcome { Decoded, FatalError, OutOfMemory };

// The screen's own format, which a painter draws without converting: 0xffRRGGBB words, which
// libjpeg writes byte by byte in the order of the machine.
constexpr QImage::Format kImageFormat = QImage::Format_RGB32;
constexpr J_COLOR_SPACE kImageColourSpace =
    QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;

constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

// libjpeg's standard error manager, with the way back out of libjpeg and the message of the
// fatal error next to it.
struct FatalErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf jumpBack;
    char message[JMSG_LENGTH_MAX];
    void (*standardEmitMessage)(j_common_ptr, int);
    bool dataEndedEarly;
};

// Our own message, added to libjpeg's table so that it travels the fatal-error path.
constexpr int kTooManyScansCode = 1000;
const char* const kAddonMessages[] = {
    "Too many scans in progressive JPEG file (more than %d)",
    nullptr,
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

// A file cut off is only a warning to libjpeg, which fills the missing part with grey; it is
// noted for the callers that must not take such a file.
void NoteEarlyEnd(j_common_ptr cinfo, int level)
{
    auto* errors = reinterpret_cast<FatalErrorManager*>(cinfo->err);
    if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) errors->dataEndedEarly = true;
    errors->standardEmitMessage(cinfo, level);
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

bool ConvertsToRgb(J_COLOR_SPACE space) { return space != JCS_CMYK && space != JCS_YCCK; }

Buffer TryAllocate(std::size_t bytes, bool zeroed)
{
    try {
        return zeroed ? std::make_unique<unsigned char[]>(bytes)
                      : std::make_unique_for_overwrite<unsigned char[]>(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// What a pixel read fills: a packed top-down RGB buffer, or an image in the screen's format.
enum class Target { PackedRgb, Image };

}  // namespace

// Everything a decode touches lives here, on the heap and outside the frames that call
// libjpeg, so that a jump back out of libjpeg leaves nothing half-built, and the destructor is
// the one cleanup path: the decompressor goes first, the file after it.
struct DecodeJob {
    enum class Stage { New, HeaderRead, Finished };

    bool fromMemory = false;
    std::string fileName;
    const unsigned char* memory = nullptr;
    std::size_t memorySize = 0;
    std::unique_ptr<std::FILE, FileCloser> file;
    jpeg_decompress_struct cinfo{};
    FatalErrorManager errors{};
    jpeg_progress_mgr progress{};
    Stage stage = Stage::New;
    std::string exifBlock;
    Target target = Target::Image;
    QImage image;
    Buffer pixels;

    DecodeJob() = default;
    DecodeJob(const DecodeJob&) = delete;
    DecodeJob& operator=(const DecodeJob&) = delete;
    // Safe on a decompressor never created: libjpeg's destroy skips a struct without memory.
    ~DecodeJob() { jpeg_destroy_decompress(&cinfo); }
};

namespace {

void InstallErrorHandling(DecodeJob& job)
{
    job.cinfo.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = FatalErrorExit;
    job.errors.standardEmitMessage = job.errors.pub.emit_message;
    job.errors.pub.emit_message = NoteEarlyEnd;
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

void KeepExifBlock(DecodeJob& job)
{
    for (jpeg_saved_marker_ptr marker = job.cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == kExifMarker && marker->data_length > sizeof kExifHeader &&
            std::memcmp(marker->data, kExifHeader, sizeof kExifHeader) == 0) {
            job.exifBlock.assign(reinterpret_cast<const char*>(marker->data),
                                 marker->data_length);
            return;
        }
    }
}

// The libjpeg calls of the header, behind the error manager's return point.
Outcome DecodeHeader(DecodeJob& job, Decoder::Markers markers)
{
    InstallErrorHandling(job);
    if (setjmp(job.errors.jumpBack)) return Outcome::FatalError;

    jpeg_create_decompress(&job.cinfo);
    InstallLimits(job);
    if (job.file) {
        jpeg_stdio_src(&job.cinfo, job.file.get());
    } else {
        jpeg_mem_src(&job.cinfo, job.memory, static_cast<unsigned long>(job.memorySize));
    }
    if (markers == Decoder::Markers::KeepExif) jpeg_save_markers(&job.cinfo, kExifMarker, 0xFFFF);
    jpeg_read_header(&job.cinfo, TRUE);
    if (std::uint64_t{job.cinfo.image_width} * job.cinfo.image_height > kMaxPixels) {
        return Outcome::OutOfMemory;
    }
    if (markers == Decoder::Markers::KeepExif) KeepExifBlock(job);
    return Outcome::Decoded;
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

void ReadScanlinesIntoBuffer(DecodeJob& job)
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

// The libjpeg calls of the pixels, after the header, behind the error manager's return point.
Outcome DecodePixels(DecodeJob& job, unsigned denominator)
{
    if (setjmp(job.errors.jumpBack)) return Outcome::FatalError;

    job.cinfo.scale_num = 1;
    job.cinfo.scale_denom = ValidDenominator(denominator);
    if (job.target == Target::Image && ConvertsToRgb(job.cinfo.jpeg_color_space)) {
        job.cinfo.out_color_space = kImageColourSpace;
    }
    jpeg_start_decompress(&job.cinfo);
    if (!AllocateTarget(job)) return Outcome::OutOfMemory;
    if (job.target == Target::Image) {
        ReadScanlinesIntoImage(job);
    } else {
        ReadScanlinesIntoBuffer(job);
    }
    jpeg_finish_decompress(&job.cinfo);
    return Outcome::Decoded;
}

// The error a failed step returns; the decoder takes no further step after it.
ReadError ErrorOf(Outcome outcome, const DecodeJob& job)
{
    switch (outcome) {
    case Outcome::Decoded: return {};
    case Outcome::FatalError: return {ReadError::Kind::Fatal, job.errors.message, job.fileName};
    case Outcome::OutOfMemory: return {ReadError::Kind::OutOfMemory, {}, job.fileName};
    }
    return {};
}

// A step asked for out of order: a header read twice, pixels without a header or twice.
ReadError OutOfOrder() { return {ReadError::Kind::Fatal, "JPEG decoder used out of order", {}}; }

// Reads the pixels into the job's target; false with error set on failure.
bool ReadPixels(DecodeJob& job, unsigned denominator, Target target, ReadError& error)
{
    error = {};
    if (job.stage != DecodeJob::Stage::HeaderRead) {
        error = OutOfOrder();
        return false;
    }
    job.stage = DecodeJob::Stage::Finished;
    job.target = target;
    error = ErrorOf(DecodePixels(job, denominator), job);
    return !error;
}

}  // namespace

Decoder::Decoder(std::unique_ptr<DecodeJob> job) : job_(std::move(job)) {}
Decoder::Decoder(Decoder&&) noexcept = default;
Decoder& Decoder::operator=(Decoder&&) noexcept = default;
Decoder::~Decoder() = default;

Decoder Decoder::ForFile(const std::string& fileName)
{
    auto job = std::make_unique<DecodeJob>();
    job->fileName = fileName;
    return Decoder(std::move(job));
}

Decoder Decoder::ForMemory(const unsigned char* bytes, std::size_t size)
{
    auto job = std::make_unique<DecodeJob>();
    job->fromMemory = true;
    job->memory = bytes;
    job->memorySize = size;
    return Decoder(std::move(job));
}

bool Decoder::ReadHeader(ReadError& error, Markers markers)
{
    error = {};
    DecodeJob& job = *job_;
    if (job.stage != DecodeJob::Stage::New) {
        error = OutOfOrder();
        return false;
    }
    job.stage = DecodeJob::Stage::Finished;
    if (!job.fromMemory) {
        job.file.reset(OpenRegularFileToRead(job.fileName));
        if (!job.file) {
            error = {ReadError::Kind::CannotOpen, job.fileName, job.fileName};
            return false;
        }
    }
    error = ErrorOf(DecodeHeader(job, markers), job);
    if (error) return false;
    job.stage = DecodeJob::Stage::HeaderRead;
    return true;
}

std::uint32_t Decoder::ImageWidth() const { return job_->cinfo.image_width; }
std::uint32_t Decoder::ImageHeight() const { return job_->cinfo.image_height; }
const std::string& Decoder::ExifBlock() const { return job_->exifBlock; }
bool Decoder::DataEndedEarly() const { return job_->errors.dataEndedEarly; }

QImage Decoder::ReadImage(unsigned denominator, ReadError& error)
{
    if (!ReadPixels(*job_, denominator, Target::Image, error)) return {};
    return std::move(job_->image);
}

Buffer Decoder::ReadRgb(unsigned denominator, std::uint32_t& width, std::uint32_t& height,
                        ReadError& error)
{
    width = height = 0;
    if (!ReadPixels(*job_, denominator, Target::PackedRgb, error)) return nullptr;
    width = job_->cinfo.output_width;
    height = job_->cinfo.output_height;
    return std::move(job_->pixels);
}

}  // namespace JpegFile
