/*
 * Builds small BMP files in memory from recipes, loads them into a bitmap object and compares its
 * properties, its raw rows and what it draws with values worked out by hand. The recipes store
 * rows from the bottom up and colours as blue, green, red, while the canvas counts from the top,
 * so the first stored row appears at the largest y. Drawing goes onto a magenta canvas, where
 * untouched pixels stay visible. Further tests cover refused files, saving and reloading, partial
 * and stretched drawing, and the conversions made for resources.
 */
#include "shared/imaging/CDibImage.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include "tests/shared/imaging/TestPictures.h"

namespace {

using Quad = std::array<unsigned char, 4>;

// Spreads the greys evenly from 0 to 255: 256 entries give steps of 1, 16 entries give steps of
// 17. Needs at least two entries, as it divides by entries - 1.
std::vector<Quad> GreyTable(int entries)
{
    std::vector<Quad> table;
    for (int i = 0; i < entries; ++i) {
        const auto v = static_cast<unsigned char>(i * 255 / (entries - 1));
        table.push_back({v, v, v, 0});
    }
    return table;
}

// 10 x 3, 1 bit: the bottom row is all white, the others black but for their first pixel.
BmpRecipe OneBit()
{
    BmpRecipe r;
    r.width = 10;
    r.height = 3;
    r.bitCount = 1;
    r.colourTable = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    // Ten pixels take two bytes, padded to four. 0xFF and the top two bits of 0xC0 make ten white
    // pixels; 0x80 sets just the first one.
    r.rows = {0xFF, 0xC0, 0, 0, 0x80, 0, 0, 0, 0x80, 0, 0, 0};
    return r;
}

// 4 x 2, 8 bits, 256 greys: bottom row 0, 85, 170, 255; top row 255, 170, 85, 0.
BmpRecipe EightBit()
{
    BmpRecipe r;
    r.width = 4;
    r.height = 2;
    r.bitCount = 8;
    r.colourTable = GreyTable(256);
    // With 256 greys each index equals its grey value, and four bytes a row need no padding.
    r.rows = {0, 85, 170, 255, 255, 170, 85, 0};
    return r;
}

// 3 x 2, 24 bits, rows padded to 12 bytes, with a gap before the rows.
BmpRecipe TwentyFourBit()
{
    BmpRecipe r;
    r.width = 3;
    r.height = 2;
    r.bitCount = 24;
    // Moves the rows away from the end of the headers, so a loader that ignores the stored offset
    // would read the wrong bytes.
    r.gapBeforeRows = 6;
    // bottom row: blue, green, red; top row: white, black, grey (bytes blue, green, red)
    r.rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0,
              255, 255, 255, 0, 0, 0, 128, 128, 128, 0, 0, 0};
    return r;
}

QImage Drawn(const CDibImage& dib, int width, int height)
{
    QImage canvas(width, height, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter painter(&canvas);
    dib.Draw(painter, 0, 0);
    return canvas;
}

class DibImageTest : public ::testing::Test {
protected:
    void SetUp() override { EnsureGuiApplication(); }
};

TEST_F(DibImageTest, OneBitFile)
{
    CDibImage dib;
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(OneBit())));
    EXPECT_EQ(dib.BitCount(), 1);
    EXPECT_EQ(dib.ColourTableEntries(), 2);
    ASSERT_TRUE(dib.Palette().has_value());
    EXPECT_EQ(*dib.Palette(), (std::vector<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)}));
    const QImage c = Drawn(dib, 10, 3);
    EXPECT_EQ(c.pixel(0, 2), qRgb(255, 255, 255));  // bottom row white
    // Pixel 9 is the second bit of the row's second byte, so this also checks the step from one
    // byte to the next.
    EXPECT_EQ(c.pixel(9, 2), qRgb(255, 255, 255));
    EXPECT_EQ(c.pixel(0, 0), qRgb(255, 255, 255));  // first pixel of the top row
    EXPECT_EQ(c.pixel(1, 0), qRgb(0, 0, 0));
}

