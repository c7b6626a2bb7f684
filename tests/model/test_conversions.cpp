// Integer and date conversions: the texts they write, the texts they accept and the
// messages they fail with.

#include "model_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <sstream>
#include <string>

using namespace kova_test;

// ---- integers ------------------------------------------------------------------------

TEST(integer_conversion, writes_decimal_text)
{
    // One table serves both directions, so the text written for each value must also read back, up
    // to both ends of the int range.
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {-5, "-5"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        EXPECT_EQ(IntToStr(c.value), c.text);
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    }
}

TEST(integer_conversion, reads_signed_decimal_text)
{
    // Reading is more lenient than writing: a plus sign, leading zeros and leading spaces are
    // accepted, though IntToStr produces none of them.
    const struct {
        const char* text;
        int value;
    } cases[] = {{"0", 0},   {"-0", 0},   {"+7", 7},          {"007", 7},
                 {"01", 1},  {"  12", 12}, {"-2147483648", INT_MIN}, {"2147483647", INT_MAX}};
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        // No case has the value 99, so a fallback taken by mistake would show.
        EXPECT_EQ(StrToIntDef(c.text, 99), c.value) << c.text;
    }
}

TEST(integer_conversion, rejects_everything_else_with_the_text_in_the_message)
{
    // 2147483648 and -2147483649 lie one past each end of the range. A trailing space or a leading
    // tab is refused, although leading spaces are allowed.
    const char* const cases[] = {"",   " ",    "12abc", "abc", "1.5",  "1e3", "2147483648", "-2147483649",
                                 "99999999999999999999", "+",  "-",    "--1", "12 ",        "1 2", "0x10", "\t1"};
    for (const char* text : cases) {
        // The message quotes the text exactly as passed, spaces and tabs included.
        EXPECT_EQ(error_of([&] { StrToInt(text); }), std::string("'") + text + "' is not a valid integer value");
        EXPECT_EQ(StrToIntDef(text, -42), -42) << text;
    }
}

// ---- the date-time value -------------------------------------------------------------

TEST(date_value, day_zero_is_30_december_1899)
{
    // Values count days from day zero and go negative before it. 1 January 1900 is 2, and the 31
    // days of January and 28 of February bring 1 March to 2 + 59 = 61, as 1900 has no leap day.
    const struct {
        int year, month, day;
        double value;
    } cases[] = {
        {1899, 12, 30, 0},   {1899, 12, 31, 1},     {1900, 1, 1, 2},      {1900, 3, 1, 61},
        {1899, 12, 29, -1},  {2000, 1, 1, 36526},   {2024, 2, 29, 45351}, {9999, 12, 31, 2958465},
        {1, 1, 1, -693593},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encode_date({c.year, c.month, c.day}), c.value) << c.year << "-" << c.month << "-" << c.day;
        const calendar_date back = decode_date(c.value);
        EXPECT_EQ(back.year, c.year);
        EXPECT_EQ(back.month, c.month);
        EXPECT_EQ(back.day, c.day);
    }
    // The time of day does not change the date, also before day 0.
    EXPECT_EQ(decode_date(0.75).day, 30);
    // The fraction is cut toward zero: -0.5 belongs to day 0 and -1.25 to day -1. Rounding down
    // would give the 29th and the 28th instead.
    EXPECT_EQ(decode_date(-0.5).day, 30);
    EXPECT_EQ(decode_date(-1.25).day, 29);
}

TEST(date_value, today_is_the_local_calendar_day_at_midnight)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        const std::time_t before = std::time(nullptr);
        const TDateTime today = Date();
        std::tm local{};
        localtime_r(&before, &local);
        if (std::time(nullptr) / 86400 != before / 86400)
            continue;  // midnight passed in between: ask again
        // The cast drops a fraction, so equality shows that the value carries no time of day.
        EXPECT_EQ(today, static_cast<double>(static_cast<long long>(today)));
        // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
        EXPECT_EQ(today, encode_date({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday}));
        return;
    }
}

// ---- short date texts ----------------------------------------------------------------

