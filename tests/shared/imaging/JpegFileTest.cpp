/*
 * Tests the reading of JPEG files into pixel buffers and images, and the plain buffer operations
 * beside it. A typical test encodes a small picture in memory, sometimes patches or cuts its
 * bytes, writes it to a temporary folder and reads it back through the fixture's ReadFile. That
 * helper keeps two stages apart: the reader fills in an error object, and a second call turns that
 * object into a message box, which boxes_ records for the test to check. Pixels are compared with
 * a tolerance where JPEG loss matters, and exactly where two reads of one file must agree.
 */
#include "shared/imaging/JpegFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <sys/stat.h>

#include "platform/ui/MessageBox.h"
#include "shared/imaging/JpegDecoder.h"
#include "shared/imaging/JpegErrorBox.h"
#include "tests/shared/imaging/TestPictures.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"

namespace {

// A place halfway through the entropy-coded data of the first scan (0 if there is none).
std::size_t MiddleOfFirstScan(const Bytes& jpeg)
{
    // Zero doubles as "no scan seen yet". That works because a JPEG starts with its FF D8 marker,
    // so a scan marker cannot sit at offset 0.
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] != 0xFF) continue;
        // Inside scan data FF 00 is a stuffed data byte and FF D0 to FF D7 are restart markers, so
        // neither ends the scan. The next other marker does: a scan starting at 600 and ended by a
        // marker at 1000 gives 800.
        const unsigned char marker = jpeg[i + 1];
        if (scan == 0 && marker == 0xDA) {
            scan = i;
        } else if (scan != 0 && marker != 0x00 && (marker < 0xD0 || marker > 0xD7)) {
            return (scan + i) / 2;
        }
    }
    return 0;
}

class JpegFileTest : public ::testing::Test {
protected:
    // Returns the path as the file system's own bytes, the form the reader takes, and not as a
    // QString. Writing the same name again within a test replaces the earlier file.
    std::string Write(const QString& name, const Bytes& bytes)
    {
        const QString path = dir_.filePath(name);
        WriteFile(path, bytes);
        return QFile::encodeName(path).toStdString();
    }

    struct Read {
        JpegFile::Buffer pixels;
        // Starts at 99 so that a test expecting 0 after a failed read proves that the reader reset
        // the size.
        std::uint32_t width = 99;
        std::uint32_t height = 99;
        JpegFile::ReadError error;
        std::string path;
    };
    // What the box says of a file the decoder gave up on: its message, then the file.
    static QString BoxText(const char* message, const Read& r)
    {
        return QString::fromUtf8(message) + "\n\nFile: " + QString::fromStdString(r.path);
    }
    // Reads as the picture panel does: the reader shows nothing itself, then the caller tells
    // the user what went wrong.
    Read ReadFile(const std::string& path)
    {
        Read r;
        r.path = path;
        {
            // Replaces the message box handler for the length of this block only. A box raised by
            // the reader itself fails the test here, while the one raised by ShowJpegReadError
            // after the block reaches boxes_.
            const ScopedSeam<MessageBoxSeam> noBoxInside([](const MessageBoxRequest& request) {
                ADD_FAILURE() << "message box from inside the reader: "
                              << request.text.toStdString();
                return MessageBoxResult::Ok;
            });
            r.pixels = JpegFile::ReadToRgb(path, r.width, r.height, r.error);
        }
        // Error and buffer exclude each other: a read gives pixels and no error, or an error and a
        // null buffer. Checking it here covers every test that reads through this helper.
        EXPECT_EQ(static_cast<bool>(r.error), r.pixels == nullptr);
        // Called after successful reads too. Tests that expect no boxes therefore also prove that
        // an unset error shows nothing.
        ShowJpegReadError(r.error);
        return r;
    }

    QTemporaryDir dir_;
    ScopedMessageBoxResponder boxes_;
};

TEST_F(JpegFileTest, MissingFileShowsCannotOpenWithThePath)
{
    const std::string path = QFile::encodeName(dir_.filePath("no such.jpg")).toStdString();
    const Read r = ReadFile(path);
    EXPECT_EQ(r.pixels, nullptr);
    // The size must be reset to 0, not left at the 99 it had before the call.
    EXPECT_EQ(r.width, 0u);
    EXPECT_EQ(r.height, 0u);
    EXPECT_EQ(r.error.kind, JpegFile::ReadError::Kind::CannotOpen);
    EXPECT_EQ(r.error.text, path);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    const MessageBoxRequest& box = boxes_.Requests()[0];
    EXPECT_EQ(box.text, "JPEG :\nCan't open " + QString::fromStdString(path) + "\n");
    EXPECT_EQ(box.icon, MessageBoxIcon::None);
    EXPECT_EQ(box.buttons, MessageBoxButtons::Ok);
}

