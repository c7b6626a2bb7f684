// The run script's working copy of the example: the shipped file, whose dates are in
// the US short date format, written in another machine's format and read back there.

#include "example_copy.h"

#include "System_tracking.h"
#include "model_test_support.h"

#include "durable_save.h"

#include <cctype>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>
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

// The working copy kept by the run script: made once, its dates rewritten after a
// change of the machine's format with the user's edits kept, left alone otherwise.
TEST_F(example_copy, the_working_copy_follows_the_machines_format_and_keeps_the_edits)
{
    // An edit of the user's, as the program saves it.
    const auto edited = [](std::string text) {
        const std::string from = "Compare three sensor models", to = "Compare four sensor models";
        return text.replace(text.find(from), from.size(), to);
    };
    struct change_case {
        const char* made_in;
        const char* machine;
        working_copy_outcome outcome;
    };
    const change_case cases[] = {
        {"%m/%d/%Y", "%d.%m.%Y", working_copy_outcome::converted},
        {"%d.%m.%Y", "%m/%d/%Y", working_copy_outcome::converted},
        {"%m/%d/%Y", "%d/%m/%y", working_copy_outcome::converted},
        {"%Y-%m-%d", "%d.%m.%Y", working_copy_outcome::converted},
        // The same texts: a two-digit year is written with four digits.
        {"%m/%d/%Y", "%m/%d/%y", working_copy_outcome::kept},
        {"%d.%m.%Y", "%d.%m.%Y", working_copy_outcome::kept},
    };
    for (const change_case& c : cases) {
        SCOPED_TRACE(std::string(c.made_in) + " -> " + c.machine);
        temp_folder folder;
        const std::string copy = folder.file("example.kva");
        const std::string note = date_format_file_of(copy);

        working_copy_state state = keep_working_copy(example, copy, c.made_in);
        EXPECT_EQ(state.outcome, working_copy_outcome::made);
        EXPECT_EQ(read_bytes(note), std::string(c.made_in) + "\n");
        write_bytes(copy, edited(read_bytes(copy)));
        const std::string before = read_bytes(copy);

        state = keep_working_copy(example, copy, c.machine);
        EXPECT_EQ(state.outcome, c.outcome);
        EXPECT_EQ(state.made_in, c.made_in);
        EXPECT_EQ(short_date_format(), c.machine);
        if (c.outcome == working_copy_outcome::kept) {
            EXPECT_EQ(read_bytes(copy), before);
            EXPECT_EQ(read_bytes(note), std::string(c.made_in) + "\n");
        } else {
            temp_folder fresh;
            copy_project_file(example, "%m/%d/%Y", fresh.file("example.kva"), c.machine);
            EXPECT_EQ(read_bytes(copy), edited(read_bytes(fresh.file("example.kva"))));
            EXPECT_EQ(read_bytes(note), std::string(c.machine) + "\n");
        }
        EXPECT_EQ(folder.entries().size(), 2u) << "no temporary file is left";
    }
}