namespace {

// One short date format with the texts expected under it. The two full texts are checked for
// writing and reading, the short one for reading only.
struct format_case {
    const char* format;
    const char* day_zero;       // DateToStr(0)
    const char* march_5_2024;   // DateToStr of 5 March 2024
    const char* short_fields;   // 5 March 2024 with one-digit day and month and a two-digit year
};

// Years are written with four digits even where the format says %y. %D and %F are the strftime
// short forms of %m/%d/%y and %Y-%m-%d, so their rows repeat those texts. %-d and %-m leave out
// the leading zero, which gives 5.3.2024.
const format_case formats[] = {
    {"%m/%d/%y", "12/30/1899", "03/05/2024", "3/5/24"},
    {"%m/%d/%Y", "12/30/1899", "03/05/2024", "3/5/24"},
    {"%d.%m.%Y", "30.12.1899", "05.03.2024", "5.3.24"},
    {"%d/%m/%y", "30/12/1899", "05/03/2024", "5/3/24"},
    {"%Y-%m-%d", "1899-12-30", "2024-03-05", "24-3-5"},
    {"%D", "12/30/1899", "03/05/2024", "3/5/24"},
    {"%F", "1899-12-30", "2024-03-05", "24-3-5"},
    {"%-d.%-m.%Y", "30.12.1899", "5.3.2024", "5.3.24"},
    {"%Y. %m. %d.", "1899. 12. 30.", "2024. 03. 05.", "24. 3. 5."},
};

// Five days after 29 February 2024, which is 45351 in the table above.
const TDateTime march_5_2024 = 45356;

// The base fixture saves the short date format before each test and restores it afterwards, so the
// tests here may set it freely.
class short_dates : public date_format_test {};

} // namespace

TEST_F(short_dates, day_zero_and_a_date_in_every_format)
{
    // Stops the test at once if the constant is wrong, since the expectations below are built on
    // it.
    ASSERT_EQ(encode_date({2024, 3, 5}), march_5_2024);
    for (const auto& f : formats) {
        set_short_date_format(f.format);
        EXPECT_EQ(DateToStr(0), f.day_zero) << f.format;
        EXPECT_EQ(StrToDateTime(f.day_zero), 0) << f.format;
        EXPECT_EQ(DateToStr(march_5_2024), f.march_5_2024) << f.format;
        EXPECT_EQ(DateToStr(march_5_2024 + 0.99), f.march_5_2024) << f.format;  // the date part only
        EXPECT_EQ(StrToDateTime(f.march_5_2024), march_5_2024) << f.format;
        // Here the year is just 24; it becomes 2024 through the window of years around the current
        // one.
        EXPECT_EQ(StrToDateTime(f.short_fields), march_5_2024) << f.format;
    }
    set_short_date_format("%Y-%m-%d");
    // Year 1 is padded to four digits. Written shorter, it could not be told from a two-digit year
    // when read back.
    EXPECT_EQ(DateToStr(encode_date({1, 1, 1})), "0001-01-01");
    EXPECT_EQ(StrToDateTime("0001-01-01"), encode_date({1, 1, 1}));
}

TEST_F(short_dates, every_day_survives_writing_and_reading)
{
    for (const auto& f : formats) {
        set_short_date_format(f.format);
        // 1 January 1800 to 31 December 2200, every leap day among them.
        for (TDateTime day = encode_date({1800, 1, 1}); day <= encode_date({2200, 12, 31}); ++day) {
            const std::string text = DateToStr(day);
            // ASSERT ends the test at the first day that fails; with about 146,000 days per
            // format, EXPECT could flood the output.
            ASSERT_EQ(StrToDateTime(text), day) << f.format << " " << text;
        }
    }
}

TEST_F(short_dates, one_or_two_digit_day_and_month)
{
    set_short_date_format("%m/%d/%Y");
    // Spaces before and after the date are ignored.
    for (const char* text : {"3/5/2024", "03/5/2024", "3/05/2024", "03/05/2024", " 03/05/2024", "03/05/2024 "})
        EXPECT_EQ(StrToDateTime(text), march_5_2024) << "'" << text << "'";
    set_short_date_format("%d.%m.%Y");
    for (const char* text : {"5.3.2024", "05.3.2024", "5.03.2024", "05.03.2024"})
        EXPECT_EQ(StrToDateTime(text), march_5_2024) << text;
}

