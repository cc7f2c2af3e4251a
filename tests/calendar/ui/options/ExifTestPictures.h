#pragma once

// JPEG files as cameras write them: the picture with an EXIF block that carries a smaller
// JPEG thumbnail, made with libexif so the reader meets real EXIF.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <cstdlib>
#include <cstring>
#include <libexif/exif-data.h>

namespace options_test {

inline QByteArray JpegBytes(const QImage& image, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", quality);
    return bytes;
}

// The APP1 payload ("Exif\0\0" and the TIFF block) of an EXIF block whose thumbnail is `thumbnail`.
inline QByteArray ExifBlockWithThumbnail(const QByteArray& thumbnail)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    exif->data = static_cast<unsigned char*>(std::malloc(static_cast<std::size_t>(thumbnail.size())));
    std::memcpy(exif->data, thumbnail.constData(), static_cast<std::size_t>(thumbnail.size()));
    exif->size = static_cast<unsigned int>(thumbnail.size());
    unsigned char* saved = nullptr;
    unsigned int savedSize = 0;
    exif_data_save_data(exif, &saved, &savedSize);
    QByteArray block(reinterpret_cast<const char*>(saved), static_cast<qsizetype>(savedSize));
    std::free(saved);
    exif_data_unref(exif);
    return block;
}

// `jpeg` with an APP1 segment holding `payload` right after its start marker.
inline QByteArray WithApp1(const QByteArray& jpeg, const QByteArray& payload)
{
    const auto length = static_cast<int>(payload.size() + 2);
    QByteArray segment("\xFF\xE1", 2);
    segment.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
    segment.append(payload);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

inline QByteArray JpegWithExifThumbnail(const QImage& picture, const QImage& thumbnail)
{
    return WithApp1(JpegBytes(picture), ExifBlockWithThumbnail(JpegBytes(thumbnail)));
}

}  // namespace options_test
