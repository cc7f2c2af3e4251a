/*
 * Tests how a picture panel loads a JPEG and paints it inside its frame. Pictures with four
 * coloured quadrants are encoded to disk, loaded into a panel and drawn on a magenta canvas, where
 * single probes or a sweep over every pixel show position, scale, orientation and fill. The
 * expected rectangles come from a 2-pixel border inside the client area and a nominal picture size
 * of 320 x 240. Further tests cover failed loads, which either keep or empty the panel, and
 * decoding at a reduced scale, where the target size is set before the file is loaded.
 */
#include "shared/imaging/CPicturePanel.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "platform/ui/MessageBox.h"
#include "shared/imaging/JpegFile.h"
#include "shared/imaging/PicturePlacement.h"
#include "tests/shared/imaging/TestPictures.h"
#include "tests/support/ui/ScopedMessageBoxResponder.h"

namespace {

// Magenta is far from black and from all four quadrant colours in at least one channel, so an
// unpainted pixel cannot pass for a painted one.
constexpr QRgb kBackground = 0xFFFF00FF;  // the window's own background
enum class Expect { Red, Green, Blue, White, Black, Background };

QRgb ColourOf(Expect e)
{
    switch (e) {
    case Expect::Red: return qRgb(255, 0, 0);
    case Expect::Green: return qRgb(0, 255, 0);
    case Expect::Blue: return qRgb(0, 0, 255);
    case Expect::White: return qRgb(255, 255, 255);
    case Expect::Black: return qRgb(0, 0, 0);
    case Expect::Background: return kBackground;
    }
    return 0;
}

bool Near(QRgb a, QRgb b)
{
    // Allows up to 23 steps in each channel for JPEG loss and smoothing when scaled. Alpha is not
    // compared.
    return std::abs(qRed(a) - qRed(b)) < 24 && std::abs(qGreen(a) - qGreen(b)) < 24 &&
           std::abs(qBlue(a) - qBlue(b)) < 24;
}

struct Probe {
    int x, y;
    Expect colour;
};

class PicturePanelTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }

    QString Picture(int width, int height, JpegKind kind = JpegKind::Baseline)
    {
        JpegRecipe recipe;
        recipe.width = width;
        recipe.height = height;
        recipe.kind = kind;
        recipe.pixel = [=](int x, int y) { return Quadrants(x, y, width, height); };
        // The name holds the size but not the kind, so a second picture of the same size
        // overwrites the first within a test.
        const QString path = dir_.filePath(QStringLiteral("%1x%2.jpg").arg(width).arg(height));
        WriteFile(path, EncodeJpeg(recipe));
        return path;
    }

    static QImage Render(const CPicturePanel& panel, const QSize& client)
    {
        // The canvas extends 10 pixels past the client area to the right and below, so painting
        // beyond the client's edge shows up as lost background.
        QImage canvas(client.width() + 10, client.height() + 10, QImage::Format_RGB32);
        canvas.fill(kBackground);
        QPainter painter(&canvas);
        panel.Draw(painter, QRect(QPoint(0, 0), client));
        return canvas;
    }

    static void ExpectPixels(const QImage& canvas, std::initializer_list<Probe> probes)
    {
        for (const Probe& p : probes) {
            const QRgb got = canvas.pixel(p.x, p.y);
            EXPECT_TRUE(Near(got, ColourOf(p.colour)))
                << "at (" << p.x << ", " << p.y << ") got " << std::hex << got;
        }
    }

    QTemporaryDir dir_;
    ScopedMessageBoxResponder boxes_;
};

// The frame's examples: client 324 x 244 (inner 320 x 240 at (2, 2)) unless stated.
TEST_F(PicturePanelTest, SmallPictureKeepsNominalScaleCentredOnBlack)
{
    CPicturePanel panel;
    ASSERT_TRUE(panel.Load(Picture(160, 120)));
    // The left edge is 2 + (320 - 160) / 2 = 82 and the top is 2 + (240 - 120) / 2 = 62, which
    // makes (241, 181) the last drawn pixel. Probes just inside and just outside the corners catch
    // a shift of a single pixel.
    const QImage c = Render(panel, {324, 244});
    // Drawn 160 x 120 at (82, 62).
    ExpectPixels(c, {{82, 62, Expect::Red}, {241, 62, Expect::Green}, {82, 181, Expect::Blue},
                     {241, 181, Expect::White}, {81, 62, Expect::Black}, {82, 61, Expect::Black},
                     {242, 181, Expect::Black}, {241, 182, Expect::Black}, {2, 2, Expect::Black},
                     {321, 241, Expect::Black}, {1, 1, Expect::Background},
                     {322, 242, Expect::Background}});
}

