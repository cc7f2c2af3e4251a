#include "calendar/ui/options/ThumbnailDecoder.h"

#include <QPainter>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>
#include <libexif/exif-data.h>

#include "shared/imaging/JpegFile.h"
#include "shared/imaging/PicturePlacement.h"

namespace {

constexpr int kExifMarker = JPEG_APP0 + 1;
constexpr unsigned char kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

struct SilentErrors {
    jpeg_error_mgr pub;
    std::jmp_buf jumpBack;
};

// Everything a decode touches lives here, in the caller's frame, so that a jump back from
// libjpeg's error exit into Decode leaves nothing of Decode's own half-built.
struct DecodeJob {
    jpeg_decompress_struct cinfo{};
    SilentErrors errors{};
    jpeg_progress_mgr progress{};
    std::FILE* file = nullptr;
    const unsigned char* memory = nullptr;  // a JPEG in memory when file is null
    std::size_t memorySize = 0;
    bool keepExifMarker = false;
    std::string exifMarker;  // the APP1 payload, when asked for
    QSize pictureSize;
    QImage image;
};

[[noreturn]] void JumpBack(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<SilentErrors*>(cinfo->err)->jumpBack, 1);
}

void IgnoreMessage(j_common_ptr, int) {}

void StopRunawayScans(j_common_ptr cinfo)
{
    const auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > JpegFile::ScanLimit(dinfo->image_width, dinfo->image_height)) {
        JumpBack(cinfo);
    }
}

// The device pixels of the place the picture takes in the cell.
QSize NeededSize(const QSize& cellSize, double devicePixelRatio, const QSize& pictureSize)
{
    const auto placement =
        PlacePicture(QRect(QPoint(0, 0), cellSize), static_cast<std::uint32_t>(pictureSize.width()),
                     static_cast<std::uint32_t>(pictureSize.height()));
    if (!placement) return {};
    return {static_cast<int>(std::ceil(placement->target.width() * devicePixelRatio)),
            static_cast<int>(std::ceil(placement->target.height() * devicePixelRatio))};
}

void ReadPixels(DecodeJob& job)
{
    jpeg_decompress_struct& cinfo = job.cinfo;
    const bool convertible = cinfo.jpeg_color_space != JCS_CMYK && cinfo.jpeg_color_space != JCS_YCCK;
    // The picture panel shows CMYK pictures black; their thumbnails look the same.
    if (convertible) cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    job.image = QImage(static_cast<int>(cinfo.output_width), static_cast<int>(cinfo.output_height),
                       QImage::Format_RGB888);
    if (job.image.isNull()) JumpBack(reinterpret_cast<j_common_ptr>(&cinfo));
    job.image.fill(Qt::black);
    const JDIMENSION rowBytes = cinfo.output_width * static_cast<JDIMENSION>(cinfo.output_components);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo),
                                                JPOOL_IMAGE, rowBytes, 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        const int y = static_cast<int>(cinfo.output_scanline);
        jpeg_read_scanlines(&cinfo, row, 1);
        if (convertible) std::memcpy(job.image.scanLine(y), row[0], cinfo.output_width * 3);
    }
    jpeg_finish_decompress(&cinfo);
}

void KeepExifMarker(DecodeJob& job)
{
    for (jpeg_saved_marker_ptr marker = job.cinfo.marker_list; marker; marker = marker->next) {
        if (marker->marker == kExifMarker && marker->data_length > sizeof kExifHeader &&
            std::memcmp(marker->data, kExifHeader, sizeof kExifHeader) == 0) {
            job.exifMarker.assign(reinterpret_cast<const char*>(marker->data), marker->data_length);
            return;
        }
    }
}

// The header, and the EXIF marker when the job asks for it. False on any error; libjpeg's
// error exit lands here.
bool ReadHeader(DecodeJob& job)
{
    jpeg_decompress_struct& cinfo = job.cinfo;
    cinfo.err = jpeg_std_error(&job.errors.pub);
    job.errors.pub.error_exit = JumpBack;
    job.errors.pub.emit_message = IgnoreMessage;
    if (setjmp(job.errors.jumpBack)) return false;
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = JpegFile::kMaxDecoderMemory;
    job.progress.progress_monitor = StopRunawayScans;
    cinfo.progress = &job.progress;
    if (job.file) {
        jpeg_stdio_src(&cinfo, job.file);
    } else {
        jpeg_mem_src(&cinfo, job.memory, static_cast<unsigned long>(job.memorySize));
    }
    if (job.keepExifMarker) jpeg_save_markers(&cinfo, kExifMarker, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    const std::uint64_t pixels = std::uint64_t{cinfo.image_width} * cinfo.image_height;
    if (pixels == 0 || pixels > JpegFile::kMaxPixels) return false;
    job.pictureSize = QSize(static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height));
    if (job.keepExifMarker) KeepExifMarker(job);
    return true;
}

