/*
 * Turns integers and day-count dates into text and back. The date half rests on one shared short
 * date format, held both as a strftime string and as the fields parsed from it. DateToStr writes
 * by walking those fields and StrToDateTime reads by walking the same ones, so a change of format
 * changes both directions at once. Until a format is set, %m/%d/%Y applies. Text that cannot be
 * read ends in a platform_error, which StrToIntDef turns into its fallback.
 */
#include "conversions.h"

#include "platform_error.h"

#include <chrono>
#include <cctype>
#include <climits>
#include <clocale>
#include <cmath>
#include <ctime>
#include <langinfo.h>
#include <vector>

namespace {

using namespace std::chrono;

// Day 0 of the date-time value.
constexpr sys_days epoch = sys_days{year{1899} / December / 30};

// The short date format as fields and the literal text between them.
struct date_field {
    char kind;     // 'd', 'm', 'y' or 0 for literal text
    bool padded;   // two digits, with a leading zero
    std::string literal;
};

std::string current_format = "%m/%d/%Y";
// Empty until the first call of fields() or set_short_date_format; once filled, it holds at least
// a day, a month and a year.
std::vector<date_field> current_fields;

// Walks the format once. %D and %F expand into their fields and separators, a conversion not
// handled here stays as literal text, and a lone % at the end is kept as a character. For example,
// %d.%m.%Y gives d, ".", m, ".", y.
std::vector<date_field> parse_format(const std::string& format)
{
    std::vector<date_field> fields;
    // Neighbouring literal pieces join into one field, so StrToDateTime matches a separator such
    // as ". " as a whole.
    auto literal = [&](const std::string& text) {
        if (!fields.empty() && fields.back().kind == 0)
            fields.back().literal += text;
        else
            fields.push_back({0, false, text});
    };
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%' || i + 1 == format.size()) {
            literal(std::string(1, format[i]));
            continue;
        }
        char c = format[++i];
        bool padded = true;
        if (c == '-' && i + 1 < format.size()) {  // glibc's "no padding" flag
            padded = false;
            c = format[++i];
        }
        switch (c) {
        case 'd': fields.push_back({'d', padded, {}}); break;
        case 'e': fields.push_back({'d', false, {}}); break;
        case 'm': fields.push_back({'m', padded, {}}); break;
        case 'y':
        case 'Y': fields.push_back({'y', true, {}}); break;
        case 'D':
            fields.push_back({'m', true, {}}); literal("/");
            fields.push_back({'d', true, {}}); literal("/");
            fields.push_back({'y', true, {}});
            break;
        case 'F':
            fields.push_back({'y', true, {}}); literal("-");
            fields.push_back({'m', true, {}}); literal("-");
            fields.push_back({'d', true, {}});
            break;
        case '%': literal("%"); break;
        default: literal(std::string("%") + c); break;
        }
    }
    return fields;
}

const std::vector<date_field>& fields()
{
    if (current_fields.empty())
        current_fields = parse_format(current_format);
    return current_fields;
}

std::string two_digits(unsigned value)
{
    std::string s = std::to_string(value);
    return s.size() < 2 ? "0" + s : s;
}

int current_year()
{
    return static_cast<int>(year_month_day{floor<days>(system_clock::now())}.year());
}

[[noreturn]] void not_a_date(const std::string& text)
{
    throw platform_error(format_text("'%s' is not a valid date and time", text));
}

// Reads up to max_digits digits at pos; returns the count read.
int read_number(const std::string& text, std::size_t& pos, int max_digits, int& value)
{
    // The digit cap keeps value too small to overflow and lets a format without separators be
    // split: with %m%d%Y, "01312024" reads as 01, 31 and 2024.
    int count = 0;
    value = 0;
    while (pos < text.size() && count < max_digits && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        value = value * 10 + (text[pos] - '0');
        ++pos;
        ++count;
    }
    return count;
}

} // namespace

std::string IntToStr(int value) { return std::to_string(value); }

