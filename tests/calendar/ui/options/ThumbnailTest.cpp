#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <optional>

#include "calendar/ui/options/ThumbnailDecoder.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"
#include "tests/support/ui/TestApplication.h"
#include "tests/calendar/ui/options/ExifTestPictures.h"

using namespace options_test;

namespace {

// A day cell of the Options window.
const QSize kCell(32, 24);

QImage Filled(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class ThumbnailTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const QByteArray& bytes)
    {
        const std::string path = folder_.File(name);
        QFile file(QString::fromStdString(path));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    datafile_test::TempFolder folder_;
};

bool IsColour(const Thumbnail& thumbnail, Qt::GlobalColor expected)
{
    const QColor colour = thumbnail.image.pixelColor(thumbnail.image.rect().center());
    const QColor want(expected);
    return std::abs(colour.red() - want.red()) < 40 && std::abs(colour.green() - want.green()) < 40 &&
           std::abs(colour.blue() - want.blue()) < 40;
}

}  // namespace

TEST_F(ThumbnailTest, ASuitableExifThumbnailIsUsedInsteadOfThePicture)
{
    const QImage picture = Filled({800, 600}, Qt::red);
    struct Case {
        const char* what;
        QByteArray file;
        bool fromExif;
    } const cases[] = {
        {"fits", JpegWithExifThumbnail(picture, Filled({160, 120}, Qt::green)), true},
        {"other proportions", JpegWithExifThumbnail(picture, Filled({160, 160}, Qt::green)), false},
        {"smaller than the cell", JpegWithExifThumbnail(picture, Filled({16, 12}, Qt::green)), false},
        {"no thumbnail", JpegBytes(picture), false},
        {"damaged EXIF", WithApp1(JpegBytes(picture), QByteArray("Exif\0\0II*\0\xFF\xFF\xFF\xFF", 14)),
         false},
        {"thumbnail is not a JPEG",
         WithApp1(JpegBytes(picture), ExifBlockWithThumbnail(QByteArray("\xFF\xD8garbage", 9))),
         false},
    };
    for (const Case& c : cases) {
        const std::string path = Write("picture.jpg", c.file);
        const std::optional<Thumbnail> thumbnail = DecodeThumbnail(path, kCell, 1.0);
        ASSERT_TRUE(thumbnail) << c.what;
        EXPECT_EQ(thumbnail->fromExif, c.fromExif) << c.what;
        EXPECT_TRUE(IsColour(*thumbnail, c.fromExif ? Qt::green : Qt::red)) << c.what;
        EXPECT_EQ(thumbnail->pictureSize, QSize(800, 600)) << c.what;
        // Never more pixels than the cell shows: 2 pixels of frame on every side.
        EXPECT_LE(thumbnail->image.width(), kCell.width() - 4) << c.what;

        const std::optional<Thumbnail> ignored =
            DecodeThumbnail(path, kCell, 1.0, ExifThumbnails::Ignore);
        ASSERT_TRUE(ignored) << c.what;
        EXPECT_FALSE(ignored->fromExif) << c.what;
    }
}

TEST_F(ThumbnailTest, FilesThatAreNotWholeJpegsGiveNoThumbnailAndNoMessage)
{
    const QByteArray jpeg = JpegBytes(Filled({640, 480}, Qt::blue));
    EXPECT_FALSE(DecodeThumbnail(folder_.File("missing.jpg"), kCell, 1.0));
    EXPECT_FALSE(DecodeThumbnail(Write("text.jpg", "not a picture"), kCell, 1.0));
    EXPECT_FALSE(DecodeThumbnail(Write("header.jpg", jpeg.left(20)), kCell, 1.0));
    // A picture cut short decodes what is there, as libjpeg fills the rest.
    EXPECT_TRUE(DecodeThumbnail(Write("cut.jpg", jpeg.left(jpeg.size() * 2 / 3)), kCell, 1.0));
}

// As the picture panel draws: a picture smaller than the nominal frame is centred on black.
TEST_F(ThumbnailTest, SmallPicturesAreDrawnCentredOnBlack)
{
    const std::optional<Thumbnail> thumbnail =
        DecodeThumbnail(Write("small.jpg", JpegBytes(Filled({160, 120}, Qt::white))), kCell, 1.0);
    ASSERT_TRUE(thumbnail);
    QImage cell(kCell, QImage::Format_RGB32);
    cell.fill(Qt::gray);
    QPainter painter(&cell);
    DrawThumbnail(painter, *thumbnail, cell.rect());
    painter.end();
    EXPECT_EQ(cell.pixelColor(3, 3), QColor(Qt::black));
    EXPECT_GT(cell.pixelColor(16, 12).lightness(), 240);
    EXPECT_EQ(cell.pixelColor(0, 0), QColor(Qt::gray));
}
