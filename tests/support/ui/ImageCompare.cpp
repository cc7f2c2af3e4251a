/*
 * Compares two images for a test: sizes first, then every pixel of both in one premultiplied
 * format. The scan runs to the end before anything is reported, so the count in the message covers
 * the whole image.
 */
#include "tests/support/ui/ImageCompare.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <QString>

namespace {

// The largest of the four differences, not their sum: alpha off by 1 and red off by 2 gives 2.
int LargestChannelDifference(QRgb a, QRgb b)
{
    return std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                     std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Leading zeros are dropped: opaque black prints as ff000000, black at alpha 1 as 1000000.
std::string Hex(QRgb pixel) { return QString::number(pixel, 16).toStdString(); }

}  // namespace

testing::AssertionResult ImagesMatch(const QImage& actual, const QImage& expected, int tolerance)
{
    // The scan takes its bounds from the expected image and would read outside a smaller actual
    // one.
    if (actual.size() != expected.size()) {
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height()
                                           << ", expected " << expected.width() << "x"
                                           << expected.height();
    }
    // Premultiplied, as Qt paints: a pixel that is nearly transparent then differs by its
    // rounding, not by the rounding blown up through a division by its alpha.
    const QImage shown = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage wanted = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int outside = 0;
    QPoint first;
    for (int y = 0; y < wanted.height(); ++y) {
        for (int x = 0; x < wanted.width(); ++x) {
            // QImage::pixel() returns this format's stored value, without dividing by alpha.
            if (LargestChannelDifference(shown.pixel(x, y), wanted.pixel(x, y)) > tolerance) {
                // True at the first hit only; rows run outermost, so this is the topmost, then
                // leftmost pixel out of bounds.
                if (outside++ == 0) first = QPoint(x, y);
            }
        }
    }
    if (outside == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << outside << " pixel(s) differ by more than " << tolerance << " per channel; first "
           << first.x() << "," << first.y() << " is " << Hex(shown.pixel(first)) << ", expected "
           << Hex(wanted.pixel(first)) << " (premultiplied ARGB)";
}
