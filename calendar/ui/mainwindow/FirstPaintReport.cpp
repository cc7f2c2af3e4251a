/*
 * Reads from the environment whether the first paint is to be reported, and writes the report
 * line.
 */
#include "calendar/ui/mainwindow/FirstPaintReport.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

FirstPaintAction FirstPaintActionFromEnvironment()
{
    const char* value = std::getenv("DOVRIN_REPORT_FIRST_PAINT");
    if (!value) return FirstPaintAction::None;
    // Only the exact value "quit" ends the run; any other, even an empty one, just reports.
    return std::strcmp(value, "quit") == 0 ? FirstPaintAction::ReportAndQuit
                                           : FirstPaintAction::Report;
}

void WriteFirstPaintLine()
{
    std::fputs("dovrin: first paint\n", stdout);
    std::fflush(stdout);
}
