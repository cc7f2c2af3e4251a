#pragma once

// Which days a source is asked for, and the line the window shows for what came of it.

#include <optional>
#include <string>
#include <vector>

#include "calendar/core/sources/PictureOffer.h"
#include "platform/base/CalendarDateTime.h"

// How many days before today a source is still asked for a day it missed.
inline constexpr int kMissedDaysFetched = 7;

// Today and the days after the last day fetched that lie no more than kMissedDaysFetched
// before it, oldest first (00:00 of each). Without a last day, or with one after today (a
// clock put back), today alone.
std::vector<CalendarDateTime> DaysToFetch(const CalendarDateTime& today,
                                          const std::optional<CalendarDateTime>& lastFetchedDay);

// "December 17: Mountain lake, fetched"
std::string FetchedLine(const CalendarDateTime& day, const std::string& title);
// "December 17: Mountain lake, already there"
std::string AlreadyThereLine(const CalendarDateTime& day, const std::string& title);
// "December 16: a video, no picture" for a day without a picture, "not reached: <reason>" for a
// source that failed.
std::string NoPictureLine(const CalendarDateTime& day, const NoPicture& noPicture);
// "not reached: <reason>"
std::string NotReachedLine(const std::string& reason);