TEST_F(DibImageTest, EightBitFile)
{
    CDibImage dib;
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(EightBit())));
    EXPECT_EQ(dib.BitCount(), 8);
    EXPECT_EQ(dib.ColourTable()->size(), 256u);
    EXPECT_EQ(dib.NumberOfColours(), 256);
    ASSERT_TRUE(dib.Palette().has_value());
    EXPECT_EQ(dib.Palette()->size(), 256u);
    const QImage c = Drawn(dib, 4, 2);
    EXPECT_EQ(c.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(c.pixel(1, 1), qRgb(85, 85, 85));
}

TEST_F(DibImageTest, TwentyFourBitFileTakesRowsFromTheOffset)
{
    CDibImage dib;
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(TwentyFourBit())));
    EXPECT_EQ(dib.BitCount(), 24);
    // A loaded picture without colours has an empty table, not a null one. Null is what an empty
    // object returns, as the test of refused files shows.
    EXPECT_TRUE(dib.ColourTable()->empty());
    EXPECT_FALSE(dib.Palette().has_value());
    // Three pixels of three bytes make 9, rounded up to the next multiple of four.
    EXPECT_EQ(dib.AlignedRowSize(), 12u);
    const QImage c = Drawn(dib, 3, 2);
    // The first stored bytes, 255, 0, 0, are blue first and belong to the bottom row, so they show
    // as blue at y = 1.
    EXPECT_EQ(c.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(c.pixel(2, 1), qRgb(255, 0, 0));
    EXPECT_EQ(c.pixel(2, 0), qRgb(128, 128, 128));
}

TEST_F(DibImageTest, FourAndThirtyTwoBitFiles)
{
    BmpRecipe four;
    four.width = 3;
    four.height = 1;
    four.bitCount = 4;
    four.clrUsed = 3;  // a short table: index 5 shows black
    four.colourTable = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};
    // The high half of a byte comes first, giving indices 1, 2 and 5: green, blue, and one past
    // the three entries. The last half byte is padding.
    four.rows = {0x12, 0x50, 0, 0};
    CDibImage dib;
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(four)));
    EXPECT_EQ(dib.NumberOfColours(), 3);
    QImage c = Drawn(dib, 3, 1);
    EXPECT_EQ(c.pixel(0, 0), qRgb(0, 255, 0));
    EXPECT_EQ(c.pixel(1, 0), qRgb(0, 0, 255));
    EXPECT_EQ(c.pixel(2, 0), qRgb(0, 0, 0));

    BmpRecipe wide;
    wide.width = 2;
    wide.height = 1;
    wide.bitCount = 32;
    wide.rows = {10, 20, 30, 0, 40, 50, 60, 0};
    // Loaded into the same object, so nothing of the 4-bit picture may linger. The fourth byte of
    // a pixel is not drawn: 40, 50, 60 becomes red 60, green 50, blue 40.
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(wide)));
    c = Drawn(dib, 2, 1);
    EXPECT_EQ(c.pixel(1, 0), qRgb(60, 50, 40));
}

