#pragma once

// Where a picture goes inside a picture frame. Pictures are made for a nominal frame of
// 320 x 240 pixels; a picture smaller than that in a direction keeps the size it would have
// if a nominal picture filled the frame and is centred on black, a larger one is stretched
// across the frame in that direction. The frame's client area loses 2 pixels on every side.

#include <QRect>
#include <QSize>

#include <cstdint>
#include <optional>

inline constexpr int kNominalFrameWidth = 320;
inline constexpr int kNominalFrameHeight = 240;

struct PicturePlacement {
    QRect inner;      // the client area less its 2-pixel border; filled black when fill is set
    bool fill = false;
    QRect target;     // destination of the picture
    QRect source;     // part of the picture drawn there, top row = 0
};

// No placement when the frame has no room inside its border or the picture is empty.
std::optional<PicturePlacement> PlacePicture(const QRect& frameClient, std::uint32_t width,
                                             std::uint32_t height);

// The size a width x height picture must be decoded at to have at least one pixel per device
// pixel of the place it is drawn into; empty when the frame has no room for a picture.
QSize DecodedSizeNeeded(std::uint32_t width, std::uint32_t height, const QSize& frameClientSize,
                        double devicePixelRatio);

// The smallest libjpeg DCT scale (1, 2, 4 or 8 as denominator) at which a width x height
// picture, each side divided and rounded up, is still at least `needed`.
unsigned CoveringScaleDenominator(std::uint32_t width, std::uint32_t height, const QSize& needed);

// The smallest libjpeg DCT scale whose decoded picture still has at least one pixel per device
// pixel of the place it is drawn into.
unsigned ChooseScaleDenominator(std::uint32_t width, std::uint32_t height,
                                const QSize& frameClientSize, double devicePixelRatio);
