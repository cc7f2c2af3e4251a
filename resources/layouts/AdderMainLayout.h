/*
 * Describes the adder's window as constant data in dialog units: a preview on top, four input
 * rows, the allocation period with its dates, and two buttons at the bottom. The control rows go
 * into the layout at the end. The painted captions stay a separate array that the layout does not
 * refer to, so code that needs them has to take them from here as well.
 */
#pragma once

// Template 102 of the picture adder: its one window. The add and close buttons have no caption
// of their own; the background picture 129 carries their labels beside them (kPaintedCaptions).

#include <array>

#include "resources/ResourceIds.h"
#include "resources/layouts/DialogLayout.h"

namespace AdderMainLayout {

inline constexpr int kWidth = 234;
// The bottom buttons end at 270 + 10 = 280, which leaves 9 units below them.
inline constexpr int kHeight = 289;

namespace detail {

using namespace ControlFlag;
using K = ControlKind;

}  // namespace detail

// The input rows are 14 units apart (160, 174, 188, 202), and their labels end 2 or 3 units before
// the fields at x 92. The file field ends at 92 + 120 = 212, exactly where the pick button starts.
// Of the four radio buttons only the first has kGroupStart, so the other three must stay right
// behind it to belong to its group. The painted captions keep 3 units from their buttons: 99 + 61
// = 160 against 163, and 9 + 24 = 33 against 36. Moving a button therefore means moving its
// caption too.
inline constexpr std::array<DialogControl, 22> kControls{{
    {AdderIds::kPreviewFrame, detail::K::Frame, 6, 0, 220, 154, "",
     detail::kSunken | detail::kModalFrameEdge},
    {AdderIds::kFileEdit, detail::K::Edit, 92, 160, 120, 12, "",
     detail::kBorder | detail::kAutoHScroll | detail::kTabStop},
    {AdderIds::kPickButton, detail::K::PushButton, 212, 160, 14, 12, "...", detail::kTabStop},
    {AdderIds::kTitleEdit, detail::K::Edit, 92, 174, 135, 12, "",
     detail::kBorder | detail::kAutoHScroll | detail::kTabStop},
    {AdderIds::kInfoEdit, detail::K::Edit, 92, 188, 135, 12, "",
     detail::kBorder | detail::kAutoHScroll | detail::kTabStop},
    {AdderIds::kLinkEdit, detail::K::Edit, 92, 202, 135, 12, "",
     detail::kBorder | detail::kAutoHScroll | detail::kTabStop},
    {AdderIds::kMonthRadio, detail::K::RadioButton, 92, 220, 39, 10, " month ",
     detail::kGroupStart | detail::kTabStop},
    {AdderIds::kUserDefinedRadio, detail::K::RadioButton, 92, 231, 59, 10, " user defined ",
     detail::kNone},
    {AdderIds::kDayRadio, detail::K::RadioButton, 92, 242, 31, 10, " day ", detail::kNone},
    {AdderIds::kNoneRadio, detail::K::RadioButton, 92, 253, 36, 10, " none ", detail::kNone},
    {AdderIds::kBeginPicker, detail::K::DatePicker, 163, 227, 59, 12, "",
     detail::kShortDate | detail::kRightDropDown | detail::kTabStop},
    {AdderIds::kEndPicker, detail::K::DatePicker, 163, 248, 59, 12, "",
     detail::kShortDate | detail::kRightDropDown | detail::kTabStop},
    {AdderIds::kLockedCheck, detail::K::CheckBox, 52, 242, 40, 10, " locked ", detail::kTabStop},
    {AdderIds::kAddButton, detail::K::PushButton, 163, 270, 60, 10, "ADD PICTURE",
     detail::kNoText | detail::kLabelOnBackground | detail::kClientEdge | detail::kTabStop},
    {AdderIds::kCloseButton, detail::K::PushButton, 9, 270, 24, 10, "CLOSE",
     detail::kNoText | detail::kLabelOnBackground | detail::kClientEdge | detail::kTabStop},
    {CommonIds::kStatic, detail::K::Static, 73, 175, 16, 8, "Title", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 75, 189, 14, 8, "Info", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 58, 203, 32, 8, "Hyperlink", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 34, 220, 56, 8, "Allocation period", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 163, 240, 40, 8, "ending at", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 163, 219, 56, 8, "beginning with", detail::kNone},
    {CommonIds::kStatic, detail::K::Static, 76, 161, 14, 8, "File", detail::kNone},
}};

// ADD PICTURE to the left of its button, CLOSE to the right of its.
inline constexpr std::array<PaintedCaption, 2> kPaintedCaptions{{
    {AdderIds::kAddButton, 99, 271, 61, 8},
    {AdderIds::kCloseButton, 36, 271, 35, 8},
}};

// kAppWindow is set here and not in the About box, as this is the window that belongs in the task
// bar.
inline constexpr DialogLayout kLayout{
    AdderIds::kMainDialog, "Fotavel", kWidth, kHeight,
    DialogStyle::kCaption | DialogStyle::kSystemMenu | DialogStyle::kModalFrame |
        DialogStyle::kAppWindow,
    kControls};

}  // namespace AdderMainLayout
