// Requirement records: the element `requirement` with its `code` children, written
// under the `requirements` section and read back, the reading rules and the failures.

#include "model_test_support.h"

#include "Requirement.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace kova_test;

namespace {

// Adds the files in the order given and keeps repeats, so {"a.c", "b.c", "a.c"} gives three
// entries. The file checks in the tests depend on that.
implemented_requirement make_requirement(int number, const std::string& heading, const std::string& description,
                                         const std::vector<std::string>& files)
{
    implemented_requirement r;
    r.set_number(number);
    r.set_heading(heading);
    r.set_description(description);
    for (const auto& f : files)
        r.add_source_code(source_code(f));
    return r;
}

// Collects the names by index rather than into a set, so a comparison with the result checks
// order, count and duplicates at once.
std::vector<std::string> files_of(const implemented_requirement& r)
{
    std::vector<std::string> files;
    for (int i = 0; i < r.source_code_count(); ++i)
        files.push_back(r.get_source_code(i).get_filename());
    return files;
}

struct requirement_case {
    // Streamed into each expectation, because a failure inside the loop would not otherwise tell
    // which row it came from.
    const char* what;
    int number;
    std::string heading;
    std::string description;
    std::vector<std::string> files;
    // Kept apart from description because one row does not come back as written: a description of
    // only blanks, tab and line break is read back empty. In the other rows the two must be equal.
    std::string description_back;
};

// Row order matters: the rows are written in this order and read back by position, so row 0 must
// be record 0. INT_MAX and INT_MIN cover both ends of the number's range. In the whitespace-only
// row the heading of three blanks and the file name of two blanks survive, while the description
// does not.
const requirement_case round_trip_cases[] = {
    {"negative number, empty texts", -5, "", "", {}, ""},
    {"zero", 0, "Zero", "d", {"a.c"}, "d"},
    {"largest number", INT_MAX, "max", "m", {}, "m"},
    {"smallest number", INT_MIN, "min", "m", {}, "m"},
    {"repeated source files", 42, "Login", "Users log in.", {"a.c", "b.c", "a.c"}, "Users log in."},
    {"LF line breaks", 1, "LF", "one\ntwo\n", {}, "one\ntwo\n"},
    {"CR LF line breaks", 2, "CR LF", "one\r\ntwo\r\n\r\nthree", {}, "one\r\ntwo\r\n\r\nthree"},
    {"non-ASCII", 3, "Größe – 東京", "Beschreibung: äöü ✓ €", {"src/модуль.c"}, "Beschreibung: äöü ✓ €"},
    {"whitespace-only texts", 4, "   ", " \r\n\t ", {"  "}, ""},
    {"empty file name", 5, "h", "<&>\"'", {""}, "<&>\"'"},
};

} // namespace

TEST(requirement_xml, written_and_read_back_through_a_file)
{
    temp_folder folder;
    xml_document document;
    make_project(document, "requirements");
    for (const auto& c : round_trip_cases) {
        implemented_requirement r = make_requirement(c.number, c.heading, c.description, c.files);
        write_record(document, "requirements", r);
    }
    document.save_to_file(folder.file("requirements.kva"));

    // A second document is loaded, so the values compared come from the saved file and not from
    // what the first one holds in memory.
    xml_document loaded;
    loaded.load_from_file(folder.file("requirements.kva"));
    int index = 0;
    for (const auto& c : round_trip_cases) {
        const auto r = read_record<implemented_requirement>(loaded, "requirements", index++);
        EXPECT_EQ(r.get_number(), c.number) << c.what;
        EXPECT_EQ(r.get_heading(), c.heading) << c.what;
        // The label is compared with the heading because reading must update it too, just as
        // set_heading does.
        EXPECT_EQ(r.get_label(), c.heading) << c.what;
        EXPECT_EQ(r.get_description(), c.description_back) << c.what;
        EXPECT_EQ(files_of(r), c.files) << c.what;
        EXPECT_EQ(r.link_count(), 0) << c.what;
    }
}

TEST(requirement_xml, written_form)
{
    xml_document document;
    make_project(document, "requirements");
    implemented_requirement bare = make_requirement(-5, "", "", {});
    bare.add_link(&bare);  // links are the project file's business, not the record's
    write_record(document, "requirements", bare);
    implemented_requirement full = make_requirement(42, "Login", "Users log in.", {"a.c", "b.c", "a.c"});
    write_record(document, "requirements", full);

    const std::string saved = document.save_to_string();
    // The comparison is exact, covering indentation, CR LF line ends, attribute order and child
    // order. An empty heading and an empty description are still written out, the latter as an
    // opening and closing pair, while a record without files gets no code element at all.
    EXPECT_EQ(excerpt(saved, "  <requirements>", "</requirements>"),
              "  <requirements>\r\n"
              "    <requirement number=\"-5\" heading=\"\">\r\n"
              "      <description></description>\r\n"
              "    </requirement>\r\n"
              "    <requirement number=\"42\" heading=\"Login\">\r\n"
              "      <description>Users log in.</description>\r\n"
              "      <code filename=\"a.c\"/>\r\n"
              "      <code filename=\"b.c\"/>\r\n"
              "      <code filename=\"a.c\"/>\r\n"
              "    </requirement>\r\n"
              "  </requirements>");
}

