#pragma once

// A calendar date-time as the product's files and allocation rules hold it: a day count since
// 30 December 1899 00:00 as a double (the fraction is the time of day) plus a status.
// Before the epoch the integer part counts days back and the fraction still counts forward
// within the day, so -1.25 is 29 December 1899 06:00.

#include <compare>

class CalendarDateTime {
public:
    enum class Status { Valid = 0, Invalid = 1, Null = 2 };

    // Valid, day value 0 (30 December 1899 00:00).
    CalendarDateTime() = default;
    CalendarDateTime(double dayValue, Status status) : value_(dayValue), status_(status) {}

    // Invalid when a part is out of range (years 100 to 9999, real month days, 0-23:59:59).
    static CalendarDateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                      int second = 0);
    static CalendarDateTime Null() { return {0.0, Status::Null}; }
    static CalendarDateTime Invalid() { return {0.0, Status::Invalid}; }

    double Value() const { return value_; }
    Status GetStatus() const { return status_; }
    bool IsValid() const { return status_ == Status::Valid; }

    // Parts of a valid value; 0 for an invalid or null one.
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int DayOfYear() const;  // 1 to 366
    int DayOfWeek() const;  // 1 = Sunday to 7 = Saturday

    // The same day at 00:00, keeping the status.
    CalendarDateTime DateOnly() const;

    // Equality compares status and value; ordering compares the day value only.
    friend bool operator==(const CalendarDateTime& a, const CalendarDateTime& b)
    {
        return a.status_ == b.status_ && a.value_ == b.value_;
    }
    friend std::partial_ordering operator<=>(const CalendarDateTime& a, const CalendarDateTime& b)
    {
        return a.value_ <=> b.value_;
    }

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

private:
    struct Parts {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, dayOfYear = 0,
            dayOfWeek = 0;
    };
    Parts Split() const;

    double value_ = 0.0;
    Status status_ = Status::Valid;
};