int StrToInt(const std::string& text)
{
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        negative = text[pos++] == '-';
    // Refuses an empty text, one of blanks only and a sign without digits.
    if (pos == text.size())
        throw platform_error(format_text("'%s' is not a valid integer value", text));
    long long value = 0;
    for (; pos < text.size(); ++pos) {
        if (!std::isdigit(static_cast<unsigned char>(text[pos])))
            throw platform_error(format_text("'%s' is not a valid integer value", text));
        value = value * 10 + (text[pos] - '0');
        // Checked after each digit so that value cannot overflow. One past INT_MAX is let through
        // here because -2147483648 needs it; without a minus, the check after the loop refuses it.
        if (value > static_cast<long long>(INT_MAX) + 1)
            throw platform_error(format_text("'%s' is not a valid integer value", text));
    }
    if (negative)
        value = -value;
    if (value > INT_MAX || value < INT_MIN)
        throw platform_error(format_text("'%s' is not a valid integer value", text));
    return static_cast<int>(value);
}

int StrToIntDef(const std::string& text, int fallback)
{
    try {
        return StrToInt(text);
    } catch (const platform_error&) {
        return fallback;
    }
}

void set_short_date_format(const std::string& strftime_format)
{
    std::vector<date_field> parsed = parse_format(strftime_format);
    // A conversion that parse_format keeps as text counts for nothing here, so %x, or a format
    // without a year such as %d.%m., falls back to %m/%d/%Y.
    int d = 0, m = 0, y = 0;
    for (const auto& f : parsed) {
        d += f.kind == 'd';
        m += f.kind == 'm';
        y += f.kind == 'y';
    }
    if (d != 1 || m != 1 || y != 1) {
        // A format without exactly one day, month and year cannot be read back.
        parsed = parse_format("%m/%d/%Y");
        current_format = "%m/%d/%Y";
    } else {
        current_format = strftime_format;
    }
    current_fields = std::move(parsed);
}

std::string short_date_format() { return current_format; }

std::vector<short_date_part> short_date_parts()
{
    std::vector<short_date_part> parts;
    for (const auto& f : fields())
        parts.push_back({f.kind, f.padded, f.literal});
    return parts;
}

void load_short_date_format_from_locale()
{
    // nl_langinfo answers for the current locale, so setlocale must come first. A null or empty
    // answer gives the default format; any other still passes the check in set_short_date_format.
    std::setlocale(LC_TIME, "");
    const char* format = nl_langinfo(D_FMT);
    set_short_date_format(format && *format ? format : "%m/%d/%Y");
}

