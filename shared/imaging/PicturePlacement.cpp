#include "shared/imaging/PicturePlacement.h"

#include <cmath>

namespace {

struct Span {
    int offset = 0;
    int length = 0;
    bool fill = false;
};

// One direction of the fit. The factor is 1/320 or 1/240 written as the decimal the frame
// was designed with; products are truncated, not rounded.
Span FitSpan(int room, std::uint32_t size, int nominal, double factor)
{
    if (size >= static_cast<std::uint32_t>(nominal)) return {0, room, false};
    const double length = room * factor * size;
    return {static_cast<int>(room - length) >> 1, static_cast<int>(length), true};
}

bool IsNominal(std::uint32_t width, std::uint32_t height)
{
    return width == kNominalFrameWidth && height == kNominalFrameHeight;
}

// The nominal picture is copied 1:1 from its bottom-left corner, as a bottom-up bitmap is:
// with less room than 240 rows the bottom rows show, with more the picture sits at the bottom.
PicturePlacement PlaceUnscaled(const QRect& inner)
{
    const QRect picture(0, 0, kNominalFrameWidth, kNominalFrameHeight);
    const QRect wanted(0, kNominalFrameHeight - inner.height(), inner.width(), inner.height());
    const QRect source = wanted & picture;
    const QRect target(inner.topLeft() + (source.topLeft() - wanted.topLeft()), source.size());
    return {inner, false, target, source};
}

}  // namespace

std::optional<PicturePlacement> PlacePicture(const QRect& frameClient, std::uint32_t width,
                                             std::uint32_t height)
{
    const QRect inner = frameClient.adjusted(2, 2, -2, -2);
    if (inner.width() <= 0 || inner.height() <= 0 || width == 0 || height == 0) {
        return std::nullopt;
    }
    if (IsNominal(width, height) && inner.width() >= kNominalFrameWidth) {
        return PlaceUnscaled(inner);
    }
    const Span across = FitSpan(inner.width(), width, kNominalFrameWidth, 0.003125);
    const Span down = FitSpan(inner.height(), height, kNominalFrameHeight, 0.004166666666666667);
    const QRect target(inner.left() + across.offset, inner.top() + down.offset, across.length,
                       down.length);
    const QRect source(0, 0, static_cast<int>(width), static_cast<int>(height));
    return PicturePlacement{inner, across.fill || down.fill, target, source};
}

QSize DecodedSizeNeeded(std::uint32_t width, std::uint32_t height, const QSize& frameClientSize,
                        double devicePixelRatio)
{
    const auto placement = PlacePicture(QRect(QPoint(0, 0), frameClientSize), width, height);
    if (!placement || placement->target.isEmpty()) return {};
    // Pixels of the picture per pixel drawn; the unscaled nominal picture needs all of them.
    const double needX =
        std::ceil(placement->target.width() * devicePixelRatio * width / placement->source.width());
    const double needY = std::ceil(placement->target.height() * devicePixelRatio * height /
                                   placement->source.height());
    return {static_cast<int>(needX), static_cast<int>(needY)};
}

unsigned CoveringScaleDenominator(std::uint32_t width, std::uint32_t height, const QSize& needed)
{
    for (const std::int64_t denominator : {8, 4, 2}) {
        const std::int64_t decodedX = (std::int64_t{width} + denominator - 1) / denominator;
        const std::int64_t decodedY = (std::int64_t{height} + denominator - 1) / denominator;
        if (decodedX >= needed.width() && decodedY >= needed.height()) {
            return static_cast<unsigned>(denominator);
        }
    }
    return 1;
}

unsigned ChooseScaleDenominator(std::uint32_t width, std::uint32_t height,
                                const QSize& frameClientSize, double devicePixelRatio)
{
    const QSize needed = DecodedSizeNeeded(width, height, frameClientSize, devicePixelRatio);
    return needed.isEmpty() ? 1 : CoveringScaleDenominator(width, height, needed);
}