TEST_F(short_dates, two_digit_years_fall_in_the_window_around_this_year)
{
    set_short_date_format("%d.%m.%Y");
    const int this_year = static_cast<int>(
        std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())}.year());
    // The fifty years before this one, this one and the 49 after it.
    for (int year = this_year - 50; year <= this_year + 49; ++year) {
        // The remainder loses its leading zero, 2005 giving "5", so it is padded to "05"; a
        // one-digit year is not accepted.
        std::string two = std::to_string(year % 100);
        if (two.size() < 2)
            two = "0" + two;
        EXPECT_EQ(decode_date(StrToDateTime("1.6." + two)).year, year) << two;
        EXPECT_EQ(decode_date(StrToDateTime("1.6." + std::to_string(year))).year, year);
    }
    // A four-digit year is taken as it is, far from today too.
    EXPECT_EQ(decode_date(StrToDateTime("1.6.1066")).year, 1066);
    // The number of digits decides, not the value: "0024" is the year 24, while "24" goes through
    // the window.
    EXPECT_EQ(decode_date(StrToDateTime("1.6.0024")).year, 24);
}

TEST_F(short_dates, optional_time_of_day)
{
    set_short_date_format("%m/%d/%Y");
    // The time is added as a fraction of a day: 18:00 is 18/24 = 0.75 and one second is 1/86400.
    // Seconds may be left out, and several spaces may stand before the time.
    const struct {
        const char* text;
        TDateTime value;
    } cases[] = {
        {"03/05/2024 12:00", march_5_2024 + 0.5},
        {"03/05/2024 6:00", march_5_2024 + 0.25},
        {"03/05/2024 18:00:00", march_5_2024 + 0.75},
        {"03/05/2024 00:00:01", march_5_2024 + 1 / 86400.0},
        {"03/05/2024   23:59:59 ", march_5_2024 + 86399 / 86400.0},
        {"12/30/1899 12:00", 0.5},
        {"12/29/1899 06:00", -1.25},  // before day 0 the fraction counts away from zero
    };
    // Fractions such as 1/86400 have no exact binary form, so the comparison allows a few units of
    // rounding.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StrToDateTime(c.text), c.value) << c.text;
}

// Formats that begin or end with literal text: every day reads back, and a time after
// the text is read too.
TEST_F(short_dates, formats_beginning_or_ending_with_text)
{
    // The second format ends in a space itself, so the time appended below follows two spaces. The
    // third has the letters d, m and y as literal text beside the fields of the same letters.
    for (const char* format : {" %d/%m/%Y", " (%d/%m/%Y) ", "d %d m %m y %Y"}) {
        set_short_date_format(format);
        const std::string date = DateToStr(march_5_2024);
        EXPECT_EQ(StrToDateTime(date), march_5_2024) << format;
        EXPECT_DOUBLE_EQ(StrToDateTime(date + " 12:00"), march_5_2024 + 0.5) << format;
    }
    set_short_date_format(" %d/%m/%Y");
    // The text may start with more spaces than the format has, or with spaces where the format has
    // none.
    EXPECT_EQ(StrToDateTime("   05/03/2024"), march_5_2024);
    set_short_date_format("(%d/%m/%Y)");
    EXPECT_EQ(StrToDateTime("  (05/03/2024)"), march_5_2024);

    // As some locales' formats end.
    for (const char* format : {"%Y. %m. %d.", "%d.%m.%Y.", "%Y\u5e74%m\u6708%d\u65e5"}) {
        set_short_date_format(format);
        const std::string date = DateToStr(march_5_2024);
        EXPECT_DOUBLE_EQ(StrToDateTime(date + " 12:00"), march_5_2024 + 0.5) << format;
        EXPECT_DOUBLE_EQ(StrToDateTime(date + "  18:00:00 "), march_5_2024 + 0.75) << format;
        EXPECT_EQ(StrToDateTime(date + " "), march_5_2024) << format;
        // At least one space must separate the date from the time, even when the date ends in
        // literal text; otherwise the whole text is refused.
        EXPECT_EQ(error_of([&] { StrToDateTime(date + "12:00"); }),
                  "'" + date + "12:00' is not a valid date and time") << format;
    }
}

// Formats on which the fuzz target found a written date that did not read back, one a
// line: every day written under each reads back, also with a time after it.
TEST_F(short_dates, fuzz_findings_every_day_reads_back)
{
    // A fixture that cannot be opened gives empty text and thus no lines, which the count checked
    // at the end turns into a failure.
    std::istringstream lines(read_bytes(fixture("fuzz_date_formats.txt")));
    int found = 0;
    for (std::string format; std::getline(lines, format); ++found) {
        set_short_date_format(format);
        // Makes sure the format under test is the one in force, not a replacement.
        ASSERT_EQ(short_date_format(), format);
        // Steps of 97 days sample the years 1 to 9999, about 37,650 dates per format, and land on
        // changing days and months.
        for (TDateTime day = encode_date({1, 1, 1}); day <= encode_date({9999, 12, 31}); day += 97) {
            const std::string text = DateToStr(day);
            ASSERT_EQ(StrToDateTime(text), day) << format << " '" << text << "'";
            // 6:00 is a quarter of a day. Before day 0 it is subtracted, so day -1 at 6:00 is
            // -1.25.
            ASSERT_DOUBLE_EQ(StrToDateTime(text + " 6:00"), day < 0 ? day - 0.25 : day + 0.25) << format;
        }
    }
    EXPECT_GT(found, 0);
}

