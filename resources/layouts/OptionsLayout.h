/*
 * Builds the options window as constant data: a compact month grid on the left, the picture choice
 * with its preview on the right, and the action buttons along the bottom. MakeControls() computes
 * the grid from the measures below and writes the other rows out one by one. It runs during
 * compilation and checks its count, and the layout at the end refers to the result.
 */
#pragma once

// Template 133 of the calendar: the options window.

#include <array>

#include "resources/ResourceIds.h"
#include "resources/layouts/DialogLayout.h"

namespace OptionsLayout {

inline constexpr int kWidth = 321;
inline constexpr int kHeight = 161;

// Compact month grid: 21 units wide, 20 apart; header row 12 high, day rows 15 high.
inline constexpr int kGridLeft = 8;
inline constexpr int kGridColumnStep = 20;
inline constexpr int kGridCellWidth = 21;
inline constexpr int kGridHeaderTop = 22;
inline constexpr int kGridHeaderHeight = 12;
inline constexpr int kGridDayTop = 35;
// Equal to the day height, so rows touch without sharing a frame line, while columns overlap by
// one unit.
inline constexpr int kGridRowStep = 15;
inline constexpr int kGridDayHeight = 15;

namespace detail {

using namespace ControlFlag;
using K = ControlKind;

// Month and year controls, header cells, day cells and the 12 rows after the grid: 58 in all.
inline constexpr std::size_t kControlCount = 4 + 7 + 35 + 12;

constexpr std::array<DialogControl, kControlCount> MakeControls()
{
    using namespace CalendarIds;
    std::array<DialogControl, kControlCount> rows{};
    std::size_t n = 0;
    auto add = [&](DialogControl row) { rows[n++] = row; };

    add({kMonthField, K::Edit, 8, 6, 52, 12, "", kReadOnly});
    add({kMonthSpin, K::ScrollBar, 60, 6, 10, 12, "", kNone});
    add({kYearField, K::Edit, 74, 6, 27, 12, "", kReadOnly});
    add({kYearSpin, K::ScrollBar, 101, 6, 10, 12, "", kNone});
    for (int column = 0; column < 7; ++column) {
        // The grid and the month and year fields use the same numbers as in the main window, so a
        // number identifies a control only within its own dialog.
        add({kFirstHeaderCell + column, K::Frame, kGridLeft + kGridColumnStep * column,
             kGridHeaderTop, kGridCellWidth, kGridHeaderHeight, "", kSunken});
    }
    // Cell 17 is column 3 of row 2: x 8 + 60 = 68, y 35 + 30 = 65. The last row ends at 95 + 15 =
    // 110, just above the label at 113.
    for (int cell = 0; cell < 35; ++cell) {
        add({kFirstDayCell + cell, K::Frame, kGridLeft + kGridColumnStep * (cell % 7),
             kGridDayTop + kGridRowStep * (cell / 7), kGridCellWidth, kGridDayHeight, "",
             kSunken});
    }
    // As in a Windows dialog template, the height of a combo box includes its opened list, which
    // is why 134 units reach over the preview frame starting at y 21.
    add({kPictureBox, K::ComboBox, 155, 6, 159, 134, "",
         kDropDownList | kSorted | kVScroll | kTabStop});
    add({kPreviewFrame, K::Frame, 155, 21, 160, 112, "", kSunken});
    add({CommonIds::kStatic, K::Static, 8, 113, 67, 8, "Image display period:", kWidensToText});
    // kGroupStart makes this and the two radio buttons after it one group; keep the three rows
    // together.
    add({kMonthRadio, K::RadioButton, 8, 123, 39, 10, " month ", kGroupStart | kTabStop});
    add({kUserDefinedRadio, K::RadioButton, 52, 123, 59, 10, " user defined ", kNone});
    add({kDayRadio, K::RadioButton, 116, 123, 31, 10, " day ", kNone});
    add({kAllocateLabel, K::BitmapButton, 8, 138, 65, 8, "ALLOCATE", kOwnerDrawn,
         kAllocateLabelBitmap});
    add({kAllocateButton, K::PushButton, 8, 145, 65, 10, "Allocate", kNoText | kTabStop});
    add({kAddPackLabel, K::BitmapButton, 155, 138, 65, 8, "ADD", kOwnerDrawn, kAddLabelBitmap});
    add({kAddPackButton, K::PushButton, 155, 145, 65, 10, "Add", kNoText | kTabStop});
    add({kDownloadLabel, K::BitmapButton, 249, 138, 65, 8, "DOWNLOAD", kOwnerDrawn,
         kDownloadLabelBitmap});
    add({kDownloadButton, K::PushButton, 249, 145, 65, 10, "Download", kNoText | kTabStop});

    if (n != rows.size()) {
        // Reached when a row is missing. A throw cannot be part of a constant expression, so the
        // program does not compile.
        throw "control count does not match the rows";  // stops the constant evaluation
    }
    return rows;
}

}  // namespace detail

inline constexpr std::array<DialogControl, detail::kControlCount> kControls =
    detail::MakeControls();

// The caption pictures above Allocate, Add and Download.
inline constexpr std::array<CaptionPicture, 3> kCaptionPictures{{
    {CalendarIds::kAllocateLabel, CalendarIds::kAllocateButton},
    {CalendarIds::kAddPackLabel, CalendarIds::kAddPackButton},
    {CalendarIds::kDownloadLabel, CalendarIds::kDownloadButton},
}};

inline constexpr DialogLayout kLayout{
    CalendarIds::kOptionsDialog, "Options", kWidth, kHeight,
    DialogStyle::kCaption | DialogStyle::kSystemMenu | DialogStyle::kModalFrame |
        DialogStyle::kCentered,
    kControls};

}  // namespace OptionsLayout
