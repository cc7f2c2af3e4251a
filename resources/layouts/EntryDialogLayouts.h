#pragma once

// Templates 187 and 188 of the calendar: the entry dialogs of the telephone book (a name and a
// number) and of the notes (a one-line header and a message of any number of lines). Both are
// "Add/Edit entry"; below the fields, a line tells which field is still empty when OK is pressed.

#include <array>

#include "resources/ResourceIds.h"
#include "resources/layouts/DialogLayout.h"

namespace EntryDialogLayouts {

namespace detail {

using namespace ControlFlag;
using K = ControlKind;

inline constexpr std::uint32_t kStyle = DialogStyle::kCaption | DialogStyle::kSystemMenu |
                                        DialogStyle::kModalFrame | DialogStyle::kCentered;

inline constexpr std::array<DialogControl, 7> kPhoneControls{{
    {CommonIds::kStatic, K::Static, 7, 9, 30, 8, "Name", kNone},
    {CalendarIds::kPhoneNameEdit, K::Edit, 40, 7, 130, 12, "", kAutoHScroll | kBorder | kTabStop},
    {CommonIds::kStatic, K::Static, 7, 27, 30, 8, "Number", kNone},
    {CalendarIds::kPhoneNumberEdit, K::Edit, 40, 25, 130, 12, "",
     kAutoHScroll | kBorder | kTabStop},
    {CalendarIds::kEntryMissingFieldLabel, K::Static, 7, 43, 163, 8, "", kNone},
    {CommonIds::kOk, K::PushButton, 64, 56, 50, 14, "OK", kDefault | kTabStop},
    {CommonIds::kCancel, K::PushButton, 120, 56, 50, 14, "Cancel", kTabStop},
}};

inline constexpr std::array<DialogControl, 7> kNoteControls{{
    {CommonIds::kStatic, K::Static, 7, 9, 30, 8, "Header", kNone},
    {CalendarIds::kNoteHeaderEdit, K::Edit, 40, 7, 150, 12, "", kAutoHScroll | kBorder | kTabStop},
    {CommonIds::kStatic, K::Static, 7, 25, 40, 8, "Message", kNone},
    {CalendarIds::kNoteMessageEdit, K::Edit, 7, 35, 183, 80, "",
     kMultiline | kVScroll | kBorder | kTabStop},
    {CalendarIds::kEntryMissingFieldLabel, K::Static, 7, 120, 183, 8, "", kNone},
    {CommonIds::kOk, K::PushButton, 84, 133, 50, 14, "OK", kDefault | kTabStop},
    {CommonIds::kCancel, K::PushButton, 140, 133, 50, 14, "Cancel", kTabStop},
}};

}  // namespace detail

inline constexpr DialogLayout kPhoneEntry{CalendarIds::kPhoneEntryDialog, "Add/Edit entry", 177,
                                          77, detail::kStyle, detail::kPhoneControls};
inline constexpr DialogLayout kNoteEntry{CalendarIds::kNoteEntryDialog, "Add/Edit entry", 197,
                                         154, detail::kStyle, detail::kNoteControls};

}  // namespace EntryDialogLayouts