calendar_date decode_date(TDateTime value)
{
    // Truncation goes toward zero because the time of day counts away from zero: -1.25 is 06:00 on
    // 29 December 1899, so day -1 is wanted, where rounding down would give -2.
    const auto day_count = static_cast<long long>(std::trunc(value));
    const year_month_day ymd{epoch + days{day_count}};
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

// Does not validate: a day past the end of its month runs into the next one, so 31 April gives the
// value of 1 May. The year and month must be valid.
TDateTime encode_date(const calendar_date& date)
{
    const year_month_day ymd{year{date.year}, month{static_cast<unsigned>(date.month)},
                             day{static_cast<unsigned>(date.day)}};
    return static_cast<TDateTime>((sys_days{ymd} - epoch).count());
}

TDateTime Date()
{
    // The local calendar day, not UTC's.
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const year_month_day ymd{year{local.tm_year + 1900}, month{static_cast<unsigned>(local.tm_mon + 1)},
                             day{static_cast<unsigned>(local.tm_mday)}};
    return static_cast<TDateTime>((sys_days{ymd} - epoch).count());
}

std::string DateToStr(TDateTime value)
{
    const calendar_date date = decode_date(value);
    std::string text;
    for (const auto& f : fields()) {
        switch (f.kind) {
        case 'd': text += f.padded ? two_digits(date.day) : std::to_string(date.day); break;
        case 'm': text += f.padded ? two_digits(date.month) : std::to_string(date.month); break;
        case 'y': {
            std::string y = std::to_string(date.year);
            // Year 800 becomes "0800", since StrToDateTime takes a year of two or four digits
            // only.
            while (y.size() < 4)
                y = "0" + y;
            text += y;
            break;
        }
        default: text += f.literal; break;
        }
    }
    return text;
}

TDateTime StrToDateTime(const std::string& text)
{
    std::size_t pos = 0;
    // Leading blanks do not matter, unless the format itself begins with a text that
    // holds a blank: that text is matched as it stands.
    const date_field& first = fields().front();
    if (first.kind != 0 || first.literal.find(' ') == std::string::npos)
        while (pos < text.size() && text[pos] == ' ')
            ++pos;
    int d = 0, m = 0, y = 0;
    for (const auto& f : fields()) {
        if (f.kind == 0) {
            // The separator as the format writes it; blanks around it do not matter.
            std::string sep = f.literal;
            while (pos < text.size() && text[pos] == ' ' && sep.find(' ') == std::string::npos)
                ++pos;
            if (text.compare(pos, sep.size(), sep) != 0)
                not_a_date(text);
            pos += sep.size();
            // The blanks after a text that ends the format part the date from the time.
            if (&f != &fields().back())
                while (pos < text.size() && text[pos] == ' ')
                    ++pos;
            continue;
        }
        int value = 0;
        if (f.kind == 'y') {
            const int digits = read_number(text, pos, 4, value);
            if (digits == 2) {
                // Two-digit years fall in this year, the 50 before it and the 49 after it.
                const int now = current_year();
                // In 2024, "73" gives 2073 and stays, while "75" gives 2075, which is past 2073
                // and becomes 1975. In 2060, "05" gives 2005, which is before 2010 and becomes
                // 2105.
                int candidate = now / 100 * 100 + value;
                if (candidate > now + 49)
                    candidate -= 100;
                else if (candidate < now - 50)
                    candidate += 100;
                value = candidate;
            } else if (digits != 4) {
                not_a_date(text);
            }
            y = value;
        } else {
            const int digits = read_number(text, pos, 2, value);
            if (digits == 0)
                not_a_date(text);
            (f.kind == 'd' ? d : m) = value;
        }
    }
    // Year 0000 fails here; ymd.ok() below catches days the month lacks, such as 29 February 2023.
    if (y < 1 || m < 1 || m > 12 || d < 1)
        not_a_date(text);
    const year_month_day ymd{year{y}, month{static_cast<unsigned>(m)}, day{static_cast<unsigned>(d)}};
    if (!ymd.ok())
        not_a_date(text);
    const double day_value = static_cast<double>((sys_days{ymd} - epoch).count());

    // An optional time of day: H:MM or H:MM:SS.
    double fraction = 0;
    std::size_t rest = pos;
    while (rest < text.size() && text[rest] == ' ')
        ++rest;
    if (rest < text.size()) {
        // At least one blank must part the time from the date; with %m/%d/%Y, "1/2/20245" is
        // refused here at the 5.
        if (rest == pos)
            not_a_date(text);
        int h = 0, mi = 0, s = 0;
        // The order matters: the end of the text is tested before the colon is read, and rest++
        // steps over the colon to the minutes.
        if (read_number(text, rest, 2, h) == 0 || rest >= text.size() || text[rest++] != ':' ||
            read_number(text, rest, 2, mi) != 2)
            not_a_date(text);
        if (rest < text.size() && text[rest] == ':') {
            ++rest;
            if (read_number(text, rest, 2, s) != 2)
                not_a_date(text);
        }
        while (rest < text.size() && text[rest] == ' ')
            ++rest;
        // The whole text must be used up, and the hour stops at 23, so 24:00 is refused.
        if (rest != text.size() || h > 23 || mi > 59 || s > 59)
            not_a_date(text);
        fraction = (h * 3600 + mi * 60 + s) / 86400.0;
    }
    // Before day 0 the time is subtracted, so that decode_date gets the day back by truncation:
    // 06:00 on 29 December 1899 is -1 - 0.25 = -1.25, while -0.75 would decode as day 0.
    return day_value < 0 ? day_value - fraction : day_value + fraction;
}
