// The run script's working copy of the example: the shipped file, whose dates are in
// the US short date format, written in another machine's format and read back there.

#include "example_copy.h"

#include "System_tracking.h"
#include "model_test_support.h"

#include <cctype>
#include <vector>

using namespace kova_test;

namespace {

const std::string example = std::string(KOVA_EXAMPLES) + "/example.kva";

// Every date of the project's meetings and their items, in file order.
std::vector<TDateTime> dates_of(const std::string& path, const std::string& format)
{
    set_short_date_format(format);
    xml_document document;
    system_tracking project;
    project.project_document = &document;
    document.load_from_file(path);
    project.attach_document();
    project.read_xml();
    std::vector<TDateTime> dates;
    for (meeting_minutes& m : project.meeting_list) {
        dates.push_back(m.get_date());
        for (int i = 0; i < m.item_count(); ++i) {
            dates.push_back(m.get_item(i)->get_due());
            dates.push_back(m.get_item(i)->get_completion());
        }
    }
    return dates;
}

// text with every date attribute ="MM/DD/YYYY" written as rewrite gives it from month,
// day and year. Only attributes: a date in a free text, such as a comment, is the
// user's text.
std::string rewrite_us_dates(const std::string& text,
                             std::string (*rewrite)(const std::string&, const std::string&, const std::string&))
{
    const auto digits = [&](std::size_t at, std::size_t count) {
        for (std::size_t i = at; i < at + count; ++i)
            if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
                return false;
        return true;
    };
    std::string result;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("=\"", from)) != std::string::npos;) {
        const std::size_t date = at + 2;
        const bool us_date = digits(date, 2) && text.compare(date + 2, 1, "/") == 0 && digits(date + 3, 2) &&
                             text.compare(date + 5, 1, "/") == 0 && digits(date + 6, 4) &&
                             text.compare(date + 10, 1, "\"") == 0;
        result.append(text, from, date - from);
        from = date;
        if (us_date) {
            result += rewrite(text.substr(date, 2), text.substr(date + 3, 2), text.substr(date + 6, 4));
            from = date + 10;
        }
    }
    result.append(text, from, std::string::npos);
    return result;
}

using parts = const std::string&;

class example_copy : public date_format_test {};

TEST_F(example_copy, holds_the_same_days_in_the_machines_format_and_nothing_else_changes)
{
    struct format_case {
        const char* locale;
        const char* format;
        // A shipped date (month, day, year) as the format writes it.
        std::string (*rewrite)(parts month, parts day, parts year);
    };
    const format_case cases[] = {
        {"en_US", "%m/%d/%Y", [](parts m, parts d, parts y) { return m + "/" + d + "/" + y; }},
        {"de_DE", "%d.%m.%Y", [](parts m, parts d, parts y) { return d + "." + m + "." + y; }},
        {"en_GB", "%d/%m/%y", [](parts m, parts d, parts y) { return d + "/" + m + "/" + y; }},
        {"sv_SE", "%Y-%m-%d", [](parts m, parts d, parts y) { return y + "-" + m + "-" + d; }},
    };
    const std::string shipped = read_bytes(example);
    const std::vector<TDateTime> shipped_dates = dates_of(example, "%m/%d/%Y");
    ASSERT_EQ(shipped_dates.size(), 13u);

    for (const format_case& c : cases) {
        SCOPED_TRACE(c.locale);
        temp_folder folder;
        const std::string copy = folder.file("example.kva");
        copy_project_file(example, "%m/%d/%Y", copy, c.format);

        EXPECT_EQ(read_bytes(copy), rewrite_us_dates(shipped, c.rewrite));
        EXPECT_EQ(dates_of(copy, c.format), shipped_dates);
    }
    EXPECT_EQ(read_bytes(example), shipped) << "the shipped file stays as it is";
}

TEST_F(example_copy, a_file_that_does_not_load_is_not_copied)
{
    temp_folder folder;
    const std::string copy = folder.file("example.kva");
    EXPECT_EQ(error_of([&] { copy_project_file(example, "%d.%m.%Y", copy, "%d.%m.%Y"); }),
              "'03/04/2024' is not a valid date and time");
    EXPECT_TRUE(folder.entries().empty());
}

} // namespace
