// The image comparison allows the rounding of one conversion and nothing more.

#include "tests/support/ui/ImageCompare.h"

#include <QColor>

namespace {

QImage Filled(QSize size, QColor colour)
{
    // This format is not premultiplied: the colour is stored as given and converted only inside
    // ImagesMatch().
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

TEST(ImageCompareTest, AllowsTheRoundingOfOneStepAndNoMore)
{
    // Alpha 200 scales the colours before they are compared: red 120 becomes 94 and 121 becomes
    // 95, one apart; green 60 becomes 47 and 62 becomes 49, two apart.
    const QImage expected = Filled(QSize(8, 4), QColor(120, 60, 30, 200));
    struct Case {
        const char* what;
        QPoint pixel;
        QColor colour;
        int tolerance;
        bool matches;
    };
    const Case cases[] = {
        {"one channel off by one", {3, 2}, QColor(121, 60, 30, 200), 1, true},
        {"every channel off by one", {0, 0}, QColor(119, 61, 31, 201), 1, true},
        {"off by one, asked exact", {3, 2}, QColor(121, 60, 30, 200), 0, false},
        {"one channel off by two", {7, 3}, QColor(120, 62, 30, 200), 1, false},
        {"alpha off by two", {5, 1}, QColor(120, 60, 30, 198), 1, false},
        {"another colour", {1, 1}, QColor(0, 0, 255, 200), 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy shares its pixels with `expected` until setPixelColor() detaches it, so the
        // next case starts from an unchanged picture.
        QImage actual = expected;
        actual.setPixelColor(c.pixel, c.colour);
        // The cast turns the result into a plain value, so a mismatch that the case wants does not
        // fail the test.
        EXPECT_EQ(static_cast<bool>(ImagesMatch(actual, expected, c.tolerance)), c.matches);
    }
}

TEST(ImageCompareTest, ComparesPremultipliedSoNearlyClearPixelsDifferOnlyByRounding)
{
    // Premultiplied at alpha 1, every colour rounds to one of two values; unpremultiplied they
    // would look 255 apart.
    const QImage clearBlack = Filled(QSize(2, 2), QColor(0, 0, 0, 1));
    // White at alpha 1 is stored as 1 in each colour channel and black as 0, just within the
    // default tolerance.
    const QImage clearWhite = Filled(QSize(2, 2), QColor(255, 255, 255, 1));
    EXPECT_TRUE(ImagesMatch(clearWhite, clearBlack));
}

TEST(ImageCompareTest, TellsSizeAndFirstPixelThatDiffers)
{
    const QImage expected = Filled(QSize(4, 4), Qt::white);
    const testing::AssertionResult sized = ImagesMatch(Filled(QSize(4, 5), Qt::white), expected);
    EXPECT_FALSE(sized);
    EXPECT_STREQ(sized.message(), "size 4x5, expected 4x4");

    QImage actual = expected;
    // Both changed pixels lie in the bottom row; the scan meets 2,3 before 3,3, which settles the
    // pixel named and the count of 2.
    actual.setPixelColor(2, 3, Qt::black);
    actual.setPixelColor(3, 3, Qt::black);
    const testing::AssertionResult pixels = ImagesMatch(actual, expected);
    EXPECT_FALSE(pixels);
    EXPECT_STREQ(pixels.message(),
                 "2 pixel(s) differ by more than 1 per channel; first 2,3 is ff000000, expected "
                 "ffffffff (premultiplied ARGB)");
}

}  // namespace
