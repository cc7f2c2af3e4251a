#pragma once

// The one place where JPEG data meets libjpeg. A decode goes in two steps: the header, which
// tells the picture's size (and, when asked, its EXIF block), then the pixels at the scale the
// caller chose from that size. Every decode has the same guards against hostile files: no more
// than JpegFile::kMaxPixels, JpegFile::kMaxDecoderMemory of working memory, the scan limit of
// JpegFile::ScanLimit, and files opened only when they are regular files. A failure is returned,
// never shown; the decoder touches no user-interface state, so it runs on any thread.

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "shared/imaging/JpegFile.h"

namespace JpegFile {

struct DecodeJob;  // what one decode holds, kept out of this header with libjpeg's types

class Decoder {
public:
    // The file's bytes. A folder, FIFO or device under the name, or a missing file, makes the
    // header read fail with ReadError::Kind::CannotOpen; the open never waits.
    static Decoder ForFile(const std::string& fileName);
    // JPEG bytes in memory; they must stay in place for the life of the decoder.
    static Decoder ForMemory(const unsigned char* bytes, std::size_t size);

    Decoder(Decoder&&) noexcept;
    Decoder& operator=(Decoder&&) noexcept;
    ~Decoder();

    enum class Markers { Skip, KeepExif };
    // Reads the header. False, with error set, when the data gives no picture: it cannot be
    // opened, libjpeg gives up on it, or it claims more than kMaxPixels (OutOfMemory).
    bool ReadHeader(ReadError& error, Markers markers = Markers::Skip);

    // The picture's own size, once the header is read.
    std::uint32_t ImageWidth() const;
    std::uint32_t ImageHeight() const;
    // The EXIF block (the APP1 payload from "Exif\0\0" on) when the header read kept it and the
    // data has one; empty otherwise.
    const std::string& ExifBlock() const;

    // After a successful ReadHeader, the pixels at 1/denominator of the picture's size (1, 2, 4
    // or 8; any other value reads at full size), each side rounded up. Pictures whose colours
    // cannot become RGB (CMYK, YCCK) come out black. One pixel read per decoder: a second call,
    // or a call without a header, fails.
    //
    // An image in the screen's 32-bit format (QImage::Format_RGB32), top row first; a null
    // image on failure.
    QImage ReadImage(unsigned denominator, ReadError& error);
    // A packed top-down RGB buffer of width x height pixels; empty on failure, with width and
    // height 0.
    Buffer ReadRgb(unsigned denominator, std::uint32_t& width, std::uint32_t& height,
                   ReadError& error);

    // True when the data ended before the picture did (a file cut off): libjpeg then fills the
    // rest with grey and the read still succeeds.
    bool DataEndedEarly() const;

private:
    explicit Decoder(std::unique_ptr<DecodeJob> job);

    std::unique_ptr<DecodeJob> job_;
};

}  // namespace JpegFile