// Opening a FIFO for reading normally blocks until some process opens it for writing. None does
// here, so a reader that simply opened the path would hang the test instead of failing it.
TEST_F(JpegFileTest, FolderOrFifoCannotBeOpenedAndTheReadDoesNotWait)
{
    const std::string folder = QFile::encodeName(dir_.filePath("folder.jpg")).toStdString();
    const std::string fifo = QFile::encodeName(dir_.filePath("fifo.jpg")).toStdString();
    ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {folder, fifo}) {
        JpegFile::ScaledSize size;
        JpegFile::ReadError error;
        // The empty second argument leaves out the function that picks a reduced scale, so the
        // picture would be read at full size.
        EXPECT_TRUE(JpegFile::ReadToImage(path, {}, size, error).isNull());
        EXPECT_EQ(error.kind, JpegFile::ReadError::Kind::CannotOpen) << path;
    }
}

TEST_F(JpegFileTest, TextFileShowsLibjpegMessageAsFatalError)
{
    // The first two bytes, 'h' and 'e', are 0x68 and 0x65, which is what the message quotes.
    const Read r = ReadFile(Write("notes.jpg", Bytes{'h', 'e', 'l', 'l', 'o', '\n'}));
    EXPECT_EQ(r.pixels, nullptr);
    EXPECT_EQ(r.error.kind, JpegFile::ReadError::Kind::Fatal);
    EXPECT_EQ(r.error.text, "Not a JPEG file: starts with 0x68 0x65");
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    const MessageBoxRequest& box = boxes_.Requests()[0];
    EXPECT_EQ(box.text, BoxText("Not a JPEG file: starts with 0x68 0x65", r));
    EXPECT_EQ(box.caption, "JPEG Fatal Error");
    EXPECT_EQ(box.icon, MessageBoxIcon::Error);
    // The program carries on: the next read works.
    const Read next = ReadFile(Write("ok.jpg", EncodeJpeg({})));
    EXPECT_NE(next.pixels, nullptr);
    // Still the one box from the first read: the good file adds none.
    EXPECT_EQ(boxes_.Requests().size(), 1u);
}

TEST_F(JpegFileTest, ColourPictureComesOutTopDownRgb)
{
    JpegRecipe recipe;
    recipe.width = 32;
    recipe.height = 16;
    recipe.pixel = [](int x, int y) { return Quadrants(x, y, 32, 16); };
    const Read r = ReadFile(Write("q.jpg", EncodeJpeg(recipe)));
    ASSERT_NE(r.pixels, nullptr);
    EXPECT_EQ(r.width, 32u);
    EXPECT_EQ(r.height, 16u);
    // Rows are packed without padding and start with the top one. Pixel (4, 12) is at byte (12 *
    // 32 + 4) * 3 = 1164, with red first and blue third.
    const auto at = [&](int x, int y) { return r.pixels.get() + (y * 32 + x) * 3; };
    EXPECT_GT(at(4, 4)[0], 240);  // top-left red
    EXPECT_LT(at(4, 4)[2], 16);
    EXPECT_GT(at(4, 12)[2], 240);  // bottom-left blue
    EXPECT_LT(at(4, 12)[0], 16);
    EXPECT_TRUE(boxes_.Requests().empty());
}

TEST_F(JpegFileTest, GrayscaleGivesThreeEqualBytes)
{
    JpegRecipe recipe;
    recipe.width = 9;
    recipe.height = 7;
    recipe.kind = JpegKind::Grayscale;
    recipe.pixel = [](int x, int y) {
        // The largest value is 8 * 25 + 6 * 3 = 218, so the ramp fits a byte without wrapping.
        const auto v = static_cast<unsigned char>(x * 25 + y * 3);
        return Rgb{v, v, v};
    };
    const Read r = ReadFile(Write("gray.jpg", EncodeJpeg(recipe)));
    ASSERT_NE(r.pixels, nullptr);
    // Equal bytes alone would also hold for a blank buffer, so at least one pixel has to differ
    // from the first.
    bool varied = false;
    for (std::size_t i = 0; i < 9 * 7; ++i) {
        const unsigned char* p = r.pixels.get() + 3 * i;
        ASSERT_EQ(p[0], p[1]);
        ASSERT_EQ(p[1], p[2]);
        varied = varied || p[0] != r.pixels[0];
    }
    EXPECT_TRUE(varied);
}

