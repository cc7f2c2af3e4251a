// The check of a picture from the net: only whole JPEG and PNG pictures pass, a JPEG as it came
// and a PNG as a JPEG; web pages, cut-off files and oversized PNGs are refused.

#include "shared/imaging/FetchedPicture.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QtEndian>

#include <zlib.h>

#include "shared/imaging/JpegDecoder.h"
#include "tests/shared/imaging/TestPictures.h"
#include "tests/support/ui/ImageCompare.h"

namespace {

// Copies the bytes, so the result may outlive the encoder's buffer.
QByteArray AsBytes(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

QByteArray Jpeg(JpegKind kind)
{
    JpegRecipe recipe;
    recipe.width = 64;
    recipe.height = 48;
    recipe.kind = kind;
    recipe.pixel = [](int x, int y) { return Quadrants(x, y, 64, 48); };
    return AsBytes(EncodeJpeg(recipe));
}

// Paints the same quadrants as the JPEG recipe above, but through colours, so that it works for
// any pixel format.
QImage QuadrantImage(QImage::Format format)
{
    QImage image(64, 48, format);
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            const Rgb rgb = Quadrants(x, y, 64, 48);
            image.setPixelColor(x, y, QColor(rgb[0], rgb[1], rgb[2]));
        }
    }
    return image;
}

QByteArray Png(const QImage& image)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

// A PNG whose header claims another size, with the header's checksum made right again.
QByteArray PngClaiming(QByteArray png, quint32 width, quint32 height)
{
    constexpr int kIhdrData = 16;  // signature (8), length (4), "IHDR" (4)
    // The array came by value, so writing through data() detaches it and the caller's PNG keeps
    // its true size.
    qToBigEndian(width, png.data() + kIhdrData);
    qToBigEndian(height, png.data() + kIhdrData + 4);
    // A PNG chunk's checksum covers its type and its 13 data bytes but not the length, so it
    // starts at byte 12 and is stored at 29. With a stale checksum the file could be refused as
    // damaged instead of too large.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 4 + 13);
    qToBigEndian(static_cast<quint32>(crc), png.data() + kIhdrData + 13);
    return png;
}

// A picture whose scans make up most of the file, so that a cut lands inside them.
QByteArray NoisyJpeg(JpegKind kind)
{
    JpegRecipe recipe;
    recipe.width = 256;
    recipe.height = 192;
    recipe.kind = kind;
    recipe.pixel = [](int x, int y) {
        // Neighbouring pixels differ strongly, which compresses badly and makes the scans long.
        // The remainder stays below 251, so it and its complement fit a byte.
        const auto value = static_cast<unsigned char>((x * 7919 + y * 104729) % 251);
        return Rgb{value, static_cast<unsigned char>(255 - value), static_cast<unsigned char>(x)};
    };
    return AsBytes(EncodeJpeg(recipe));
}

// The still's bytes as the calendar reads them.
QImage Decoded(const QByteArray& jpeg)
{
    auto decoder = JpegFile::Decoder::ForMemory(
        reinterpret_cast<const unsigned char*>(jpeg.data()), static_cast<std::size_t>(jpeg.size()));
    JpegFile::ReadError error;
    // A header that cannot be read gives a null image, which the caller's check of the size then
    // catches.
    if (!decoder.ReadHeader(error)) return {};
    return decoder.ReadImage(1, error);
}