TEST_F(PicturePanelTest, LargePictureIsStretchedWithoutFill)
{
    CPicturePanel panel;
    ASSERT_TRUE(panel.Load(Picture(640, 480)));
    const QImage c = Render(panel, {324, 244});
    // Both sides exceed the nominal size, so the picture covers the whole inner area and no black
    // is left. The 2-pixel border stays untouched.
    ExpectPixels(c, {{2, 2, Expect::Red}, {321, 2, Expect::Green}, {2, 241, Expect::Blue},
                     {321, 241, Expect::White}, {1, 1, Expect::Background},
                     {322, 242, Expect::Background}});
}

TEST_F(PicturePanelTest, NominalPictureIsDrawnUnscaled)
{
    CPicturePanel panel;
    ASSERT_TRUE(panel.Load(Picture(320, 240)));
    const QImage c = Render(panel, {324, 244});
    // The quadrants meet at picture pixel (160, 120), drawn at (162, 122). Both numbers are
    // multiples of 8, so the colours change on a JPEG block border and neighbouring pixels can be
    // probed without blur.
    ExpectPixels(c, {{2, 2, Expect::Red}, {161, 121, Expect::Red}, {162, 122, Expect::White},
                     {321, 241, Expect::White}, {322, 242, Expect::Background}});
}

TEST_F(PicturePanelTest, WidePictureStretchesAcrossAndKeepsScaleDown)
{
    CPicturePanel panel;
    // Each side is treated by itself, so proportions are not kept. The width of 400 is above 320
    // and is fitted to the inner area, while the height of 100 is below 240 and keeps its scale,
    // giving a top of 2 + (240 - 100) / 2 = 72.
    ASSERT_TRUE(panel.Load(Picture(400, 100)));
    const QImage c = Render(panel, {324, 244});
    // 320 wide, 100 high at (2, 72).
    ExpectPixels(c, {{2, 72, Expect::Red}, {321, 72, Expect::Green}, {321, 171, Expect::White},
                     {2, 71, Expect::Black}, {2, 172, Expect::Black}});
}

TEST_F(PicturePanelTest, FactorsAreTruncated)
{
    CPicturePanel panel;
    // Pictures up to the nominal size scale by inner / nominal: 200 * 316 / 320 = 197.5, cut to
    // 197. The left edge is cut as well: 2 + (316 - 197) / 2 = 61.
    ASSERT_TRUE(panel.Load(Picture(200, 150)));
    // Inner area 316 x 240: drawn 197 x 150 at (61, 47).
    const QImage c = Render(panel, {320, 244});
    ExpectPixels(c, {{61, 47, Expect::Red}, {257, 47, Expect::Green}, {257, 196, Expect::White},
                     {60, 47, Expect::Black}, {61, 46, Expect::Black}, {258, 196, Expect::Black},
                     {257, 197, Expect::Black}});
}

TEST_F(PicturePanelTest, NominalPictureInNarrowWindowIsStretched)
{
    CPicturePanel panel;
    ASSERT_TRUE(panel.Load(Picture(320, 240)));
    // Client 300 wide: inner 296 x 240, stretched to it at (2, 2), no fill.
    const QImage c = Render(panel, {300, 244});
    ExpectPixels(c, {{2, 2, Expect::Red}, {297, 2, Expect::Green}, {297, 241, Expect::White},
                     {298, 241, Expect::Background}});
}

TEST_F(PicturePanelTest, FrameRectOffsetMovesEverything)
{
    CPicturePanel panel;
    ASSERT_TRUE(panel.Load(Picture(160, 120)));
    QImage canvas(400, 300, QImage::Format_RGB32);
    canvas.fill(kBackground);
    {
        QPainter painter(&canvas);
        panel.Draw(painter, QRect(30, 20, 324, 244));
    }
    // The same picture and frame size as in the first test, moved by (30, 20): the corner at (82,
    // 62) lands on (112, 82), and the inner area starts at (32, 22).
    ExpectPixels(canvas, {{112, 82, Expect::Red}, {111, 82, Expect::Black},
                          {31, 21, Expect::Background}, {32, 22, Expect::Black}});
}

// A folder or a FIFO under a still's name fails as a missing file does: no box, no wait for a
// FIFO's writer, and the picture shown stays.
TEST_F(PicturePanelTest, MissingFileFolderOrFifoKeepsThePreviousPicture)
{
    const QString folder = dir_.filePath("^Folder^^^2952041600^0");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString fifo = dir_.filePath("^Fifo^^^3^0");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {dir_.filePath("gone.jpg"), folder, fifo}) {
        CPicturePanel panel;
        ASSERT_TRUE(panel.Load(Picture(160, 120)));
        // False stands for a file that could not be opened. It leaves both the size and the pixels
        // of the earlier picture in place, which the checks below confirm.
        EXPECT_FALSE(panel.Load(path)) << path.toStdString();
        EXPECT_EQ(panel.Width(), 160);
        EXPECT_EQ(panel.Height(), 120);
        EXPECT_TRUE(boxes_.Requests().empty()) << path.toStdString();
        ExpectPixels(Render(panel, {324, 244}), {{82, 62, Expect::Red}, {81, 62, Expect::Black}});
    }
}

