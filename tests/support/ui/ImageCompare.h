#pragma once

// Comparing pictures the way the screen makes them: Qt keeps pixels premultiplied by their
// alpha, and the rounding of that conversion, of blending and of smooth scaling differs between
// the processor's vector units (SSE2, AVX2, AVX-512, NEON). A test that compares two drawings
// pixel for pixel must allow that rounding, and nothing more, or it passes on one machine and
// fails on the next.

#include <gtest/gtest.h>

#include <QImage>

// What one rounding step of Qt's raster paths may change in a channel.
inline constexpr int kRoundingTolerance = 1;

// Success when both images have the same size and every channel (alpha, red, green, blue) of
// every pixel, premultiplied, differs by at most `tolerance`; otherwise a failure that names the
// first pixel out of bounds, both values and how many pixels are out of bounds.
testing::AssertionResult ImagesMatch(const QImage& actual, const QImage& expected,
                                     int tolerance = kRoundingTolerance);
