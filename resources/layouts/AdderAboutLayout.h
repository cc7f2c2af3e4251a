/*
 * Describes the adder's About box as constant data: the array of control rows comes first, and the
 * layout at the end refers to it together with size and style. Positions are in dialog units, so
 * nothing here depends on the screen's pixels.
 */
#pragma once

// Template 130 of the picture adder: its About box. The logo 132 (72 x 72 pixels) sits at the
// top left, the texts to its right.

#include <array>

#include "resources/ResourceIds.h"
#include "resources/layouts/DialogLayout.h"

namespace AdderAboutLayout {

inline constexpr int kWidth = 168;
inline constexpr int kHeight = 121;

namespace detail {

using namespace ControlFlag;
using K = ControlKind;

}  // namespace detail

// The version number is 12 units high and its label 8, yet both are centred on y 14 (8 + 6 and 10
// + 4). The row flagged kWebSiteAddress has no text here because the address is a build setting.
inline constexpr std::array<DialogControl, 9> kControls{{
    {CommonIds::kStatic, detail::K::Picture, 7, 7, 48, 44, "", detail::kNone,
     AdderIds::kLogoBitmap},
    {CommonIds::kStatic, detail::K::Static, 62, 10, 28, 8, "Version:", detail::kNone},
    {AdderIds::kVersionLabel, detail::K::Static, 92, 8, 40, 12, "1.0", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 24, 100, 8, "for Linux", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 36, 100, 8, "", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 46, 100, 8, "", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 58, 100, 8, "Made by the makers of Dovrin",
     detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 70, 100, 8, "", detail::kWebSiteAddress},
    {CommonIds::kOk, detail::K::PushButton, 111, 99, 50, 14, "OK",
     detail::kDefault | detail::kTabStop},
}};

// The layout holds a span, not a copy, so kControls has to stay an object of static storage.
inline constexpr DialogLayout kLayout{
    AdderIds::kAboutDialog, "About Fotavel", kWidth, kHeight,
    DialogStyle::kCaption | DialogStyle::kSystemMenu | DialogStyle::kModalFrame |
        DialogStyle::kCentered,
    kControls};

}  // namespace AdderAboutLayout