TEST_F(DibImageTest, BadFilesAreRefusedAndLeaveTheObjectEmpty)
{
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // Starts each time from a fresh recipe that loads well and changes only what the case is
    // about, so the refusal can be put down to that change.
    const auto with = [](auto change) {
        BmpRecipe r = TwentyFourBit();
        change(r);
        return MakeBmp(r);
    };
    QByteArray truncated = MakeBmp(TwentyFourBit());
    // The last row ends in three padding bytes, so the missing byte holds no colour; a row without
    // its full padding is refused as well.
    truncated.chop(1);
    // Some cases test the arithmetic: 0x7FFFFFFF pixels of 24 bits overflow 32 bits, and 3000 rows
    // of 12 bytes claim 36000 bytes where 24 are stored. Offset 20 lies inside the 54 bytes of
    // headers.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"file header only", MakeBmp(TwentyFourBit()).left(20)},
        {"wrong type", with([](BmpRecipe& r) { r.type[1] = 'A'; })},
        {"OS/2 header", with([](BmpRecipe& r) { r.infoSize = 12; })},
        {"V5 header", with([](BmpRecipe& r) { r.infoSize = 124; })},
        {"rows cut short", truncated},
        {"offset past the end", with([](BmpRecipe& r) { r.pixelOffset = 100000; })},
        {"offset inside the headers", with([](BmpRecipe& r) { r.pixelOffset = 20; })},
        {"rows claimed past the end", with([](BmpRecipe& r) { r.height = 3000; })},
        {"huge width", with([](BmpRecipe& r) { r.width = 0x7FFFFFFF; })},
        {"colour table past the end",
         with([](BmpRecipe& r) { r.clrUsed = 200; r.rows.clear(); })},
        {"too many colours", with([](BmpRecipe& r) { r.clrUsed = 70000; })},
        {"zero width", with([](BmpRecipe& r) { r.width = 0; })},
        {"top-down rows", with([](BmpRecipe& r) { r.height = -2; })},
        {"run-length coded", with([](BmpRecipe& r) { r.compression = 1; })},
        {"16 bits", with([](BmpRecipe& r) { r.bitCount = 16; })},
        {"two planes", with([](BmpRecipe& r) { r.planes = 2; })},
    };
    for (const Case& c : cases) {
        CDibImage dib;
        // A good picture goes in first, so the checks below prove that a refused load clears the
        // object and does not just leave a new one empty.
        ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(EightBit())));
        EXPECT_FALSE(dib.LoadFromBytes(c.bytes)) << c.what;
        EXPECT_TRUE(dib.IsEmpty()) << c.what;
        EXPECT_EQ(dib.ColourTable(), nullptr) << c.what;
        EXPECT_TRUE(dib.Pixels().empty()) << c.what;
        // An empty object draws nothing.
        EXPECT_EQ(Drawn(dib, 2, 2).pixel(0, 0), QColor(Qt::magenta).rgb()) << c.what;
    }
}

TEST_F(DibImageTest, SaveWritesTheStandardLayoutAndLoadsBack)
{
    CDibImage dib;
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(EightBit())));
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    ASSERT_TRUE(dib.Save(buffer));
    const QByteArray saved = buffer.data();
    // File header, info header, 256 entries of four bytes and two rows of four bytes: 1086 in all.
    const std::uint32_t expectedSize = 14 + 40 + 4 * 256 + 2 * 4;
    // Must hold before the fixed offsets below are read from the data.
    ASSERT_EQ(saved.size(), qsizetype{expectedSize});
    EXPECT_EQ(saved.left(2), "BM");
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(saved.constData() + 2), expectedSize);
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(saved.constData() + 10), 14u + 40 + 1024);
    // Zero is allowed here for uncompressed rows, so a reader has to work the size out from width,
    // height and bit count.
    EXPECT_EQ(qFromLittleEndian<std::uint32_t>(saved.constData() + 14 + 20), 0u);  // biSizeImage

    CDibImage back;
    ASSERT_TRUE(back.LoadFromBytes(saved));
    EXPECT_EQ(back.Pixels(), dib.Pixels());
    EXPECT_EQ(back.Width(), 4);
    EXPECT_EQ(*back.Palette(), *dib.Palette());

    QTemporaryDir dir;
    const QString path = dir.filePath("out.bmp");
    ASSERT_TRUE(dib.Save(path));
    CDibImage fromFile;
    ASSERT_TRUE(fromFile.Load(path));
    EXPECT_EQ(fromFile.Pixels(), dib.Pixels());
    EXPECT_FALSE(fromFile.Load(dir.filePath("missing.bmp")));
    // Saving does not create missing folders; it reports failure.
    EXPECT_FALSE(dib.Save(dir.filePath("no/such/folder/x.bmp")));
}

TEST_F(DibImageTest, DrawIntoRectangleCountsSourceRowsFromTheTop)
{
    // 4 x 100, 24 bits: picture row r (top = 0) has red = r.
    BmpRecipe r;
    r.width = 4;
    r.height = 100;
    for (int stored = 0; stored < 100; ++stored) {
        // Stored row 0 is the bottom of the picture, so it gets red 99, and stored row 99 gets 0.
        const auto red = static_cast<unsigned char>(99 - stored);
        for (int x = 0; x < 4; ++x) r.rows.insert(r.rows.end(), {0, 0, red});
    }
    CDibImage dib;
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(r)));

    QImage canvas(10, 20, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    QPainter painter(&canvas);
    // The top 10 rows: rows 90 to 99 of the bottom-up block.
    EXPECT_EQ(dib.Draw(painter, QRect(0, 0, 4, 10), QRect(0, 0, 4, 10)), 100);
    // A destination lower than its source takes the source's bottom rows.
    dib.Draw(painter, QRect(5, 0, 4, 5), QRect(0, 40, 4, 10));
    // Only one painter may be active on an image, so this one ends before the second starts
    // further down.
    painter.end();
    for (int y = 0; y < 10; ++y) EXPECT_EQ(qRed(canvas.pixel(0, y)), y) << y;
    for (int y = 0; y < 5; ++y) EXPECT_EQ(qRed(canvas.pixel(5, y)), 45 + y) << y;
    EXPECT_EQ(canvas.pixel(0, 10), QColor(Qt::magenta).rgb());

    CDibImage empty;
    QPainter again(&canvas);
    EXPECT_EQ(empty.Draw(again, QRect(0, 0, 4, 4), QRect(0, 0, 4, 4)), 0);
}

