// The run script's working copy of the example: the shipped file, whose dates are in
// the US short date format, written in another machine's format and read back there.

#include "example_copy.h"

#include "System_tracking.h"
#include "model_test_support.h"

#include <regex>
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

class example_copy : public date_format_test {};

TEST_F(example_copy, holds_the_same_days_in_the_machines_format_and_nothing_else_changes)
{
    struct format_case {
        const char* locale;
        const char* format;
        // A shipped date attribute, month/day/year, rewritten as the format writes it.
        const char* rewrite;
    };
    const format_case cases[] = {
        {"en_US", "%m/%d/%Y", "=\"$1/$2/$3\""},
        {"de_DE", "%d.%m.%Y", "=\"$2.$1.$3\""},
        {"en_GB", "%d/%m/%y", "=\"$2/$1/$3\""},
        {"sv_SE", "%Y-%m-%d", "=\"$3-$1-$2\""},
    };
    const std::string shipped = read_bytes(example);
    const std::vector<TDateTime> shipped_dates = dates_of(example, "%m/%d/%Y");
    ASSERT_EQ(shipped_dates.size(), 13u);
    // Only attributes: a date in a free text, such as a comment, is the user's text.
    const std::regex us_date("=\"(\\d\\d)/(\\d\\d)/(\\d\\d\\d\\d)\"");

    for (const format_case& c : cases) {
        SCOPED_TRACE(c.locale);
        temp_folder folder;
        const std::string copy = folder.file("example.kva");
        copy_project_file(example, "%m/%d/%Y", copy, c.format);

        EXPECT_EQ(read_bytes(copy), std::regex_replace(shipped, us_date, c.rewrite));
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