TEST_F(JpegFileTest, OnePixelPictureAndItsAlignedCopy)
{
    JpegRecipe recipe;
    recipe.width = 1;
    recipe.height = 1;
    recipe.pixel = [](int, int) { return Rgb{200, 40, 90}; };
    const Read r = ReadFile(Write("one.jpg", EncodeJpeg(recipe)));
    ASSERT_NE(r.pixels, nullptr);
    EXPECT_EQ(r.width, 1u);
    EXPECT_EQ(r.height, 1u);
    // JPEG is lossy even for a single flat colour, hence the margin of 4.
    EXPECT_NEAR(r.pixels[0], 200, 4);
    EXPECT_NEAR(r.pixels[1], 40, 4);
    EXPECT_NEAR(r.pixels[2], 90, 4);
    std::uint32_t stride = 0;
    const auto copy = JpegFile::MakeAlignedCopy(r.pixels.get(), 1, 1, stride);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(stride, 4u);
    // Compares the 3 bytes of the pixel. The fourth byte of the row is padding, and nothing is
    // asked of it.
    EXPECT_EQ(std::memcmp(copy.get(), r.pixels.get(), 3), 0);
}

TEST_F(JpegFileTest, CmykPictureIsReadAsBlack)
{
    JpegRecipe recipe;
    recipe.width = 8;
    recipe.height = 8;
    recipe.kind = JpegKind::Cmyk;
    // The encoder writes 128 into all four channels of a CMYK picture whatever the recipe's pixels
    // are. The zeros expected below thus come from how the reader treats this kind, not from black
    // input.
    const Read r = ReadFile(Write("cmyk.jpg", EncodeJpeg(recipe)));
    ASSERT_NE(r.pixels, nullptr);
    EXPECT_EQ(r.width, 8u);
    for (std::size_t i = 0; i < 8 * 8 * 3; ++i) ASSERT_EQ(r.pixels[i], 0);
    EXPECT_TRUE(boxes_.Requests().empty());
}

TEST_F(JpegFileTest, ProgressivePictureDecodes)
{
    JpegRecipe recipe;
    recipe.width = 40;
    recipe.height = 30;
    recipe.kind = JpegKind::Progressive;
    recipe.pixel = [](int x, int y) { return Quadrants(x, y, 40, 30); };
    const Read r = ReadFile(Write("p.jpg", EncodeJpeg(recipe)));
    ASSERT_NE(r.pixels, nullptr);
    // Looks at the green byte of pixel (35, 25). Green is high in the white quadrant and zero in
    // the blue one to its left, so a picture mirrored left to right would fail.
    EXPECT_GT(r.pixels[(35 + 25 * 40) * 3 + 1], 240);  // bottom-right white
    EXPECT_TRUE(boxes_.Requests().empty());
}

// The picture panel's read straight into a screen image holds the same pixels as the packed
// buffer, for every layout a file may have (CMYK stays black in both).
TEST_F(JpegFileTest, ImageReadHoldsThePixelsOfThePackedRead)
{
    for (JpegKind kind :
         {JpegKind::Baseline, JpegKind::Progressive, JpegKind::Grayscale, JpegKind::Cmyk}) {
        JpegRecipe recipe;
        // Neither side is a multiple of 8, so the last blocks are only partly used, and a packed
        // row of 37 * 3 = 111 bytes is not a multiple of 4. A mix-up of packed and aligned rows
        // would show as differing pixels.
        recipe.width = 37;
        recipe.height = 21;
        recipe.kind = kind;
        recipe.pixel = [](int x, int y) { return Quadrants(x, y, 37, 21); };
        const std::string path = Write("k.jpg", EncodeJpeg(recipe));
        const Read packed = ReadFile(path);
        ASSERT_NE(packed.pixels, nullptr);
        JpegFile::ScaledSize size;
        JpegFile::ReadError error;
        const QImage image = JpegFile::ReadToImage(path, {}, size, error);
        ASSERT_FALSE(error);
        ASSERT_EQ(image.format(), QImage::Format_RGB32);
        ASSERT_EQ(image.size(), QSize(37, 21));
        // Both reads decode the same file, so the pixels must match exactly. Counting the
        // differences gives one failure per kind instead of hundreds.
        int differing = 0;
        for (int y = 0; y < 21; ++y) {
            for (int x = 0; x < 37; ++x) {
                const unsigned char* p = packed.pixels.get() + (y * 37 + x) * 3;
                differing += image.pixel(x, y) == qRgb(p[0], p[1], p[2]) ? 0 : 1;
            }
        }
        EXPECT_EQ(differing, 0) << static_cast<int>(kind);
    }
    JpegFile::ScaledSize size;
    JpegFile::ReadError error;
    EXPECT_TRUE(JpegFile::ReadToImage(Write("bad.jpg", Bytes{'x', 'y'}), {}, size, error).isNull());
    EXPECT_EQ(error.kind, JpegFile::ReadError::Kind::Fatal);
    // ReadToImage reports through its error argument alone. No ShowJpegReadError follows it here,
    // so even the failed read leaves no box.
    EXPECT_TRUE(boxes_.Requests().empty());
}

