/*
 * Builds the calendar's main window as constant data, computing the repeated controls from grid
 * measures instead of listing them. MakeControls() fills the rows in the order written;
 * MakePaintedCaptions() then reads the finished rows and derives a caption for each button whose
 * label is on the background. Both run during compilation and compare their counts, so a forgotten
 * row stops the build. The layout at the end refers to the finished control array.
 */
#pragma once

// Template 102 of the calendar: the main window. Everything at x 234 or more is the side panel,
// visible only while the window is widened.

#include <array>

#include "resources/ResourceIds.h"
#include "resources/layouts/DialogLayout.h"

namespace CalendarMainLayout {

inline constexpr int kWidth = 234;  // main part; the side panel reaches to kWidenedWidth
inline constexpr int kHeight = 289;
inline constexpr int kSidePanelLeft = 234;
// The switch (376 + 14) and the notes list (234 + 156) both end here; a wider side panel control
// needs a larger value.
inline constexpr int kWidenedWidth = 390;

// Month grid: 31 x 14 cells, 30 units apart, so neighbours share their frames.
inline constexpr int kGridLeft = 10;
inline constexpr int kGridHeaderTop = 178;
inline constexpr int kGridDayTop = 193;
// One less than the cell width, as kGridRowStep is one less than the cell height: the shared frame
// line is one unit thick.
inline constexpr int kGridColumnStep = 30;
inline constexpr int kGridRowStep = 13;
inline constexpr int kGridCellWidth = 31;
inline constexpr int kGridCellHeight = 14;

// Letter buttons: three rows of eight, 12 x 6 each, side by side from x 234.
inline constexpr int kLetterLeft = 234;
inline constexpr int kLetterStep = 12;
// A table rather than a step, because the rows are 14 and then 13 units apart.
inline constexpr int kLetterRowTops[3] = {165, 179, 192};
inline constexpr const char* kLetterLabels[24] = {"A", "B", "C", "D", "E", "F", "G", "H",
                                                  "I", "J", "K", "L", "M", "N", "O", "P",
                                                  "Q", "R", "S", "T", "U", "V", "W", "XYZ"};

namespace detail {

using namespace ControlFlag;
using K = ControlKind;

// Single controls, header cells, day cells and letter buttons, 88 in all. Change the matching term
// whenever a row is added or removed below.
inline constexpr std::size_t kControlCount = 22 + 7 + 35 + 24;

constexpr std::array<DialogControl, kControlCount> MakeControls()
{
    using namespace CalendarIds;
    std::array<DialogControl, kControlCount> rows{};
    std::size_t n = 0;
    // A row beyond the array's end is not allowed in a constant evaluation, so too many rows fail
    // to compile here; too few are caught by the check at the end.
    auto add = [&](DialogControl row) { rows[n++] = row; };

    add({kPictureFrame, K::Frame, 6, 0, 220, 154, "", kSunken});
    add({kMonthField, K::Edit, 10, 160, 52, 12, "", kReadOnly});
    add({kMonthSpin, K::ScrollBar, 62, 160, 10, 12, "", kNone});
    add({kYearField, K::Edit, 76, 160, 27, 12, "", kReadOnly});
    add({kYearSpin, K::ScrollBar, 103, 160, 10, 12, "", kNone});
    add({kTodayCaption, K::BitmapButton, 176, 159, 45, 8, "TODAY", kOwnerDrawn,
         kTodayCaptionBitmap});
    add({kTodayButton, K::PushButton, 176, 166, 46, 10, "Today", kNoText | kTabStop});
    for (int column = 0; column < 7; ++column) {
        add({kFirstHeaderCell + column, K::Frame, kGridLeft + kGridColumnStep * column,
             kGridHeaderTop, kGridCellWidth, kGridCellHeight, "", kSunken | kNotify});
    }
    // Cells run row by row, and their numbers must be consecutive from kFirstDayCell. Cell 17 is
    // column 3 of row 2, so it lies at x 10 + 90 = 100 and y 193 + 26 = 219.
    for (int cell = 0; cell < 35; ++cell) {
        add({kFirstDayCell + cell, K::Frame,
             kGridLeft + kGridColumnStep * (cell % 7), kGridDayTop + kGridRowStep * (cell / 7),
             kGridCellWidth, kGridCellHeight, "", kSunken | kClickThrough});
    }
    add({kOptionsCaption, K::BitmapButton, 10, 265, 45, 8, "OPTIONS", kOwnerDrawn,
         kOptionsCaptionBitmap});
    add({kOptionsButton, K::PushButton, 10, 272, 45, 10, "Options", kNoText | kTabStop});
    add({kLinkedPicture, K::Picture, 56, 259, 120, 30, "", kNone});
    add({kNotesCaption, K::BitmapButton, 176, 265, 45, 8, "NOTES", kOwnerDrawn,
         kNotesHiddenCaptionBitmap});
    add({kNotesButton, K::PushButton, 176, 272, 46, 10, "Notes", kNoText | kTabStop});

    // Side panel.
    add({kPictureTextFrame, K::Frame, 234, 4, 155, 43, "", kSunken});
    add({kPictureTitle, K::Static, 237, 8, 149, 10, "", kCentered});
    add({kPictureInfo, K::Static, 237, 21, 149, 9, "", kCentered});
    add({kPictureLink, K::Static, 237, 33, 149, 8, "", kHyperlink | kNotify});
    add({kPhoneList, K::ListView, 234, 59, 155, 94, "",
         kReportView | kSingleSelection | kShowSelectionAlways | kNoColumnClick | kBorder |
             kTabStop});
    add({kTargetSwitch, K::BitmapButton, 376, 153, 14, 60, "", kOwnerDrawn | kTabStop,
         kPhoneBookLampBitmap});
    // The numbers come from a table, so unlike the grid cells they need not be consecutive. Letter
    // 10, "K", is column 2 of row 1: x 234 + 24 = 258, y 179.
    for (int letter = 0; letter < 24; ++letter) {
        add({kLetterButtons[letter], K::PushButton,
             kLetterLeft + kLetterStep * (letter % 8), kLetterRowTops[letter / 8], 12, 6,
             kLetterLabels[letter], kNoText | kLabelOnBackground});
    }
    add({kAddButton, K::PushButton, 336, 165, 30, 6, "Add", kNoText | kLabelOnBackground});
    add({kEditButton, K::PushButton, 336, 179, 30, 6, "Edit", kNoText | kLabelOnBackground});
    add({kDeleteButton, K::PushButton, 336, 192, 30, 6, "Delete", kNoText | kLabelOnBackground});
    add({kNotesList, K::ListBox, 234, 212, 156, 69, "",
         kSorted | kNotify | kVScroll | kNoIntegralHeight | kBorder | kTabStop});

    if (n != rows.size()) {
        throw "control count does not match the rows";  // stops the constant evaluation
    }
    return rows;
}

}  // namespace detail

// Being constexpr, this forces MakeControls() to run in the compiler, which is what turns its
// throw into a build error.
inline constexpr std::array<DialogControl, detail::kControlCount> kControls =
    detail::MakeControls();

// The caption pictures above Options, Notes and Today.
inline constexpr std::array<CaptionPicture, 3> kCaptionPictures{{
    {CalendarIds::kOptionsCaption, CalendarIds::kOptionsButton},
    {CalendarIds::kNotesCaption, CalendarIds::kNotesButton},
    {CalendarIds::kTodayCaption, CalendarIds::kTodayButton},
}};

namespace detail {

// The 24 letters plus Add, Edit and Delete; it must equal the number of rows flagged
// kLabelOnBackground.
inline constexpr std::size_t kPaintedCaptionCount = 24 + 3;
// Height of the labels the side panel's picture carries just above its textless buttons.
inline constexpr int kPaintedCaptionHeight = 7;

constexpr std::array<PaintedCaption, kPaintedCaptionCount> MakePaintedCaptions()
{
    std::array<PaintedCaption, kPaintedCaptionCount> captions{};
    std::size_t n = 0;
    for (const DialogControl& row : kControls) {
        if (!row.Has(ControlFlag::kLabelOnBackground)) continue;
        if (n == captions.size()) throw "more labelled buttons than captions";
        // Button "A" at y 165 gets its caption at y 158. The height of 7 just fits: the second row
        // of buttons ends at 179 + 6 = 185, where the captions of the third row begin (192 - 7).
        captions[n++] = {row.id, row.x, row.y - kPaintedCaptionHeight, row.width,
                         kPaintedCaptionHeight};
    }
    if (n != captions.size()) throw "caption count does not match the labelled buttons";
    return captions;
}

}  // namespace detail

// The letters and Add, Edit and Delete, each just above its button.
inline constexpr std::array<PaintedCaption, detail::kPaintedCaptionCount> kPaintedCaptions =
    detail::MakePaintedCaptions();

// The size is that of the narrow window, although the rows also include the side panel's controls
// beyond its right edge.
inline constexpr DialogLayout kLayout{
    CalendarIds::kMainDialog, "", kWidth, kHeight,
    DialogStyle::kCaption | DialogStyle::kSystemMenu | DialogStyle::kMinimizeBox |
        DialogStyle::kModalFrame | DialogStyle::kCentered,
    kControls};

}  // namespace CalendarMainLayout
