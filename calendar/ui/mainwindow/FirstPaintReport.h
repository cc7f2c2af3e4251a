#pragma once

// A way for scripts to know when the calendar's window is up. With the environment variable
// DOVRIN_REPORT_FIRST_PAINT set, the main window writes the line "dovrin: first paint" to
// standard output once it has painted for the first time. With the value "quit" it then closes
// itself, which ends the run the ordinary way (the data file is written). The start-up benchmark
// (tests/benchmarks/startup) times a start up to that line; the instance tests wait for it
// before they start a second copy.

enum class FirstPaintAction { None, Report, ReportAndQuit };

FirstPaintAction FirstPaintActionFromEnvironment();

// Writes the line and flushes it at once, so a reader waiting on a pipe sees it now.
void WriteFirstPaintLine();