// Scaled reads keep the picture's own size next to the decoded one.
TEST_F(JpegFileTest, ScaledReadReportsBothSizes)
{
    JpegRecipe recipe;
    recipe.width = 100;
    recipe.height = 60;
    const std::string path = Write("s.jpg", EncodeJpeg(recipe));
    struct Case {
        unsigned denominator;
        std::uint32_t width, height;  // decoded: the sides divided and rounded up
    };
    // At 1/8 the sides are 100 / 8 = 12.5 and 60 / 8 = 7.5, which become 13 and 8. The other
    // scales divide evenly.
    for (const Case& c : {Case{1, 100, 60}, Case{2, 50, 30}, Case{4, 25, 15}, Case{8, 13, 8}}) {
        JpegFile::ScaledSize size;
        JpegFile::ReadError error;
        const auto pixels = JpegFile::ReadToRgbScaled(
            path, [&](std::uint32_t, std::uint32_t) { return c.denominator; }, size, error);
        ASSERT_NE(pixels, nullptr);
        EXPECT_FALSE(error);
        EXPECT_EQ(size.imageWidth, 100u);
        EXPECT_EQ(size.imageHeight, 60u);
        EXPECT_EQ(size.width, c.width) << "1/" << c.denominator;
        EXPECT_EQ(size.height, c.height) << "1/" << c.denominator;
    }
}

// The two steps of a decode come once each and in order; a step out of order fails rather
// than reaching libjpeg in a state it does not expect.
TEST_F(JpegFileTest, DecoderStepsComeOnceAndInOrder)
{
    JpegRecipe recipe;
    recipe.width = 24;
    recipe.height = 16;
    const Bytes jpeg = EncodeJpeg(recipe);
    JpegFile::ReadError error;

    auto early = JpegFile::Decoder::ForMemory(jpeg.data(), jpeg.size());
    EXPECT_TRUE(early.ReadImage(1, error).isNull());
    EXPECT_EQ(error.kind, JpegFile::ReadError::Kind::Fatal);
    EXPECT_TRUE(early.ReadHeader(error));  // the step out of order changed nothing

    auto decoder = JpegFile::Decoder::ForMemory(jpeg.data(), jpeg.size());
    ASSERT_TRUE(decoder.ReadHeader(error));
    // The refused second call must not lose the header already read: the size below is still known
    // and the image can still be decoded.
    EXPECT_FALSE(decoder.ReadHeader(error));
    EXPECT_EQ(decoder.ImageWidth(), 24u);
    EXPECT_EQ(decoder.ImageHeight(), 16u);
    EXPECT_EQ(decoder.ReadImage(2, error).size(), QSize(12, 8));
    // The same error object served the refused calls above, so a good read has to leave it unset.
    EXPECT_FALSE(error);
    EXPECT_TRUE(decoder.ReadImage(2, error).isNull());
    EXPECT_EQ(error.kind, JpegFile::ReadError::Kind::Fatal);
}

// ---- Hostile files: each ends at once with its message and no buffer. ----

