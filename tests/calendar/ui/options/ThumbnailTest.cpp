#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "calendar/ui/options/ThumbnailDecoder.h"
#include "shared/imaging/CPicturePanel.h"
#include "tests/calendar/core/datafile/DataFileTestSupport.h"
#include "tests/calendar/ui/options/ExifTestPictures.h"
#include "tests/shared/imaging/TestPictures.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"
#include "tests/support/ui/TestApplication.h"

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

QByteArray ToByteArray(const Bytes& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

Bytes Patched(Bytes jpeg, std::uint16_t width, std::uint16_t height)
{
    PatchJpegSize(jpeg, width, height);
    return jpeg;
}

// The file up to halfway between the start of its first scan and its end.
Bytes CutInsideTheScan(Bytes jpeg)
{
    const unsigned char startOfScan[] = {0xFF, 0xDA};
    const auto scan = std::search(jpeg.begin(), jpeg.end(), std::begin(startOfScan),
                                  std::end(startOfScan));
    jpeg.resize(static_cast<std::size_t>(scan - jpeg.begin()) +
                static_cast<std::size_t>(jpeg.end() - scan) / 2);
    return jpeg;
}

// A FIFO that holds bytes and has a writer, so that a reader who opens it gets them at once
// instead of waiting; what is left in it afterwards tells whether anyone read from it.
class FilledFifo {
public:
    static constexpr std::size_t kBytes = 4096;

    explicit FilledFifo(const std::string& path)
    {
        if (::mkfifo(path.c_str(), 0600) != 0) return;
        fd_ = ::open(path.c_str(), O_RDWR | O_NONBLOCK);
        const std::string bytes(kBytes, 'x');
        if (fd_ >= 0 && ::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(kBytes)) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FilledFifo()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FilledFifo(const FilledFifo&) = delete;
    FilledFifo& operator=(const FilledFifo&) = delete;

    bool IsReady() const { return fd_ >= 0; }
    std::size_t Unread() const
    {
        char buffer[2 * kBytes];
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

private:
    int fd_ = -1;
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
        // Hostile thumbnails meet the limits of any JPEG and leave the picture to be decoded.
        {"thumbnail with endless scans",
         WithApp1(JpegBytes(picture),
                  ExifBlockWithThumbnail(ToByteArray(EncodeManyScanJpeg(32, 24)))),
         false},
        {"thumbnail over the pixel limit",
         WithApp1(JpegBytes(picture),
                  ExifBlockWithThumbnail(ToByteArray(Patched(EncodeJpeg({}), 40000, 30000)))),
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

// The thumbnails decode through the picture panel's decoder, so a hostile file meets the same
// guards on both ways in: what the panel refuses gives no thumbnail (and no message: the panel
// tells the user when the picture is chosen), what the panel shows black is a black thumbnail.
TEST_F(ThumbnailTest, HostileFilesFareAsInThePicturePanel)
{
    enum class Handling { Refused, Black, Decoded };
    JpegRecipe camera;
    camera.width = 64;
    camera.height = 48;
    camera.pixel = [](int x, int y) { return Quadrants(x, y, 64, 48); };
    const Bytes whole = EncodeJpeg(camera);
    JpegRecipe progressive;
    progressive.kind = JpegKind::Progressive;
    JpegRecipe cmyk;
    cmyk.kind = JpegKind::Cmyk;
    struct Case {
        const char* what;
        std::optional<Bytes> file;  // none: a FIFO with a writer under the name
        Handling handling;
    } const cases[] = {
        {"endless progressive scans", EncodeManyScanJpeg(16, 16), Handling::Refused},
        {"many scans claiming camera size", Patched(EncodeManyScanJpeg(16, 16), 4000, 3000),
         Handling::Refused},
        {"header far over the pixel limit", Patched(EncodeJpeg({}), 65000, 65000),
         Handling::Refused},
        {"header just over the pixel limit", Patched(EncodeJpeg({}), 10000, 10001),
         Handling::Refused},
        {"more decoder memory than allowed", Patched(EncodeJpeg(progressive), 10000, 9000),
         Handling::Refused},
        {"no size", Patched(EncodeJpeg({}), 0, 0), Handling::Refused},
        {"not a JPEG", Bytes{'h', 'e', 'l', 'l', 'o'}, Handling::Refused},
        {"cut inside the header", Bytes(whole.begin(), whole.begin() + 20), Handling::Refused},
        {"a FIFO, never read", std::nullopt, Handling::Refused},
        {"CMYK", EncodeJpeg(cmyk), Handling::Black},
        {"cut inside the scan", CutInsideTheScan(whole), Handling::Decoded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder_.File("hostile.jpg");
        std::remove(path.c_str());
        std::optional<FilledFifo> fifo;
        if (c.file) {
            Write("hostile.jpg", ToByteArray(*c.file));
        } else {
            ASSERT_TRUE(fifo.emplace(path).IsReady());
        }

        const ScopedMessageBoxResponder boxes;
        CPicturePanel panel;
        panel.SetTargetSize({324, 244});
        panel.Load(path);
        const std::optional<Thumbnail> thumbnail = DecodeThumbnail(path, kCell, 1.0);

        if (c.handling == Handling::Refused) {
            EXPECT_TRUE(panel.IsEmpty());
            EXPECT_FALSE(thumbnail);
            EXPECT_EQ(boxes.Requests().size(), c.file ? 1u : 0u);
            if (fifo) {
                EXPECT_EQ(fifo->Unread(), FilledFifo::kBytes) << "read from the FIFO";
            }
            continue;
        }
        ASSERT_FALSE(panel.IsEmpty());
        ASSERT_TRUE(thumbnail);
        EXPECT_TRUE(boxes.Requests().empty());
        EXPECT_EQ(thumbnail->pictureSize, QSize(panel.Width(), panel.Height()));
        if (c.handling == Handling::Black) {
            EXPECT_EQ(panel.Image().pixelColor(panel.Image().rect().center()), QColor(Qt::black));
            EXPECT_EQ(thumbnail->image.pixelColor(thumbnail->image.rect().center()),
                      QColor(Qt::black));
        } else {
            // The top rows arrived: red on the left in both.
            EXPECT_GT(panel.Image().pixelColor(1, 1).red(), 200);
            EXPECT_GT(thumbnail->image.pixelColor(1, 1).red(), 200);
        }
    }
}