TEST_F(DibImageTest, StretchedDrawing)
{
    CDibImage dib;
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(TwentyFourBit())));
    QImage canvas(40, 40, QImage::Format_RGB32);
    canvas.fill(Qt::magenta);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        // A 3 x 2 picture on 30 x 20 makes each pixel a 10 x 10 block. It covers x 5 to 34 and y 5
        // to 24, so (35, 25) is just outside.
        dib.Draw(painter, 5, 5, 30, 20);
    }
    EXPECT_EQ(canvas.pixel(6, 6), qRgb(255, 255, 255));  // top-left picture pixel
    EXPECT_EQ(canvas.pixel(34, 24), qRgb(255, 0, 0));    // bottom-right picture pixel
    EXPECT_EQ(canvas.pixel(35, 25), QColor(Qt::magenta).rgb());
}

TEST_F(DibImageTest, ResourceConversion)
{
    BmpRecipe wide;
    wide.width = 2;
    wide.height = 2;
    wide.bitCount = 32;
    wide.clrUsed = 2;
    wide.colourTable = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    wide.rows = {10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 1, 2, 3, 0};
    CDibImage dib;
    // The resource path turns 32 bits into 24: the fourth byte of each pixel goes, the colour
    // table goes, and each row of 6 bytes is padded to 8.
    ASSERT_TRUE(dib.LoadResourceBytes(MakeBmp(wide)));
    EXPECT_EQ(dib.BitCount(), 24);
    EXPECT_TRUE(dib.ColourTable()->empty());
    EXPECT_FALSE(dib.Palette().has_value());
    EXPECT_EQ(dib.Pixels(), (std::vector<unsigned char>{10, 20, 30, 40, 50, 60, 0, 0, 70, 80,
                                                        90, 1, 2, 3, 0, 0}));
    EXPECT_EQ(Drawn(dib, 2, 2).pixel(1, 0), qRgb(3, 2, 1));

    BmpRecipe few = EightBit();
    // A table of 16 entries comes out of the resource path with the full 256.
    few.clrUsed = 16;
    few.colourTable = GreyTable(16);
    ASSERT_TRUE(dib.LoadResourceBytes(MakeBmp(few)));
    EXPECT_EQ(dib.BitCount(), 8);
    EXPECT_EQ(dib.ColourTable()->size(), 256u);
    EXPECT_EQ(dib.Palette()->size(), 256u);
}

TEST_F(DibImageTest, ArtworkResourceLoads)
{
    CDibImage dib;
    ASSERT_TRUE(dib.LoadResource(216));  // the main window's background
    EXPECT_EQ(dib.Width(), 351);
    EXPECT_EQ(dib.Height(), 470);
    EXPECT_EQ(dib.BitCount(), 24);
    // A row of 351 pixels takes 1053 bytes, padded to 1056.
    EXPECT_EQ(dib.Pixels().size(), dib.AlignedRowSize() * 470);
}

// Unlike a refused load from bytes, which empties the object, a resource that is not found must
// leave the earlier picture in place.
TEST_F(DibImageTest, MissingResourceLeavesTheObjectAsItWas)
{
    CDibImage dib;
    ASSERT_TRUE(dib.LoadFromBytes(MakeBmp(EightBit())));
    EXPECT_FALSE(dib.LoadResource(-12345));
    EXPECT_EQ(dib.Width(), 4);
    EXPECT_EQ(dib.BitCount(), 8);
}

}  // namespace