TEST_F(PicturePanelTest, LoadsAFileWhoseNameIsNotUtf8)
{
    // "caf\xE9.jpg" in Windows-1252 bytes, as picture packs may name their files.
    const std::string path = QFile::encodeName(dir_.path()).toStdString() + "/caf\xE9.jpg";
    JpegRecipe recipe;
    recipe.width = 160;
    recipe.height = 120;
    recipe.pixel = [](int x, int y) { return Quadrants(x, y, 160, 120); };
    const Bytes jpeg = EncodeJpeg(recipe);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(jpeg.data(), 1, jpeg.size(), file);
    std::fclose(file);

    CPicturePanel panel;
    ASSERT_TRUE(panel.Load(path));
    EXPECT_EQ(panel.Width(), 160);
    ExpectPixels(Render(panel, {324, 244}), {{82, 62, Expect::Red}});
}

TEST_F(PicturePanelTest, UndecodableFileEmptiesThePanel)
{
    CPicturePanel panel;
    ASSERT_TRUE(panel.Load(Picture(160, 120)));
    const QString text = dir_.filePath("text.jpg");
    WriteFile(text, Bytes{'n', 'o', 'p', 'e'});
    // Load returns true here although nothing could be decoded. The file was opened, so the old
    // picture is dropped and the user is told, unlike the missing file above, which keeps the
    // picture and shows no box.
    EXPECT_TRUE(panel.Load(text));
    EXPECT_TRUE(panel.IsEmpty());
    EXPECT_EQ(panel.Width(), 0);
    ASSERT_EQ(boxes_.Requests().size(), 1u);
    EXPECT_EQ(boxes_.Requests()[0].caption, "JPEG Fatal Error");
    const QImage c = Render(panel, {324, 244});
    // An empty panel paints nothing at all, not even the black fill.
    ExpectPixels(c, {{2, 2, Expect::Background}, {160, 120, Expect::Background}});
}

