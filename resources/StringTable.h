/*
 * Keeps the message, menu and title texts in one array that is fixed at compile time.
 * LoadStringResource() walks it from the front and converts the first row with the wanted number
 * from UTF-8. The calendar's, the adder's and the common numbers share this one search, so a
 * number used twice would hide the later row.
 */
#pragma once

// The string table of the programs: texts addressed by number. UTF-8.

#include <array>

#include "resources/ResourceIds.h"

struct StringResource {
    int id = 0;
    // The default is an empty text, not a null pointer, so a row left unset can still be
    // converted.
    const char* text = "";
};

// The size must follow the number of rows: one row too many does not compile, while one too few
// leaves a default row with number 0 at the end. Markers such as %1 and %2 come back from
// LoadStringResource() unfilled, so the caller has to put in the file, desktop or error text.
inline constexpr std::array<StringResource, 18> kStringTable{{
    {CalendarIds::kAboutMenuString, "&About Dovrin ..."},
    {CalendarIds::kAppTitleString, "Dovrin"},
    {CalendarIds::kLargeFontsString,
     "Please use small fonts to run this program properly.\n\nChange font size now ?"},
    {CalendarIds::kFewColoursString,
     "Please use at least 'High Color (16-Bit)' to run this program properly.\n\n"
     "Change color settings now ?"},
    {CalendarIds::kHelpMenuString, "&Help"},
    {CalendarIds::kNumberColumnString, "Number"},
    {CalendarIds::kEntryExistsString, "This entry already exists."},
    {CalendarIds::kConfirmDeleteString, "Are you sure you want to delete this entry ?"},
    {CalendarIds::kPackFilterString, "Selfextracting Imagefile (*.exe)|*.exe||"},
    {CalendarIds::kPackDialogTitleString, "Please select a Dovrin image file."},
    {CalendarIds::kNotAPackString, "This is not a Dovrin image file."},
    {CalendarIds::kBackgroundFailedString,
     "The picture could not be made the desktop background: this desktop (%1) is not "
     "supported, or none of its ways worked.\n\nTried:\n%2"},
    {CalendarIds::kBackgroundCopyFailedString,
     "The picture could not be copied for the desktop background:\n\n%1"},
    {CalendarIds::kBackgroundDeclinedString,
     "The picture was not made the desktop background: changing the background was declined, "
     "so no other way was tried.\n\n%1"},
    {CommonIds::kNoOpenerString,
     "No web browser or other program to open this was found:\n\n%1\n\n"
     "Please install a web browser, or xdg-utils and a program for such files."},
    {AdderIds::kPlaceholderPictureString,
     "Default.jpg is Fotavel's own placeholder picture and cannot be added.\n"
     "Please pick another picture."},
    {AdderIds::kNotAPictureString,
     "The file\n%1\nis not a JPEG picture that can be shown, so it cannot be added.\n"
     "Please pick another picture."},
    {AdderIds::kNoTitleString,
     "Please give the picture a title before you add it: the calendar finds its pictures by "
     "their titles."},
}};