// The pixels, after ReadHeader, at 1/denominator of the size. False on any error.
bool ReadPixelsAt(DecodeJob& job, unsigned denominator)
{
    if (setjmp(job.errors.jumpBack)) return false;
    job.cinfo.scale_num = 1;
    job.cinfo.scale_denom = denominator;
    ReadPixels(job);
    return true;
}

// The smallest DCT scale whose decoded size still covers the needed device pixels.
unsigned CoveringDenominator(const QSize& size, const QSize& needed)
{
    for (const int denominator : {8, 4, 2}) {
        if ((size.width() + denominator - 1) / denominator >= needed.width() &&
            (size.height() + denominator - 1) / denominator >= needed.height()) {
            return static_cast<unsigned>(denominator);
        }
    }
    return 1;
}

struct JobEnd {
    void operator()(DecodeJob* job) const
    {
        jpeg_destroy_decompress(&job->cinfo);
        if (job->file) std::fclose(job->file);
    }
};

// The picture reduced to the pixels its place needs, sampled as the picture panel samples.
Thumbnail Reduced(QImage image, const QSize& pictureSize, const QSize& needed, bool fromExif)
{
    if (needed.isValid() && image.width() > needed.width() && image.height() > needed.height()) {
        image = image.scaled(needed, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    return {std::move(image), pictureSize, fromExif};
}

std::string ExifThumbnailBytes(const std::string& marker)
{
    ExifData* exif = exif_data_new_from_data(reinterpret_cast<const unsigned char*>(marker.data()),
                                             static_cast<unsigned int>(marker.size()));
    if (!exif) return {};
    std::string bytes;
    if (exif->data && exif->size > 2 && exif->data[0] == 0xFF && exif->data[1] == 0xD8) {
        bytes.assign(reinterpret_cast<const char*>(exif->data), exif->size);
    }
    exif_data_unref(exif);
    return bytes;
}

// Within one pixel of the picture's proportions, either way round.
bool SameProportions(const QSize& thumbnail, const QSize& picture)
{
    const double height = static_cast<double>(thumbnail.width()) * picture.height() / picture.width();
    const double width = static_cast<double>(thumbnail.height()) * picture.width() / picture.height();
    return std::abs(height - thumbnail.height()) <= 1.0 && std::abs(width - thumbnail.width()) <= 1.0;
}

std::optional<Thumbnail> FromExif(const std::string& marker, const QSize& pictureSize,
                                  const QSize& needed)
{
    const std::string bytes = ExifThumbnailBytes(marker);
    if (bytes.empty()) return std::nullopt;
    DecodeJob job;
    job.memory = reinterpret_cast<const unsigned char*>(bytes.data());
    job.memorySize = bytes.size();
    const std::unique_ptr<DecodeJob, JobEnd> end(&job);
    if (!ReadHeader(job)) return std::nullopt;
    // A thumbnail too small or of other proportions is never decoded.
    const QSize& size = job.pictureSize;
    if (size.width() < needed.width() || size.height() < needed.height() ||
        !SameProportions(size, pictureSize) ||
        !ReadPixelsAt(job, CoveringDenominator(size, needed))) {
        return std::nullopt;
    }
    return Reduced(std::move(job.image), pictureSize, needed, true);
}

}  // namespace

std::optional<Thumbnail> DecodeThumbnail(const std::string& pathBytes, const QSize& cellSize,
                                         double devicePixelRatio, ExifThumbnails exif)
{
    DecodeJob job;
    job.file = std::fopen(pathBytes.c_str(), "rb");
    if (!job.file) return std::nullopt;
    job.keepExifMarker = exif == ExifThumbnails::Use;
    const std::unique_ptr<DecodeJob, JobEnd> end(&job);
    if (!ReadHeader(job)) return std::nullopt;
    const QSize needed =
        NeededSize(cellSize, devicePixelRatio > 0 ? devicePixelRatio : 1.0, job.pictureSize);
    if (needed.isEmpty()) return std::nullopt;
    if (!job.exifMarker.empty()) {
        if (auto thumbnail = FromExif(job.exifMarker, job.pictureSize, needed)) return thumbnail;
    }
    if (!ReadPixelsAt(job, CoveringDenominator(job.pictureSize, needed))) return std::nullopt;
    return Reduced(std::move(job.image), job.pictureSize, needed, false);
}

void DrawThumbnail(QPainter& painter, const Thumbnail& thumbnail, const QRect& cellRect)
{
    const QSize& size = thumbnail.pictureSize;
    const auto placement = PlacePicture(cellRect, static_cast<std::uint32_t>(size.width()),
                                        static_cast<std::uint32_t>(size.height()));
    if (!placement || thumbnail.image.isNull()) return;
    if (placement->fill) painter.fillRect(placement->inner, Qt::black);
    const double scaleX = static_cast<double>(thumbnail.image.width()) / size.width();
    const double scaleY = static_cast<double>(thumbnail.image.height()) / size.height();
    const QRect& source = placement->source;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(placement->target), thumbnail.image,
                      QRectF(source.x() * scaleX, source.y() * scaleY, source.width() * scaleX,
                             source.height() * scaleY));
    painter.restore();
}
