#pragma once

// Which pictures the Options window's compact calendar draws into its 35 day cells for one
// month. Only an allocation that begins in the month is drawn there: from its first day on,
// through the following month's days in the trailing cells, until its end or the last cell.
// Month allocations go down first, then user-defined ones, then day ones, each kind in list
// order, so a later layer covers an earlier one.

#include <array>
#include <string>
#include <vector>

class AllocationList;

inline constexpr int kMonthCellCount = 35;

// For each cell, the titles to draw, bottom layer first.
using MonthCellTitles = std::array<std::vector<std::string>, kMonthCellCount>;

// month 1..12.
MonthCellTitles TitlesDrawnInMonth(const AllocationList& list, int year, int month);