TEST_F(JpegFileTest, HeaderClaimingMorePixelsThanTheLimitIsOutOfMemory)
{
    // 65000 x 65000 is 4,225,000,000 pixels, which still fits 32 bits, but its three bytes per
    // pixel do not. 10000 x 10001 is 100,010,000 pixels, a more modest claim that must be refused
    // as well.
    for (const auto& [w, h] : {std::pair<std::uint16_t, std::uint16_t>{65000, 65000},
                               {10000, 10001}}) {
        Bytes jpeg = EncodeJpeg({});
        // Only the header's claim changes; the scan data is still that of the small picture. The
        // refusal has to come from the claimed size.
        PatchJpegSize(jpeg, w, h);
        // A responder of its own for each pass, so that the count of boxes starts at zero again.
        ScopedMessageBoxResponder boxes;
        const Read r = ReadFile(Write("huge.jpg", jpeg));
        EXPECT_EQ(r.pixels, nullptr);
        EXPECT_EQ(r.error.kind, JpegFile::ReadError::Kind::OutOfMemory);
        EXPECT_EQ(r.width, 0u);
        ASSERT_EQ(boxes.Requests().size(), 1u) << w << "x" << h;
        EXPECT_EQ(boxes.Requests()[0].text, BoxText("JpegFile :\nOut of memory", r));
        EXPECT_EQ(boxes.Requests()[0].icon, MessageBoxIcon::Error);
    }
}

TEST_F(JpegFileTest, DecoderMemoryIsBounded)
{
    // 90 megapixels, within the pixel limit, but a progressive file with full-size colour
    // needs more coefficient memory than the decoder may have.
    JpegRecipe recipe;
    recipe.kind = JpegKind::Progressive;
    Bytes jpeg = EncodeJpeg(recipe);
    // A progressive decode keeps the coefficients of the whole picture. Three full-size components
    // of 90,000,000 coefficients at 2 bytes each come to 540,000,000 bytes. The message is
    // libjpeg's own for having no temporary storage to fall back on.
    PatchJpegSize(jpeg, 10000, 9000);
    const Read r = ReadFile(Write("big-progressive.jpg", jpeg));
    EXPECT_EQ(r.pixels, nullptr);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_EQ(boxes_.Requests()[0].caption, "JPEG Fatal Error");
    EXPECT_EQ(boxes_.Requests()[0].text, BoxText("Backing store not supported", r));
}

TEST_F(JpegFileTest, ProgressiveFileWithEndlessScansIsStopped)
{
    // The file holds 704 scans, enough to pass the limit of 500 that applies to a tiny picture.
    const Read r = ReadFile(Write("scans.jpg", EncodeManyScanJpeg(16, 16)));
    EXPECT_EQ(r.pixels, nullptr);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_EQ(boxes_.Requests()[0].caption, "JPEG Fatal Error");
    EXPECT_EQ(boxes_.Requests()[0].text,
              BoxText("Too many scans in progressive JPEG file (more than 500)", r));
}

TEST_F(JpegFileTest, ScanLimitShrinksForLargePictures)
{
    // These values agree with a budget of 1,500,000,000 pixels over all scans, held between 16 and
    // 500: 4,000,000 pixels give 375 and 12,000,000 give 125. At 100,000,000 the division would
    // give 15, and the lower bound makes it 16. An empty size gives the upper bound.
    EXPECT_EQ(JpegFile::ScanLimit(16, 16), 500);
    EXPECT_EQ(JpegFile::ScanLimit(1000, 1000), 500);
    EXPECT_EQ(JpegFile::ScanLimit(2000, 2000), 375);
    EXPECT_EQ(JpegFile::ScanLimit(4000, 3000), 125);
    EXPECT_EQ(JpegFile::ScanLimit(10000, 10000), 16);
    EXPECT_EQ(JpegFile::ScanLimit(0, 0), 500);

    // The same many-scan file claiming camera size is stopped sooner.
    Bytes jpeg = EncodeManyScanJpeg(16, 16);
    PatchJpegSize(jpeg, 4000, 3000);
    const Read r = ReadFile(Write("big-scans.jpg", jpeg));
    EXPECT_EQ(r.pixels, nullptr);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_EQ(boxes_.Requests()[0].text,
              BoxText("Too many scans in progressive JPEG file (more than 125)", r));
}

TEST_F(JpegFileTest, TruncatedFilesDecodeWhatIsThere)
{
    // A baseline file loses the rest of its only scan, a progressive one the rest of its first
    // scan and all the later ones. Either way the result is a buffer of the full size and no
    // error.
    for (JpegKind kind : {JpegKind::Baseline, JpegKind::Progressive}) {
        JpegRecipe recipe;
        recipe.width = 64;
        recipe.height = 48;
        recipe.kind = kind;
        recipe.pixel = [](int x, int y) { return Quadrants(x, y, 64, 48); };
        Bytes jpeg = EncodeJpeg(recipe);
        const std::size_t cut = MiddleOfFirstScan(jpeg);
        // A cut of 0 would mean that no scan was found, and the test would then read an empty
        // file.
        ASSERT_GT(cut, 0u);
        jpeg.resize(cut);
        const Read r = ReadFile(Write("cut.jpg", jpeg));
        ASSERT_NE(r.pixels, nullptr);
        EXPECT_EQ(r.width, 64u);
        EXPECT_EQ(r.height, 48u);
    }
    EXPECT_TRUE(boxes_.Requests().empty());
}