TEST_F(short_dates, leap_days)
{
    // 2000 is a leap year because 400 divides it; 1900 and 2100 are not, being divisible by 100
    // but not by 400.
    set_short_date_format("%m/%d/%Y");
    EXPECT_EQ(StrToDateTime("02/29/2024"), encode_date({2024, 2, 29}));
    EXPECT_EQ(StrToDateTime("02/29/2000"), encode_date({2000, 2, 29}));
    EXPECT_EQ(StrToDateTime("2/29/24"), encode_date({2024, 2, 29}));
    EXPECT_EQ(DateToStr(encode_date({2024, 2, 29})), "02/29/2024");
    EXPECT_EQ(DateToStr(encode_date({2024, 2, 29}) + 1), "03/01/2024");
    for (const char* text : {"02/29/2023", "02/29/1900", "02/29/2100", "02/30/2024"})
        EXPECT_EQ(error_of([&] { StrToDateTime(text); }), std::string("'") + text + "' is not a valid date and time");
}

TEST_F(short_dates, rejects_rubbish_with_the_text_in_the_message)
{
    // The cases cover missing fields, months and days out of range, years of one, three or five
    // digits, separators or field orders that do not match the format, and times that are
    // incomplete, out of range or followed by more text.
    const struct {
        const char* format;
        const char* text;
    } cases[] = {
        {"%m/%d/%Y", ""},
        {"%m/%d/%Y", " "},
        {"%m/%d/%Y", "rubbish"},
        {"%m/%d/%Y", "03/05"},
        {"%m/%d/%Y", "03/05/"},
        {"%m/%d/%Y", "13/01/2024"},
        {"%m/%d/%Y", "00/10/2024"},
        {"%m/%d/%Y", "10/00/2024"},
        {"%m/%d/%Y", "04/31/2024"},
        {"%m/%d/%Y", "123/05/2024"},
        {"%m/%d/%Y", "03/05/3"},
        {"%m/%d/%Y", "03/05/202"},
        {"%m/%d/%Y", "03/05/20245"},
        {"%m/%d/%Y", "03/05/2024x"},
        {"%m/%d/%Y", "03.05.2024"},
        {"%m/%d/%Y", "03/05/2024 25:00"},
        {"%m/%d/%Y", "03/05/2024 12:60"},
        {"%m/%d/%Y", "03/05/2024 12"},
        {"%m/%d/%Y", "03/05/2024 12:"},
        {"%m/%d/%Y", "03/05/2024 12:00 pm"},
        {"%m/%d/%Y", "03/05/202412:00"},
        {"%d.%m.%Y", "05/03/2024"},
        {"%d.%m.%Y", "32.01.2024"},
        {"%Y-%m-%d", "05-03-2024"},
        {"%Y-%m-%d", "2024-13-01"},
    };
    for (const auto& c : cases) {
        // The error message does not name the format, so it is added to the failure output below.
        set_short_date_format(c.format);
        EXPECT_EQ(error_of([&] { StrToDateTime(c.text); }),
                  std::string("'") + c.text + "' is not a valid date and time")
            << c.format;
    }
}

TEST_F(short_dates, format_comes_from_the_locale)
{
    // The C locale writes month/day/two-digit year; the year comes out with four digits.
    const char* saved_all = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the text getenv returned. Afterwards the old pointer is
    // only tested for null.
    const std::string saved = saved_all ? saved_all : "";
    setenv("LC_ALL", "C", 1);
    load_short_date_format_from_locale();
    // The environment is put back before the checks. A variable that was not set is removed again,
    // because an empty one would not be the same state.
    if (saved_all)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
    // The stored format keeps %y as the locale gives it; the four-digit year comes from DateToStr.
    EXPECT_EQ(short_date_format(), "%m/%d/%y");
    EXPECT_EQ(DateToStr(march_5_2024), "03/05/2024");
    EXPECT_EQ(StrToDateTime("03/05/2024"), march_5_2024);
}
