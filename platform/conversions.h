#pragma once
// Run-time conversions: integers to decimal text and back, and the date-time value
// (days since 30 December 1899, the fraction being the time of day) to the machine's
// short date text and back.

#include <string>
#include <vector>

using TDateTime = double;

std::string IntToStr(int value);
// Decimal text, optional leading blanks and sign; anything else, or a value outside
// the signed 32-bit range, fails with "'%s' is not a valid integer value".
int StrToInt(const std::string& text);
int StrToIntDef(const std::string& text, int fallback);

// Today at midnight.
TDateTime Date();
// The date part of value as short-date text.
std::string DateToStr(TDateTime value);
// A short-date text, optionally followed by a time of day (H:MM or H:MM:SS).
// Fails with "'%s' is not a valid date and time".
TDateTime StrToDateTime(const std::string& text);

// The short date format, in strftime notation with the conversions %d %e %m %y %Y
// (and %D, %F). It is read from the locale's LC_TIME date format at start-up;
// tests set it directly. A two-digit year (%y) is always written with four digits.
void set_short_date_format(const std::string& strftime_format);
std::string short_date_format();
// Reads the format from the environment's locale (setlocale(LC_TIME, "") and D_FMT).
void load_short_date_format_from_locale();

// The short date format as DateToStr writes it and StrToDateTime reads it: its day,
// month and year fields in order, and the text between them.
struct short_date_part {
    char field = 0;           // 'd', 'm', 'y', or 0 for the text between fields
    bool two_digits = false;  // a day or month with a leading zero (a year has four digits)
    std::string text;         // the text between fields
};
std::vector<short_date_part> short_date_parts();

// The year, month and day of value's date part, and the value of a calendar date.
struct calendar_date {
    int year = 1899;
    int month = 12;
    int day = 30;
};
calendar_date decode_date(TDateTime value);
TDateTime encode_date(const calendar_date& date);