TEST_F(JpegFileTest, FileCutInsideTheHeaderIsAFatalError)
{
    Bytes jpeg = EncodeJpeg({});
    // Twenty bytes are the 2-byte start marker and the 18-byte JFIF segment, so the file is
    // recognisably a JPEG but ends before any picture size.
    jpeg.resize(20);
    const Read r = ReadFile(Write("stub.jpg", jpeg));
    EXPECT_EQ(r.pixels, nullptr);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_EQ(boxes_.Requests()[0].caption, "JPEG Fatal Error");
}

// ---- Buffer operations ----

TEST(JpegBufferTest, SwapTwiceRestoresAndSwapsFirstAndThirdByte)
{
    const std::vector<unsigned char> original{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::vector<unsigned char> b = original;
    // Two by two pixels of 3 bytes: (1, 2, 3) becomes (3, 2, 1), and the middle byte stays. The
    // swap works in place and is its own inverse.
    ASSERT_TRUE(JpegFile::SwapRedBlue(b.data(), 2, 2));
    EXPECT_EQ(b, (std::vector<unsigned char>{3, 2, 1, 6, 5, 4, 9, 8, 7, 12, 11, 10}));
    ASSERT_TRUE(JpegFile::SwapRedBlue(b.data(), 2, 2));
    EXPECT_EQ(b, original);
    EXPECT_FALSE(JpegFile::SwapRedBlue(nullptr, 2, 2));
}

TEST(JpegBufferTest, FlipReversesRows)
{
    struct Case {
        std::uint32_t rows;
        std::vector<unsigned char> before, after;
    };
    // An odd number of rows keeps its middle row in place. One row or none is nothing to do, yet
    // still counts as success.
    const Case cases[] = {
        {3, {1, 1, 2, 2, 3, 3}, {3, 3, 2, 2, 1, 1}},
        {4, {1, 1, 2, 2, 3, 3, 4, 4}, {4, 4, 3, 3, 2, 2, 1, 1}},
        {1, {7, 8}, {7, 8}},
        {0, {}, {}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> b = c.before;
        // With zero rows the extra byte also keeps the vector non-empty, so the call gets a real
        // pointer and is not confused with the null case below.
        b.push_back(99);  // a byte past the rows stays as it is
        ASSERT_TRUE(JpegFile::FlipRows(b.data(), 2, c.rows));
        std::vector<unsigned char> expected = c.after;
        expected.push_back(99);
        EXPECT_EQ(b, expected) << c.rows << " rows";
    }
    EXPECT_FALSE(JpegFile::FlipRows(nullptr, 2, 3));
}

TEST(JpegBufferTest, AlignedCopyPadsRowsToFourBytes)
{
    std::vector<unsigned char> packed(5 * 3 * 2);
    // Gives the 30 bytes the values 1 to 30, so a row copied from the wrong place cannot match by
    // chance.
    for (std::size_t i = 0; i < packed.size(); ++i) packed[i] = static_cast<unsigned char>(i + 1);
    std::uint32_t stride = 0;
    const auto copy = JpegFile::MakeAlignedCopy(packed.data(), 5, 2, stride);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(stride, 16u);
    EXPECT_EQ(std::memcmp(copy.get(), packed.data(), 15), 0);
    // Row 1 starts at byte 15 in the packed source but at byte 16 in the copy, after one byte of
    // padding.
    EXPECT_EQ(std::memcmp(copy.get() + 16, packed.data() + 15, 15), 0);

    // The stride is width * 3 rounded up to a multiple of 4: 333 pixels take 999 bytes and get
    // 1000, while 4 pixels take 12 and need no padding.
    for (const auto& [width, expected] : {std::pair<std::uint32_t, std::uint32_t>{1, 4},
                                          {2, 8}, {3, 12}, {4, 12}, {320, 960}, {333, 1000}}) {
        EXPECT_EQ(JpegFile::AlignedStride(width), expected) << width;
    }

    std::uint32_t untouched = 77;
    // A null source gives a null copy and must leave the caller's stride alone.
    EXPECT_EQ(JpegFile::MakeAlignedCopy(nullptr, 5, 2, untouched), nullptr);
    EXPECT_EQ(untouched, 77u);
}

}  // namespace