TEST(FetchedPictureTest, WholeJpegsPassAsTheyCameAndPngsBecomeJpegs)
{
    EnsureGuiApplication();
    const QByteArray baseline = Jpeg(JpegKind::Baseline);
    const QByteArray progressive = Jpeg(JpegKind::Progressive);
    for (const QByteArray& jpeg : {baseline, progressive}) {
        const FetchedPicture::Checked checked = FetchedPicture::Check(jpeg);
        EXPECT_TRUE(checked.Accepted()) << checked.refusal.toStdString();
        // Byte for byte the same, so a JPEG is not encoded again, whether baseline or progressive.
        EXPECT_EQ(checked.jpeg, jpeg);
        EXPECT_EQ(checked.width, 64);
        EXPECT_EQ(checked.height, 48);
    }

    const QImage expected = QuadrantImage(QImage::Format_RGB32);
    QImage transparent = QuadrantImage(QImage::Format_ARGB32);
    // Overwrites all the quadrants; only the size and the format with alpha remain.
    transparent.fill(Qt::transparent);
    QImage white(64, 48, QImage::Format_RGB32);
    white.fill(Qt::white);
    struct Case {
        const char* name;
        QImage png;
        QImage stored;
    };
    // Pairs each PNG with the picture its JPEG should show: 16-bit channels come down to the same
    // colours, and full transparency, which JPEG cannot hold, becomes white.
    const Case cases[] = {
        {"opaque", expected, expected},
        {"16-bit", expected.convertToFormat(QImage::Format_RGBA64), expected},
        {"transparent: white", transparent, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchedPicture::Checked checked = FetchedPicture::Check(Png(c.png));
        ASSERT_TRUE(checked.Accepted()) << checked.refusal.toStdString();
        EXPECT_EQ(checked.width, 64);
        EXPECT_EQ(checked.height, 48);
        // The middle of each quadrant, away from the edges where JPEG's loss is.
        const QImage stored = Decoded(checked.jpeg);
        ASSERT_EQ(stored.size(), QSize(64, 48));
        // Each quadrant is 32 x 24, so its middle lies 16 across and 12 down from its corner.
        const QPoint middles[] = {{16, 12}, {48, 12}, {16, 36}, {48, 36}};
        for (const QPoint middle : middles) {
            // Packs the point into one number for the failure message: 1612 means (16, 12).
            SCOPED_TRACE(middle.x() * 100 + middle.y());
            EXPECT_TRUE(ImagesMatch(stored.copy(QRect(middle, QSize(1, 1))),
                                    c.stored.copy(QRect(middle, QSize(1, 1))), 8));
        }
    }
}

TEST(FetchedPictureTest, WhatIsNoWholePictureIsRefusedWithTheReason)
{
    EnsureGuiApplication();
    const QByteArray jpeg = NoisyJpeg(JpegKind::Baseline);
    const QByteArray progressive = NoisyJpeg(JpegKind::Progressive);
    const QByteArray png = Png(QuadrantImage(QImage::Format_RGB32));
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* refusal;
    };
    // The cuts differ on purpose. Nine tenths of a JPEG ends inside the scans and dropping two
    // bytes removes just the end marker, both reported as cut off; four bytes do not even hold a
    // header and give another reason. The enlarged PNG claims 40,008,000 pixels but holds 64 x 48,
    // so the size must be judged from the header.
    const Case cases[] = {
        {"HTML page", "<!DOCTYPE html>\n<html><body>Rate limited</body></html>",
         "a web page came where a picture should be"},
        {"HTML with spaces first", "\r\n  <html><head>",
         "a web page came where a picture should be"},
        {"empty", "", "the picture is empty"},
        {"GIF", "GIF89a\x01\x00\x01\x00", "the data is no JPEG or PNG picture"},
        {"JPEG cut off", jpeg.left(jpeg.size() * 9 / 10), "the JPEG picture is cut off"},
        {"JPEG without its end marker", jpeg.left(jpeg.size() - 2), "the JPEG picture is cut off"},
        {"progressive JPEG cut off", progressive.left(progressive.size() * 9 / 10),
         "the JPEG picture is cut off"},
        {"JPEG header only", jpeg.left(4), "the JPEG picture cannot be read"},
        {"PNG cut off", png.left(png.size() - 20), "the PNG picture cannot be read"},
        {"PNG over the pixel limit", PngClaiming(png, 8000, 5001),
         "the PNG picture is too large (8000 x 5001 pixels)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FetchedPicture::Checked checked = FetchedPicture::Check(c.bytes);
        EXPECT_FALSE(checked.Accepted());
        // Compares only the beginning, so a refusal may add details after the expected words.
        EXPECT_TRUE(checked.refusal.startsWith(QString::fromLatin1(c.refusal)))
            << checked.refusal.toStdString();
        // A refused picture must hand out no bytes, not even those that were readable.
        EXPECT_TRUE(checked.jpeg.isEmpty());
    }
}

}  // namespace
