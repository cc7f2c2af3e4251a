/*
 * Holds the menus as compile-time tables on two levels: kMenuTable pairs a menu number with a span
 * over one of the item arrays, and each array lists its rows from top to bottom. The command
 * numbers come from ResourceIds.h.
 */
#pragma once

// The popup menus of both programs, item by item. A text containing "%1" gets the host name of
// the product's web site when the menu is loaded.

#include <array>
#include <span>

#include "resources/ResourceIds.h"

// The arrays below state their length, so it must change with the rows. Too many rows do not
// compile, but too few leave rows with these defaults at the end, which read as separators.
struct MenuItemRow {
    int commandId = 0;  // 0 for a separator
    const char* text = "";
    bool isDefault = false;
};

inline constexpr std::array<MenuItemRow, 13> kCalendarContextMenu{{
    {CalendarIds::kAboutCommand, "About Dovrin"},
    {0, ""},
    {CalendarIds::kHelpCommand, "Help"},
    {0, ""},
    {CalendarIds::kOptionsCommand, "Options"},
    {CalendarIds::kShowNotesCommand, "Show notes"},
    {0, ""},
    {CalendarIds::kWebSiteCommand, "Connecting to %1 ..."},
    {0, ""},
    {CalendarIds::kSetBackgroundCommand, "Set as Desktop Background"},
    {CalendarIds::kBackgroundEveryDayCommand, "Change the Desktop Background Every Day"},
    {0, ""},
    {CalendarIds::kPictureSourcesCommand, "Picture Sources..."},
}};

inline constexpr std::array<MenuItemRow, 9> kCalendarTrayMenu{{
    {CalendarIds::kAboutCommand, "About Dovrin...", true},
    {0, ""},
    {CalendarIds::kOpenCommand, "Open"},
    {CalendarIds::kExitCommand, "Exit"},
    {0, ""},
    {CalendarIds::kSetBackgroundCommand, "Set as Desktop Background"},
    {CalendarIds::kBackgroundEveryDayCommand, "Change the Desktop Background Every Day"},
    {0, ""},
    {CalendarIds::kPictureSourcesCommand, "Picture Sources..."},
}};

// The "&" marks the letter that chooses the item from the keyboard, H and A here.
inline constexpr std::array<MenuItemRow, 2> kAdderContextMenu{{
    {AdderIds::kHelpCommand, "&Help"},
    {AdderIds::kAboutCommand, "&About"},
}};

// The span owns nothing, so it has to refer to an array that lives as long as the program, as the
// ones above do.
struct MenuResourceRow {
    int id = 0;
    std::span<const MenuItemRow> items;
};

// One table serves both programs because the menu numbers differ: 132 and 133 for the calendar,
// 134 for the adder. A new menu needs a number not used here.
inline constexpr std::array<MenuResourceRow, 3> kMenuTable{{
    {CalendarIds::kContextMenu, kCalendarContextMenu},
    {CalendarIds::kTrayMenu, kCalendarTrayMenu},
    {AdderIds::kContextMenu, kAdderContextMenu},
}};