// Every pixel of the window where the frame's rules put it: outside the frame's inner area the
// window's own background, inside it black where the picture does not reach (when the frame is
// filled), and on the picture's rectangle its four quadrants the right way round. Only a band
// along the quadrants' borders, where JPEG blurs the colours, is not looked at.
TEST_F(PicturePanelTest, EveryPixelLandsWhereThePlacementPutsIt)
{
    struct Case {
        int width, height;
        QSize client;
        QRect target;  // where the picture is drawn
        bool fill;     // the inner area black around it
    };
    // The last column is false exactly where the target equals the inner area. In the 97 x 301 row
    // only the height is above nominal: it is fitted to 240, while the width stays 97 and is
    // centred at 2 + (320 - 97) / 2 = 113.
    const Case cases[] = {
        {320, 240, {324, 244}, {2, 2, 320, 240}, false},
        {160, 120, {324, 244}, {82, 62, 160, 120}, true},
        {640, 480, {324, 244}, {2, 2, 320, 240}, false},
        {400, 100, {324, 244}, {2, 72, 320, 100}, true},
        {200, 150, {320, 244}, {61, 47, 197, 150}, true},
        {320, 240, {300, 244}, {2, 2, 296, 240}, false},
        {333, 251, {324, 244}, {2, 2, 320, 240}, false},
        {97, 301, {324, 244}, {113, 2, 97, 240}, true},
        {2560, 1920, {334, 254}, {2, 2, 330, 250}, false},
        {1001, 777, {324, 244}, {2, 2, 320, 240}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " in " +
                     std::to_string(c.client.width()));
        CPicturePanel panel;
        // Has to come before Load, because the scale of the decode is chosen from it while the
        // file is read.
        panel.SetTargetSize(c.client);
        ASSERT_TRUE(panel.Load(Picture(c.width, c.height)));
        const QImage drawn = Render(panel, c.client);
        const QRect inner = QRect(QPoint(0, 0), c.client).adjusted(2, 2, -2, -2);
        const QRect& t = c.target;
        // Eight picture pixels either side of a quadrant border, as drawn, and two for rounding.
        const int bandX = 8 * t.width() / c.width + 2;
        const int bandY = 8 * t.height() / c.height + 2;
        const int middleX = t.left() + t.width() / 2;
        const int middleY = t.top() + t.height() / 2;
        int wrong = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                QRgb expected = kBackground;
                if (t.contains(x, y)) {
                    if (std::abs(x - middleX) < bandX || std::abs(y - middleY) < bandY) continue;
                    const bool right = x >= middleX, bottom = y >= middleY;
                    expected = ColourOf(bottom ? (right ? Expect::White : Expect::Blue)
                                               : (right ? Expect::Green : Expect::Red));
                } else if (inner.contains(x, y)) {
                    expected = c.fill ? ColourOf(Expect::Black) : kBackground;
                }
                // The count goes up for every wrong pixel, but only the first three are reported,
                // so a misplaced picture does not flood the log.
                if (!Near(drawn.pixel(x, y), expected) && wrong++ < 3) {
                    ADD_FAILURE() << "at (" << x << ", " << y << ") " << std::hex
                                  << drawn.pixel(x, y) << " instead of " << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_TRUE(boxes_.Requests().empty());
}

// ---- Decoding at a reduced scale for the frame it is shown in ----

TEST(PicturePlacementTest, ScaleCoversTheDestination)
{
    struct Case {
        std::uint32_t width, height;
        QSize client;
        double ratio;
        unsigned expected;
    };
    // The expected value is the largest of 1, 2, 4 and 8 at which both decoded sides still cover
    // the drawn size in device pixels. For 800 x 600, half gives 400 x 300, which covers 320 x
    // 240; a quarter gives 200 x 150, which does not.
    const Case cases[] = {
        {2560, 1920, {324, 244}, 1.0, 8},   // 320 x 240 decoded for 320 x 240 drawn
        {2560, 1920, {324, 244}, 2.0, 4},   // twice the device pixels
        {2561, 1920, {324, 244}, 1.0, 8},   // sides round up
        {2552, 1920, {324, 244}, 1.0, 4},   // 319 wide at 1/8 would not cover 320
        {4000, 3000, {334, 254}, 1.0, 8},
        {320, 240, {324, 244}, 1.0, 1},     // the nominal picture is drawn 1:1
        {1000, 100, {324, 244}, 1.0, 1},    // 100 rows drawn 100 high: 50 are too few
        {800, 600, {324, 244}, 1.0, 2},
        {160, 120, {324, 244}, 1.0, 1},
        {640, 480, {30, 20}, 1.0, 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseScaleDenominator(c.width, c.height, c.client, c.ratio), c.expected)
            << c.width << "x" << c.height << " ratio " << c.ratio;
    }
}

TEST_F(PicturePanelTest, TargetSizeDecodesSmallerAndKeepsOwnSize)
{
    const QString path = Picture(2560, 1920, JpegKind::Progressive);
    CPicturePanel full;
    ASSERT_TRUE(full.Load(path));
    CPicturePanel scaled;
    scaled.SetTargetSize({324, 244});
    ASSERT_TRUE(scaled.Load(path));
    EXPECT_EQ(full.DecodedSize(), QSize(2560, 1920));
    EXPECT_EQ(scaled.DecodedSize(), QSize(320, 240));
    // Width and Height report the file's own size, not the decoded one. Placement depends on the
    // original size: judged by its decoded size, a large picture could wrongly count as a small
    // one.
    EXPECT_EQ(scaled.Width(), 2560);
    EXPECT_EQ(scaled.Height(), 1920);

    // What the user sees is the same picture in the same place.
    const QImage a = Render(full, {324, 244});
    const QImage b = Render(scaled, {324, 244});
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) differing += Near(a.pixel(x, y), b.pixel(x, y)) ? 0 : 1;
    }
    // The two are smoothed differently along the quadrant borders, so a few pixels may differ:
    // fewer than 848 of the 334 x 254 on the canvas.
    EXPECT_LT(differing, a.width() * a.height() / 100);
    ExpectPixels(b, {{2, 2, Expect::Red}, {321, 241, Expect::White}, {1, 1, Expect::Background}});

    CPicturePanel sharp;
    sharp.SetTargetSize({324, 244}, 2.0);
    ASSERT_TRUE(sharp.Load(path));
    // Two device pixels per unit double the 320 x 240 needed, so the decode uses 1/4 instead of
    // 1/8.
    EXPECT_EQ(sharp.DecodedSize(), QSize(640, 480));
}

TEST_F(PicturePanelTest, HostileFileThroughThePanelLeavesItEmpty)
{
    CPicturePanel panel;
    panel.SetTargetSize({324, 244});
    const QString path = dir_.filePath("scans.jpg");
    WriteFile(path, EncodeManyScanJpeg(16, 16));
    // Stopped by the scan limit during decoding, after the file was opened. It therefore counts as
    // an undecodable file: true, an empty panel and one box.
    EXPECT_TRUE(panel.Load(path));
    EXPECT_TRUE(panel.IsEmpty());
    EXPECT_EQ(boxes_.Requests().size(), 1u);
}

}  // namespace