// The copy and the note of its format are two saves. A run killed between them leaves
// the copy rewritten in the machine's format beside the note of the old one: the next
// run keeps the copy, edits and all, and writes the note.
TEST_F(example_copy, a_copy_rewritten_by_a_run_killed_before_its_note_is_kept)
{
    struct kill_case {
        const char* made_in;
        const char* machine;
    };
    const kill_case cases[] = {
        {"%m/%d/%Y", "%d.%m.%Y"},
        {"%d.%m.%Y", "%m/%d/%Y"},
        // The same separator: the copy's 18/03/2024 reads as no day in the old format.
        {"%m/%d/%Y", "%d/%m/%y"},
        {"%Y-%m-%d", "%d.%m.%Y"},
    };
    for (const kill_case& c : cases) {
        SCOPED_TRACE(std::string(c.made_in) + " -> " + c.machine);
        temp_folder folder;
        const std::string copy = folder.file("example.kva");
        const std::string note = date_format_file_of(copy);
        keep_working_copy(example, copy, c.made_in);
        std::string text = read_bytes(copy);
        const std::string from = "Compare three sensor models";
        write_bytes(copy, text.replace(text.find(from), from.size(), "Compare four sensor models"));

        // The run under the new format, killed as it puts the new note in place.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The save renames within the note's folder, by the note's own name.
            static std::string note_name;
            note_name = note.substr(note.find_last_of('/') + 1);
            current_save_calls().renameat = [](int from_folder, const char* from_name, int to_folder,
                                               const char* to_name) {
                if (to_name == note_name)
                    raise(SIGKILL);
                return system_save_calls().renameat(from_folder, from_name, to_folder, to_name);
            };
            keep_working_copy(example, copy, c.machine);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the run was not killed";
        ASSERT_EQ(read_bytes(note), std::string(c.made_in) + "\n") << "the note was written";
        const std::string converted = read_bytes(copy);
        ASSERT_NE(converted.find("Compare four sensor models"), std::string::npos);

        working_copy_state state{};
        EXPECT_EQ(error_of([&] { state = keep_working_copy(example, copy, c.machine); }), "(no error)");
        EXPECT_EQ(state.outcome, working_copy_outcome::recorded);
        EXPECT_EQ(read_bytes(copy), converted);
        EXPECT_EQ(read_bytes(note), std::string(c.machine) + "\n");
        EXPECT_EQ(short_date_format(), c.machine);
        EXPECT_EQ(folder.entries().size(), 2u) << "what the killed save left is cleared";
    }
}

TEST_F(example_copy, a_working_copy_that_cannot_be_read_is_left_alone_with_one_line_saying_why)
{
    struct refusal_case {
        const char* what;
        const char* note;  // nullptr: a copy from before the notes
        const char* machine;
        const char* message;
    };
    const refusal_case cases[] = {
        {"no note, another format", nullptr, "%d.%m.%Y",
         " was made in another short date format than this machine's (DD.MM.YYYY) and does not load: "
         "'03/04/2024' is not a valid date and time. Delete it"},
        {"a note of another format than its dates, nor the machine's", "%d.%m.%Y\n", "%Y-%m-%d",
         " loads neither in the date format it was made in (DD.MM.YYYY) nor in this machine's (YYYY-MM-DD): "
         "'03/04/2024' is not a valid date and time. Delete it"},
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.what);
        temp_folder folder;
        const std::string copy = folder.file("example.kva");
        const std::string note = date_format_file_of(copy);
        keep_working_copy(example, copy, "%m/%d/%Y");
        if (c.note)
            write_bytes(note, c.note);
        else
            std::filesystem::remove(note);
        const std::string copy_before = read_bytes(copy);

        const std::string message = error_of([&] { keep_working_copy(example, copy, c.machine); });
        EXPECT_EQ(message.rfind(copy + c.message, 0), 0u) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
        EXPECT_EQ(read_bytes(copy), copy_before);
        EXPECT_EQ(std::filesystem::exists(note), c.note != nullptr);
        if (c.note) {
            EXPECT_EQ(read_bytes(note), c.note);
        }
    }
}

TEST_F(example_copy, a_short_date_format_as_the_user_reads_it)
{
    const std::pair<const char*, const char*> cases[] = {
        {"%m/%d/%Y", "MM/DD/YYYY"}, {"%d.%m.%y", "DD.MM.YYYY"}, {"%e.%-m.%Y", "D.M.YYYY"}, {"%F", "YYYY-MM-DD"}};
    set_short_date_format("%d.%m.%Y");
    for (const auto& [format, pattern] : cases)
        EXPECT_EQ(date_format_pattern(format), pattern) << format;
    EXPECT_EQ(short_date_format(), "%d.%m.%Y") << "the format in force stays";
}

} // namespace
