// The run-time conversions on arbitrary input.
//
// Integers: every int written reads back as itself; a text reads as an integer exactly
// when it is blanks, an optional sign and decimal digits within the 32-bit range, and
// then as that number; anything else fails with "'%s' is not a valid integer value".
//
// Dates: under every short date format a locale may give (a day, a month and a year
// field in any order, padded or not, between literal texts), a date written and read
// back is the same day, also with a time of day after it. An unpadded day or month
// must be followed by a text that begins with something other than a digit, or the
// written text is ambiguous. A format made of arbitrary bytes must not crash; when it
// is refused, the default format is in force and round trips too. A text that reads
// as a date writes and reads back as the same day.

#include "conversions.h"
#include "platform_error.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

[[noreturn]] void fail(const std::string& what)
{
    // Every byte outside printable ASCII as \xHH, so that the message stays one line.
    std::string shown;
    for (const unsigned char c : what) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02x", c);
        shown += c >= 0x20 && c < 0x7f ? std::string(1, static_cast<char>(c)) : std::string(hex);
    }
    std::fprintf(stderr, "%s\n", shown.c_str());
    std::abort();
}

// The value of text under the rules StrToInt documents, or nothing.
std::optional<int> expected_integer(const std::string& text)
{
    std::size_t pos = text.find_first_not_of(' ');
    if (pos == std::string::npos)
        return std::nullopt;
    bool negative = false;
    if (text[pos] == '+' || text[pos] == '-')
        negative = text[pos++] == '-';
    if (pos == text.size())
        return std::nullopt;
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        if (text[pos] < '0' || text[pos] > '9')
            return std::nullopt;
        value = value * 10 + (text[pos] - '0');
        if (value > 1LL << 32)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

void check_integers(FuzzedDataProvider& in)
{
    const int value = in.ConsumeIntegral<int>();
    if (StrToInt(IntToStr(value)) != value)
        fail("IntToStr(" + std::to_string(value) + ") reads back as another number");

    const std::string text = in.ConsumeRandomLengthString(24);
    const std::optional<int> expected = expected_integer(text);
    try {
        const int read = StrToInt(text);
        if (!expected || *expected != read)
            fail("'" + text + "' reads as " + std::to_string(read));
    } catch (const platform_error& error) {
        if (expected)
            fail("'" + text + "' is refused: " + error.what());
        // what() ends at the first NUL of the text.
        const std::string message = "'" + text + "' is not a valid integer value";
        if (error.what() != message.substr(0, message.find('\0')))
            fail("'" + text + "' is refused with another message: " + error.what());
    }
    if (StrToIntDef(text, -7) != expected.value_or(-7))
        fail("StrToIntDef('" + text + "') differs from StrToInt");
}

// Literal text of a date format: no digit, no '%'.
std::string literal(FuzzedDataProvider& in)
{
    std::string text = in.ConsumeRandomLengthString(4);
    for (char& c : text)
        if ((c >= '0' && c <= '9') || c == '%')
            c = '/';
    return text;
}

// A short date format with one day, month and year field, and whether it is
// unambiguous: an unpadded field followed by nothing but another field is not.
std::string date_format(FuzzedDataProvider& in, bool& readable)
{
    static const char* const days[] = {"%d", "%e", "%-d"};
    static const char* const months[] = {"%m", "%-m"};
    static const char* const years[] = {"%Y", "%y"};
    readable = true;
    switch (in.ConsumeIntegralInRange(0, 7)) {
    case 6: return literal(in) + "%D" + literal(in);
    case 7: return literal(in) + "%F" + literal(in);
    default: break;
    }
    static const char orders[6][4] = {"dmy", "mdy", "ymd", "ydm", "dym", "myd"};
    const char* order = orders[in.ConsumeIntegralInRange(0, 5)];
    std::string format = literal(in);
    for (int i = 0; i < 3; ++i) {
        std::string field;
        bool padded = true;
        switch (order[i]) {
        case 'd': field = days[in.ConsumeIntegralInRange(0, 2)]; padded = field == "%d"; break;
        case 'm': field = months[in.ConsumeIntegralInRange(0, 1)]; padded = field == "%m"; break;
        default: field = years[in.ConsumeIntegralInRange(0, 1)]; break;
        }
        const std::string after = literal(in);
        if (!padded && i < 2 && after.empty())
            readable = false;
        format += field + after;
    }
    return format;
}

// 1 January 1 to 31 December 9999, the range of a date picker.
constexpr int first_day = -693593;
constexpr int last_day = 2958465;

void check_date_round_trip(FuzzedDataProvider& in, const std::string& format)
{
    const int day = in.ConsumeIntegralInRange(first_day, last_day);
    const double fraction = in.ConsumeProbability<double>() * 0.999;
    const TDateTime value = day < 0 ? day - fraction : day + fraction;
    const std::string text = DateToStr(value);
    const std::string timed = text + " " + std::to_string(in.ConsumeIntegralInRange(0, 23)) + ":07";
    for (const std::string& written : {text, timed}) {
        TDateTime read = 0;
        try {
            read = StrToDateTime(written);
        } catch (const platform_error& error) {
            fail("format '" + format + "': day " + std::to_string(day) + " written as '" + written +
                 "' does not read back: " + error.what());
        }
        if (std::trunc(read) != day)
            fail("format '" + format + "': day " + std::to_string(day) + " written as '" + written +
                 "' reads back as day " + std::to_string(std::trunc(read)));
    }
}

void check_dates(FuzzedDataProvider& in)
{
    bool readable = false;
    if (in.ConsumeBool()) {
        // Arbitrary bytes as the format.
        set_short_date_format(in.ConsumeRandomLengthString(16));
        readable = short_date_format() == "%m/%d/%Y";
    } else {
        set_short_date_format(date_format(in, readable));
    }
    const std::string format = short_date_format();
    if (readable)
        check_date_round_trip(in, format);

    // Arbitrary text read as a date.
    const std::string text = in.ConsumeRemainingBytesAsString();
    TDateTime read = 0;
    try {
        read = StrToDateTime(text);
    } catch (const platform_error&) {
        return;
    }
    if (!readable || read < first_day || read >= last_day + 1)
        return;
    const std::string written = DateToStr(read);
    try {
        if (std::trunc(StrToDateTime(written)) != std::trunc(read))
            fail("format '" + format + "': '" + text + "' is written as '" + written + "', another day");
    } catch (const platform_error& error) {
        fail("format '" + format + "': '" + text + "' is written as '" + written +
             "', which does not read back: " + error.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    check_integers(in);
    check_dates(in);
    return 0;
}