TEST(requirement_xml, reading_rules)
{
    xml_document document;
    document.load_from_file(fixture("rec_requirement_code_children.kva"));
    // Each row belongs to the record at the same position in the fixture. The first row expects
    // five entries, two with empty names, which shows that such entries keep their place between
    // the others instead of being dropped. Absent and empty attributes both give number 0 and an
    // empty heading.
    const struct {
        const char* what;
        int number;
        const char* heading;
        const char* description;
        std::vector<std::string> files;
    } cases[] = {
        {"code children among other elements, Code and p:code passed over", 7, "Code children", "after the code",
         {"first.c", "second.c", "", "", "first.c"}},
        {"another element name", 8, "Another element name", "read all the same", {}},
        {"no attributes, no description", 0, "", "", {"only.c"}},
        {"empty attributes and description, namesakes in other case", 0, "", "", {}},
    };
    int index = 0;
    for (const auto& c : cases) {
        const auto r = read_record<implemented_requirement>(document, "requirements", index++);
        EXPECT_EQ(r.get_number(), c.number) << c.what;
        EXPECT_EQ(r.get_heading(), c.heading) << c.what;
        EXPECT_EQ(r.get_label(), c.heading) << c.what;
        EXPECT_EQ(r.get_description(), c.description) << c.what;
        EXPECT_EQ(files_of(r), c.files) << c.what;
    }
}

TEST(requirement_xml, failures_end_the_read_with_the_message)
{
    xml_document document;
    document.load_from_file(fixture("rec_requirement_failures.kva"));
    // 2147483648 is INT_MAX + 1, so it is refused rather than wrapped round. The number failures
    // leave the heading empty, while the description failures come after the heading has been set:
    // a failed read does not undo what it has already stored.
    const struct {
        const char* message;
        const char* heading_read;  // what the read had set before it failed
    } cases[] = {
        {"'12abc' is not a valid integer value", ""},
        {"'1.5' is not a valid integer value", ""},
        {"'2147483648' is not a valid integer value", ""},
        {"Element does not contain a single text node", "element in the description"},
        {"Element does not contain a single text node", "comment in the description"},
        {"Element does not contain a single text node", "CDATA in the description"},
    };
    int index = 0;
    for (const auto& c : cases) {
        // A new record for each round, so that a heading left by the previous failure cannot be
        // mistaken for one set by this read. The read is called directly on it because the
        // half-filled object has to be inspected after the error.
        implemented_requirement r;
        r.set_document(&document);
        r.set_section("requirements");
        EXPECT_EQ(error_of([&] { r.read_xml(index); }), c.message) << "requirement " << index;
        EXPECT_EQ(r.get_heading(), c.heading_read) << "requirement " << index;
        EXPECT_EQ(r.source_code_count(), 0) << "requirement " << index;
        ++index;
    }
}

TEST(requirement_xml, empty_section_reads_nothing_and_reading_appends_files)
{
    xml_document document;
    make_project(document, "requirements");
    implemented_requirement r = make_requirement(9, "kept", "as it was", {"mine.c"});
    r.set_document(&document);
    r.set_section("requirements");
    // There is no record at index 0 yet. The call must neither fail nor reset anything, so all the
    // values set above are expected unchanged.
    r.read_xml(0);
    EXPECT_EQ(r.get_number(), 9);
    EXPECT_EQ(r.get_heading(), "kept");
    EXPECT_EQ(r.get_description(), "as it was");
    EXPECT_EQ(files_of(r), std::vector<std::string>{"mine.c"});

    implemented_requirement written = make_requirement(1, "file", "", {"theirs.c"});
    write_record(document, "requirements", written);
    // The same index now finds a record. Number and heading are single values and the heading is
    // replaced, but files are added behind those already held: "mine.c" stays first and "theirs.c"
    // follows. Code that reuses an object and wants only the stored files has to call
    // clear_source_codes first.
    r.read_xml(0);
    EXPECT_EQ(r.get_heading(), "file");
    // The outer parentheses keep the comma inside the braces from being taken by the preprocessor
    // as a separator between macro arguments.
    EXPECT_EQ(files_of(r), (std::vector<std::string>{"mine.c", "theirs.c"}));
}

TEST(requirement_record, label_follows_heading_and_copies_own_their_files)
{
    implemented_requirement r;
    EXPECT_EQ(r.get_number(), 0);
    EXPECT_EQ(r.get_label(), "");
    r.set_heading("First");
    EXPECT_EQ(r.get_label(), "First");
    // Clearing the heading must clear the label as well, so an earlier "First" may not linger.
    r.set_heading("");
    EXPECT_EQ(r.get_label(), "");
    r.set_heading("Second");
    r.add_source_code(source_code("a.c"));

    // Copied while r holds "a.c". Clearing and refilling the copy must leave that entry in r,
    // which would fail if both shared one list.
    implemented_requirement copy = r;
    copy.clear_source_codes();
    copy.add_source_code(source_code("b.c"));
    EXPECT_EQ(files_of(r), std::vector<std::string>{"a.c"});
    EXPECT_EQ(files_of(copy), std::vector<std::string>{"b.c"});
    EXPECT_EQ(copy.get_label(), "Second");

    source_code entry = r.get_source_code(0);  // a copy of the entry
    entry.set_filename("changed.c");
    EXPECT_EQ(r.get_source_code(0).get_filename(), "a.c");
    r.clear_source_codes();
    EXPECT_EQ(r.source_code_count(), 0);
}
