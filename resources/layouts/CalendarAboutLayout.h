/*
 * Describes the calendar's About box as constant data in dialog units: one array of control rows,
 * and a layout that ties it to the dialog's number, caption, size and style. The layout only
 * refers to the array, so the rows are defined first.
 */
#pragma once

// Template 100 of the calendar: the About box. The logo 242 (72 x 72 pixels) sits at the top left,
// the texts to its right.

#include <array>

#include "resources/ResourceIds.h"
#include "resources/layouts/DialogLayout.h"

namespace CalendarAboutLayout {

inline constexpr int kWidth = 168;
// The OK button ends at 82 + 14 = 96, which leaves 8 units below it.
inline constexpr int kHeight = 104;

namespace detail {

using namespace ControlFlag;
using K = ControlKind;

}  // namespace detail

// The unnumbered labels all share kStatic, so Find() cannot tell them apart; a text that code has
// to reach needs a number of its own, as the version has.
inline constexpr std::array<DialogControl, 8> kControls{{
    {CommonIds::kStatic, detail::K::Picture, 7, 7, 48, 44, "", detail::kNone,
     CalendarIds::kLogoBitmap},
    {CommonIds::kStatic, detail::K::Static, 62, 10, 28, 8, "Version:", detail::kNone},
    {CalendarIds::kVersionLabel, detail::K::Static, 92, 8, 40, 12, "3.1", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 24, 100, 8, "for Linux", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 36, 100, 8, "", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 46, 100, 8, "", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 62, 58, 100, 8, "", detail::kWebSiteAddress},
    {CommonIds::kOk, detail::K::PushButton, 111, 82, 50, 14, "OK",
     detail::kDefault | detail::kTabStop},
}};

inline constexpr DialogLayout kLayout{
    CalendarIds::kAboutDialog, "About Dovrin", kWidth, kHeight,
    DialogStyle::kCaption | DialogStyle::kSystemMenu | DialogStyle::kModalFrame |
        DialogStyle::kCentered,
    kControls};

}  // namespace CalendarAboutLayout
