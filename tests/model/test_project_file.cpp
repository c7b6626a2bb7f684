// The project file as a whole: its bytes on disk, the sections and their order, the
// numbering of trace links, and what a read leaves when the file is unusual or broken.

#include "System_tracking.h"
#include "conversions.h"
#include "platform_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// KOVA_FIXTURES comes from the build and is the folder path without a closing slash. The fuzz test
// walks the same folder directly, so every fixture has to lie at its top level.
std::string fixture(const std::string& name) { return std::string(KOVA_FIXTURES) + "/" + name; }

// The stream is binary, so the CR LF pairs that the byte comparisons count on arrive unchanged. A
// file that cannot be opened gives an empty string and no error.
std::string read_bytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The record lists are std::list and have no operator[], so this walks from the front, in linear
// time. The index is not checked and must lie inside the list. The reference names the stored
// record itself, so its address can serve as a link end and stays good while other records come
// and go.
template <class List>
auto& at(List& list, int index)
{
    return *std::next(list.begin(), index);
}

// A project with its document, saved and loaded the way the console does it.
struct open_project {
    // Declared before project, so it is destroyed after it: the project and its records hold plain
    // pointers to this document. The project cannot be copied, so neither can the struct, and the
    // pointer set in the constructor keeps naming the document beside it.
    xml_document document;
    system_tracking project;

    open_project() { project.project_document = &document; }

    std::string write()
    {
        // Records added by a test have no document of their own yet, and records that were read
        // may have been attached elsewhere. Attaching comes before write_xml so that each record
        // writes into this document.
        project.attach_document();
        project.write_xml();
        // Nothing goes to disk here. The tree stays in document afterwards, which lets
        // link_elements inspect the elements that were just written.
        return document.save_to_string();
    }
    void save(const fs::path& path)
    {
        project.attach_document();
        project.write_xml();
        document.save_to_file(path.string());
    }
    void load(const fs::path& path)
    {
        // The order matters: read_xml takes the records from the tree, so the file has to be
        // parsed first. When load_from_file throws, read_xml is not reached and the project keeps
        // its records; when read_xml throws, whatever it had read so far stays in the project.
        document.load_from_file(path.string());
        project.attach_document();
        project.read_xml();
    }
    // What a load must replace: one old requirement and the old project details.
    void hold_old_project()
    {
        // The project stores a copy, so this local may go out of scope. The heading "Old" is
        // expected in no result, so a read that failed to clear the list shows up in headings_of
        // at once.
        implemented_requirement old;
        old.set_heading("Old");
        project.add_requirement(old);
        project.information.set_name("Before");
    }
};

// Sets the heading and leaves the other fields as the default constructor made them. The result
// belongs to no project until add_requirement copies it, so links have to be added to the stored
// copy or point at it, not at this value.
implemented_requirement requirement_named(const std::string& heading)
{
    implemented_requirement r;
    r.set_heading(heading);
    return r;
}

test_case test_case_titled(const std::string& title)
{
    test_case t;
    t.set_title(title);
    return t;
}

// The date is stored as a value and not as text. How it is later displayed, and so what
// remove_meeting would match, depends on the short date format in force at that time.
meeting_minutes meeting_on(int year, int month, int day)
{
    meeting_minutes m;
    m.set_date(encode_date({year, month, day}));
    return m;
}

// "requirement 1" for the second requirement of the project, found by identity.
std::string name_of(system_tracking& project, const linkable* record)
{
    // The count starts again for each list, so the number is a position in its own list and not a
    // registry position. With two meetings ahead of it, the second requirement is still
    // "requirement 1", while its registry position is 3. Comparing addresses tells apart records
    // that have the same text.
    int i = 0;
    for (auto& m : project.meeting_list)
        if (&m == record)
            return "meeting " + std::to_string(i);
        else
            ++i;
    i = 0;
    for (auto& r : project.requirement_list)
        if (&r == record)
            return "requirement " + std::to_string(i);
        else
            ++i;
    i = 0;
    for (auto& t : project.test_case_list)
        if (&t == record)
            return "test case " + std::to_string(i);
        else
            ++i;
    // Reached for a pointer that matches no stored record, null included. The pointer is compared
    // and not followed, so a link left over from a replaced record would be reported here as
    // "outside" too.
    return "outside";
}

// Every trace link of the project, sources in the order meetings, requirements, test
// cases, each source's links in its own order.
std::vector<std::string> links_of(system_tracking& project)
{
    std::vector<std::string> links;
    // Taking the base class lets one lambda serve all three record types. Repeated links are
    // listed as often as they occur, so a lost or merged duplicate changes the result.
    auto add = [&](linkable& source) {
        for (int c = 0; c < source.link_count(); ++c)
            links.push_back(name_of(project, &source) + " -> " + name_of(project, source.get_link(c)));
    };
    // This is also the order of the registry, so the lines come out in the same order as the link
    // elements of a written file.
    for (auto& m : project.meeting_list)
        add(m);
    for (auto& r : project.requirement_list)
        add(r);
    for (auto& t : project.test_case_list)
        add(t);
    return links;
}

// The link elements of a written document as "from to", checking that each has
// exactly the attributes from and to, in this order.
std::vector<std::string> link_elements(const xml_document& document)
{
    std::vector<std::string> links;
    // Looks at the tree in memory, so the document must have been written or loaded before. A link
    // from position 3 to position 5 comes out as "3 5".
    const xml_node section = document.document_element().child_nodes().find_node("links");
    for (int k = 0; k < section.child_nodes().count(); ++k) {
        const xml_node link = section.child_nodes().get(k);
        const xml_node_list attributes = link.attribute_nodes();
        EXPECT_EQ(link.node_name(), "link");
        EXPECT_EQ(attributes.count(), 2);
        EXPECT_EQ(attributes.get(0).node_name(), "from");
        EXPECT_EQ(attributes.get(1).node_name(), "to");
        // node_value gives an optional, and an attribute without a value counts as empty text
        // here, so the comparison in the test fails visibly instead of the helper.
        links.push_back(attributes.get(0).node_value().value_or("") + " " + attributes.get(1).node_value().value_or(""));
    }
    return links;
}

std::vector<std::string> headings_of(const system_tracking& project)
{
    std::vector<std::string> headings;
    for (const auto& r : project.requirement_list)
        headings.push_back(r.get_heading());
    return headings;
}

std::vector<std::string> titles_of(const system_tracking& project)
{
    std::vector<std::string> titles;
    for (const auto& t : project.test_case_list)
        titles.push_back(t.get_title());
    return titles;
}

// The text follows the short date format, which SetUp fixes to month/day/year. Without that, the
// expected "03/14/2024" would depend on the machine's setting.
std::vector<std::string> meeting_dates_of(const system_tracking& project)
{
    std::vector<std::string> dates;
    for (const auto& m : project.meeting_list)
        dates.push_back(DateToStr(m.get_date()));
    return dates;
}

using texts = std::vector<std::string>;

// Dates in the fixtures are month/day/year; each test gets a folder of its own.
class project_file_test : public testing::Test {
protected:
    void SetUp() override
    {
        // The format is shared by the whole process, so the previous one is kept before it is
        // changed and TearDown can put it back for later tests.
        saved_format_ = short_date_format();
        set_short_date_format("%m/%d/%Y");
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // Parameterized tests have slashes in both names, which would make nested folders. Suite
        // "project_file/link_numbering" with test "link_ends_are_registry_positions/0" becomes the
        // single folder "kova_project_file_link_numbering_link_ends_are_registry_positions_0".
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/')
                c = '_';
        folder_ = fs::path(testing::TempDir()) / ("kova_" + name);
        // An interrupted run does not reach TearDown and leaves its folder behind. Clearing it
        // first means that the files found later were written by this run; a folder that does not
        // exist is no error.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        // GoogleTest calls this after a failed assertion as well, so a failing test leaves neither
        // its files nor its date format to the next one.
        fs::remove_all(folder_);
        set_short_date_format(saved_format_);
    }
    fs::path file(const std::string& name) const { return folder_ / name; }

private:
    std::string saved_format_;
    fs::path folder_;
};

// ---- The file on disk ------------------------------------------------------------

TEST_F(project_file_test, empty_project_is_written_byte_for_byte)
{
    // Comparing the whole file fixes the declaration, the indentation, the line ends and the order
    // of the sections together. A section without records closes itself, while the project details
    // are written even when empty, with separate start and end tags for their two texts.
    open_project empty;
    empty.save(file("empty.kva"));
    EXPECT_EQ(read_bytes(file("empty.kva")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<project>\r\n"
              "  <project_info>\r\n"
              "    <project_details name=\"\">\r\n"
              "      <problemdescription></problemdescription>\r\n"
              "      <solutiondescription></solutiondescription>\r\n"
              "    </project_details>\r\n"
              "  </project_info>\r\n"
              "  <meetings/>\r\n"
              "  <requirements/>\r\n"
              "  <testcases/>\r\n"
              "  <links/>\r\n"
              "</project>\r\n");
}

TEST_F(project_file_test, details_and_one_requirement_take_seventeen_lines)
{
    open_project p;
    p.project.information.set_name("Console");
    p.project.information.set_problem("Too much paper");
    p.project.information.set_solution("One file");
    implemented_requirement r = requirement_named("Save");
    r.set_number(7);
    r.set_description("Keep the project");
    r.add_source_code(source_code("src/save.cpp"));
    p.project.add_requirement(r);
    p.save(file("example.kva"));

    struct line {
        int indent;
        std::string content;
    };
    // Indentation is kept apart from the content so that the nesting can be read off the table.
    // The XML declaration is not listed, so entry i belongs to line i + 1 of the file.
    const std::vector<line> expected = {
        {0, "<project>"},
        {2, "<project_info>"},
        {4, "<project_details name=\"Console\">"},
        {6, "<problemdescription>Too much paper</problemdescription>"},
        {6, "<solutiondescription>One file</solutiondescription>"},
        {4, "</project_details>"},
        {2, "</project_info>"},
        {2, "<meetings/>"},
        {2, "<requirements>"},
        {4, "<requirement number=\"7\" heading=\"Save\">"},
        {6, "<description>Keep the project</description>"},
        {6, "<code filename=\"src/save.cpp\"/>"},
        {4, "</requirement>"},
        {2, "</requirements>"},
        {2, "<testcases/>"},
        {2, "<links/>"},
        {0, "</project>"},
    };

    const std::string bytes = read_bytes(file("example.kva"));
    texts lines;
    std::size_t start = 0;
    // Cuts the file at each CR LF. start ends up just behind the last pair, so it equals the size
    // only if nothing follows that pair: "a\r\nb\r\n" gives two lines and start 6, while "a\r\nb"
    // would give one line and start 3.
    for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(bytes.substr(start, end - start));
    EXPECT_EQ(start, bytes.size()) << "the file ends with a line break";
    // An assertion that stops the test, because the loop below indexes lines by the length of
    // expected. The extra one is the declaration.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i + 1));
        EXPECT_EQ(lines[i + 1], std::string(static_cast<std::size_t>(expected[i].indent), ' ') + expected[i].content);
        // The split looks for the pair only, so a line feed without its carriage return would
        // remain inside a piece. This check proves that there is none.
        EXPECT_EQ(lines[i + 1].find('\n'), std::string::npos);
    }
}

TEST_F(project_file_test, texts_come_back_byte_for_byte_and_a_second_save_is_the_same)
{
    open_project p;
    p.project.information.set_name("Größe & <Maß> \"quoted\"");
    // An XML parser turns CR LF and a lone CR into LF, and line breaks and tabs inside an
    // attribute into blanks, unless they are written as character references. The texts here and
    // in the heading, title and description below therefore come back only if the writer escapes
    // them.
    p.project.information.set_problem("line one\r\nline two\r\n");
    p.project.information.set_solution(" leading and trailing blanks ");
    implemented_requirement r = requirement_named("日本語 ✓");
    r.set_number(-5);
    r.set_description("tab\there\nLF only\rCR only");
    r.add_source_code(source_code("a.c"));
    r.add_source_code(source_code("b c.c"));
    // The same file name a second time: the count of 3 after loading shows that repeated entries
    // are kept and not merged.
    r.add_source_code(source_code("a.c"));
    p.project.add_requirement(r);
    test_case t = test_case_titled("attr\r\nwith\tbreaks");
    condition step;
    step.set_brief("é");
    step.set_passed(true);
    t.add_step(step);
    p.project.add_test_case(t);
    meeting_minutes m = meeting_on(2024, 2, 29);
    m.get_present_list().add("Zoë");
    m.get_absent_list().add("");
    p.project.add_meeting(m);
    p.save(file("texts.kva"));
    const std::string first = read_bytes(file("texts.kva"));
    // The second save goes into a document that already holds the tree of the first. write_xml has
    // to rebuild that tree; if it added to it, the sections would appear twice.
    p.save(file("texts.kva"));
    ASSERT_EQ(read_bytes(file("texts.kva")), first) << "a second save without a change";

    open_project loaded;
    loaded.load(file("texts.kva"));
    EXPECT_EQ(loaded.project.information.get_name(), "Größe & <Maß> \"quoted\"");
    EXPECT_EQ(loaded.project.information.get_problem(), "line one\r\nline two\r\n");
    EXPECT_EQ(loaded.project.information.get_solution(), " leading and trailing blanks ");
    const implemented_requirement& back = loaded.project.requirement_list.front();
    EXPECT_EQ(back.get_heading(), "日本語 ✓");
    EXPECT_EQ(back.get_number(), -5);
    EXPECT_EQ(back.get_description(), "tab\there\nLF only\rCR only");
    ASSERT_EQ(back.source_code_count(), 3);
    EXPECT_EQ(back.get_source_code(1).get_filename(), "b c.c");
    EXPECT_EQ(loaded.project.test_case_list.front().get_title(), "attr\r\nwith\tbreaks");
    EXPECT_EQ(loaded.project.meeting_list.front().get_present_list().get(0), "Zoë");

    // Nothing changed: the next save writes the same bytes.
    loaded.save(file("texts.kva"));
    // Saving what was loaded gives the bytes of the original save, which also covers the fields
    // that are not compared one by one above, such as the passed mark, the date and the empty name
    // in the absent list.
    EXPECT_EQ(read_bytes(file("texts.kva")), first);
}

// A DTD kept from the loaded file has rules of its own for what it declares: an
// attribute declared NMTOKENS has its blanks collapsed on loading, and blanks in an
// element declared to hold elements only are layout to libxml2. A save whose texts the
// next load would read differently is refused before the file changes, naming the text;
// the blanks of a text stay text.
TEST_F(project_file_test, kept_dtd_that_would_change_a_text_refuses_the_save_and_names_it)
{
    const fs::path path = file("project.kva");
    // The test saves over the file it loaded, so it works on a copy and the shared fixture stays
    // as it is.
    fs::copy_file(fixture("pf_kept_dtd_rules.kva"), path);
    const std::string before = read_bytes(path);
    open_project p;
    p.load(path);
    ASSERT_EQ(headings_of(p.project), texts{"Login"});

    // Reading an NMTOKENS value drops the blanks at both ends and reduces each inner run to one,
    // so this heading would come back as "two words". The expected message quotes both forms.
    at(p.project.requirement_list, 0).set_heading("  two   words  ");
    // Stands for a save that throws nothing, so that case fails in the comparison below with a
    // readable text.
    std::string message = "(no error)";
    try {
        p.save(path);
    } catch (const platform_error& e) {
        message = e.what();
    }
    EXPECT_EQ(message, "Cannot create file " + path.string() +
                           ": the saved file would not load as written: its document type declaration would make "
                           "attribute heading of requirement at line 15 read \"two words\" instead of "
                           "\"  two   words  \"");
    EXPECT_EQ(read_bytes(path), before);
    // Counts the entries of the test's folder. One means that the refused save left nothing beside
    // the project file, such as a half-written temporary.
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), fs::directory_iterator()), 1);

    // Texts the declarations leave as they are save and come back byte for byte.
    at(p.project.requirement_list, 0).set_heading("two words");
    at(p.project.requirement_list, 0).set_description("  \r\n  Second line");
    implemented_requirement blank = requirement_named("blank");
    blank.set_description("   ");
    p.project.add_requirement(blank);
    p.save(path);
    open_project loaded;
    loaded.load(path);
    EXPECT_EQ(headings_of(loaded.project), (texts{"two words", "blank"}));
    EXPECT_EQ(at(loaded.project.requirement_list, 0).get_description(), "  \r\n  Second line");
    EXPECT_EQ(at(loaded.project.requirement_list, 1).get_description(), "");
}

// Sections and records with many children: positions far into a child list, after
// the lists have been rebuilt by another write into the same document.
TEST_F(project_file_test, long_lists_keep_their_order_through_saves_and_loads)
{
    open_project p;
    for (int i = 0; i < 40; ++i) {
        // The number in the heading and in the file names tells where an entry came from:
        // "39/19.c" is the last file of the last requirement. An entry that moves to another
        // record or position is therefore visible.
        implemented_requirement r = requirement_named("R" + std::to_string(i));
        for (int f = 0; f < 20; ++f)
            r.add_source_code(source_code(std::to_string(i) + "/" + std::to_string(f) + ".c"));
        p.project.add_requirement(r);
    }
    test_case t = test_case_titled("T");
    for (int c = 0; c < 30; ++c) {
        condition step;
        step.set_brief("step " + std::to_string(c));
        t.add_step(step);
    }
    p.project.add_test_case(t);
    // Each requirement links to its mirror image: R0 to R39, R1 to R38, R39 to R0. The sum 39 is
    // odd, so every link joins an even number with an odd one and none is a link to itself.
    for (int i = 0; i < 40; ++i)
        at(p.project.requirement_list, i).add_link(&at(p.project.requirement_list, 39 - i));
    // Flattens a project into one list of texts: headings, file names, step briefs, then links.
    // Two projects compare equal only if order and number agree in each of these.
    auto contents = [](system_tracking& project) {
        texts out = headings_of(project);
        for (const auto& r : project.requirement_list)
            for (int f = 0; f < r.source_code_count(); ++f)
                out.push_back(r.get_source_code(f).get_filename());
        for (auto& tc : project.test_case_list)
            for (int c = 0; c < tc.step_count(); ++c)
                out.push_back(tc.get_step(c)->get_brief());
        for (const std::string& link : links_of(project))
            out.push_back(link);
        return out;
    };

    p.save(file("long.kva"));
    open_project loaded;
    loaded.load(file("long.kva"));
    EXPECT_EQ(contents(loaded.project), contents(p.project));

    // Fewer records, written into the document that was just read: the old lists are
    // gone, the new ones are read from their own positions.
    for (int i = 0; i < 20; ++i)
        loaded.project.remove_requirement("R" + std::to_string(2 * i));
    loaded.save(file("long.kva"));
    open_project again;
    again.load(file("long.kva"));
    ASSERT_EQ(again.project.requirement_list.size(), 20u);
    // The odd numbers are left, so position i holds R(2i + 1), and position 19 holds R39. Its
    // twentieth file must have come along unchanged.
    EXPECT_EQ(at(again.project.requirement_list, 19).get_heading(), "R39");
    EXPECT_EQ(at(again.project.requirement_list, 19).get_source_code(19).get_filename(), "39/19.c");
    EXPECT_EQ(contents(again.project), contents(loaded.project));
}

// ---- Trace links in the file -----------------------------------------------------

// Two meetings, three requirements, one test case: meetings 0 and 1, requirements
// 2 to 4, the test case 5.
struct numbering_case {
    // source and target are the kind names that record_at understands, each with a position in its
    // own list. element is the expected pair of registry positions.
    const char* source;
    int source_index;
    const char* target;
    int target_index;
    const char* element;
};

class link_numbering : public project_file_test, public testing::WithParamInterface<numbering_case> {};

// Any kind other than the first two means a test case, so a misspelt kind in the table would pick
// from the test cases. The index must exist in the chosen list.
linkable* record_at(system_tracking& project, const std::string& kind, int index)
{
    if (kind == "meeting")
        return &at(project.meeting_list, index);
    if (kind == "requirement")
        return &at(project.requirement_list, index);
    return &at(project.test_case_list, index);
}

TEST_P(link_numbering, link_ends_are_registry_positions)
{
    const numbering_case& c = GetParam();
    open_project p;
    p.project.add_meeting(meeting_on(2024, 1, 1));
    p.project.add_meeting(meeting_on(2024, 1, 2));
    for (const char* heading : {"R0", "R1", "R2"})
        p.project.add_requirement(requirement_named(heading));
    p.project.add_test_case(test_case_titled("T0"));
    // Both ends are looked up after all records have been added, and they are the stored records.
    // Linking the values passed to add_requirement instead would give an end that the registry
    // does not know.
    record_at(p.project, c.source, c.source_index)->add_link(record_at(p.project, c.target, c.target_index));
    p.write();
    EXPECT_EQ(link_elements(p.document), texts{c.element});
}

// A registry position is the position in the list plus the sizes of the lists before it.
// Requirement 1 is 2 + 1 = 3 and test case 0 is 2 + 3 + 0 = 5, hence "3 5". The last row links a
// record to itself.
INSTANTIATE_TEST_SUITE_P(project_file, link_numbering,
                         testing::Values(numbering_case{"requirement", 1, "test case", 0, "3 5"},
                                         numbering_case{"meeting", 0, "meeting", 1, "0 1"},
                                         numbering_case{"meeting", 1, "requirement", 0, "1 2"},
                                         numbering_case{"test case", 0, "requirement", 2, "5 4"},
                                         numbering_case{"requirement", 2, "requirement", 2, "4 4"}));

TEST_F(project_file_test, links_are_grouped_by_source_meetings_first)
{
    open_project p;
    p.project.add_meeting(meeting_on(2024, 1, 1));
    p.project.add_meeting(meeting_on(2024, 1, 2));
    p.project.add_requirement(requirement_named("R0"));
    p.project.add_requirement(requirement_named("R1"));
    p.project.add_test_case(test_case_titled("T0"));
    // Added test case first, so that the order on file is not the order of adding.
    at(p.project.test_case_list, 0).add_link(&at(p.project.meeting_list, 0));
    at(p.project.requirement_list, 1).add_link(&at(p.project.requirement_list, 0));
    at(p.project.requirement_list, 0).add_link(&at(p.project.test_case_list, 0));
    at(p.project.requirement_list, 0).add_link(&at(p.project.meeting_list, 1));
    at(p.project.meeting_list, 1).add_link(&at(p.project.requirement_list, 1));
    at(p.project.meeting_list, 0).add_link(&at(p.project.test_case_list, 0));
    p.write();
    // Meetings are 0 and 1, requirements 2 and 3, the test case 4. Within one source the links
    // stay in the order of adding and are not sorted by target: R0 got the test case before the
    // meeting, so "2 4" precedes "2 1".
    EXPECT_EQ(link_elements(p.document), (texts{"0 4", "1 3", "2 4", "2 1", "3 2", "4 0"}));
}

TEST_F(project_file_test, self_links_and_repeats_survive_save_and_load)
{
    open_project p;
    p.project.add_meeting(meeting_on(2024, 5, 1));
    p.project.add_requirement(requirement_named("R0"));
    p.project.add_requirement(requirement_named("R1"));
    p.project.add_test_case(test_case_titled("T0"));
    auto& r1 = at(p.project.requirement_list, 1);
    // The two targets alternate, so merging repeats, grouping by target or dropping a self link
    // would each change the expected list.
    r1.add_link(&r1);
    r1.add_link(&p.project.meeting_list.front());
    r1.add_link(&r1);
    r1.add_link(&p.project.meeting_list.front());
    p.project.meeting_list.front().add_link(&p.project.meeting_list.front());
    p.project.test_case_list.front().add_link(&at(p.project.requirement_list, 0));
    p.project.test_case_list.front().add_link(&at(p.project.requirement_list, 0));
    const texts expected = {"meeting 0 -> meeting 0",         "requirement 1 -> requirement 1",
                            "requirement 1 -> meeting 0",     "requirement 1 -> requirement 1",
                            "requirement 1 -> meeting 0",     "test case 0 -> requirement 0",
                            "test case 0 -> requirement 0"};
    ASSERT_EQ(links_of(p.project), expected);
    p.save(file("links.kva"));

    // Loading twice in a row gives the same links both times.
    open_project loaded;
    loaded.load(file("links.kva"));
    EXPECT_EQ(links_of(loaded.project), expected);
    // The second load goes into a project that is already filled. Links must point at the newly
    // read records, as one to a replaced record would be named "outside", and the requirement
    // count below shows that the records were replaced and not added.
    loaded.load(file("links.kva"));
    EXPECT_EQ(links_of(loaded.project), expected);
    EXPECT_EQ(loaded.project.requirement_list.size(), 2u);
}

TEST_F(project_file_test, link_to_a_removed_record_is_gone_from_the_project_and_the_file)
{
    open_project p;
    p.project.add_meeting(meeting_on(2024, 5, 1));
    for (const char* heading : {"R0", "R1", "R2"})
        p.project.add_requirement(requirement_named(heading));
    p.project.add_test_case(test_case_titled("T0"));
    // These references stay good while other records are removed, because the lists are
    // node-based. r1 is the exception: its record goes with remove_requirement("R1"), and the test
    // does not touch it afterwards.
    auto& meeting = p.project.meeting_list.front();
    auto& r0 = at(p.project.requirement_list, 0);
    auto& r1 = at(p.project.requirement_list, 1);
    auto& r2 = at(p.project.requirement_list, 2);
    auto& t0 = p.project.test_case_list.front();
    meeting.add_link(&r1);
    meeting.add_link(&r2);
    r0.add_link(&r1);
    r0.add_link(&t0);
    r0.add_link(&r1);
    r2.add_link(&r1);
    t0.add_link(&r1);
    t0.add_link(&r2);
    p.write();
    ASSERT_EQ(link_elements(p.document), (texts{"0 2", "0 3", "1 2", "1 4", "1 2", "3 2", "4 2", "4 3"}));

    // Five of the eight links have R1 at position 2 as their target, both repeats from R0
    // included, and all five go. The three others stay in their order, and R2 is now the second
    // requirement.
    p.project.remove_requirement("R1");
    EXPECT_EQ(links_of(p.project), (texts{"meeting 0 -> requirement 1", "requirement 0 -> test case 0",
                                          "test case 0 -> requirement 1"}));
    // The save numbers the links by the records' current positions.
    p.save(file("removed.kva"));
    // R2 moved from position 3 to 2 and T0 from 4 to 3, so the former "0 3", "1 4" and "4 3" are
    // now "0 2", "1 3" and "3 2". Numbers kept from the earlier write would name the wrong
    // records.
    EXPECT_EQ(link_elements(p.document), (texts{"0 2", "1 3", "3 2"}));

    open_project loaded;
    loaded.load(file("removed.kva"));
    EXPECT_EQ(links_of(loaded.project), links_of(p.project));
}

TEST_F(project_file_test, link_to_a_record_outside_the_project_is_written_as_minus_one_and_dropped_on_load)
{
    open_project p;
    p.project.add_requirement(requirement_named("R0"));
    p.project.add_test_case(test_case_titled("T0"));
    // A record that lives only in this test. The registry has no position for it, so
    // registry_index gives -1. The link still takes its place in the file, ahead of the valid one,
    // and the reader has to skip it without losing the next.
    test_case outside = test_case_titled("not in the project");
    at(p.project.requirement_list, 0).add_link(&outside);
    at(p.project.requirement_list, 0).add_link(&at(p.project.test_case_list, 0));
    p.save(file("outside.kva"));
    EXPECT_EQ(link_elements(p.document), (texts{"0 -1", "0 1"}));

    open_project loaded;
    loaded.load(file("outside.kva"));
    EXPECT_EQ(links_of(loaded.project), texts{"requirement 0 -> test case 0"});
}

// ---- Reading ---------------------------------------------------------------------

TEST_F(project_file_test, full_file_reads_every_record_and_link)
{
    open_project p;
    // Filled beforehand so that the checks show replacement: neither "Old" nor "Before" may be
    // left after a complete read.
    p.hold_old_project();
    p.load(fixture("pf_full.kva"));
    EXPECT_EQ(headings_of(p.project), (texts{"Save", "Load"}));
    EXPECT_EQ(titles_of(p.project), texts{"Round trip"});
    EXPECT_EQ(meeting_dates_of(p.project), texts{"03/14/2024"});
    EXPECT_EQ(links_of(p.project), (texts{"meeting 0 -> requirement 0", "requirement 0 -> test case 0",
                                          "test case 0 -> requirement 1"}));
    EXPECT_EQ(p.project.information.get_name(), "From file");
    EXPECT_EQ(p.project.information.get_problem(), "Paper records");
    EXPECT_EQ(p.project.requirement_list.front().get_source_code(0).get_filename(), "save.cpp");
    EXPECT_EQ(p.project.test_case_list.front().step_count(), 1);
    EXPECT_EQ(p.project.meeting_list.front().item_count(), 1);
    // Every record read carries the project's document.
    for (const auto& r : p.project.requirement_list)
        EXPECT_EQ(r.get_document(), &p.document);
}

TEST_F(project_file_test, sections_in_another_order_read_as_in_the_written_order)
{
    open_project written_order;
    written_order.load(fixture("pf_full.kva"));
    open_project other_order;
    other_order.load(fixture("pf_sections_reordered.kva"));
    EXPECT_EQ(links_of(other_order.project), links_of(written_order.project));
    // The writer uses its own section order, whatever the loaded file had, so both projects must
    // give the same bytes. This compares every written field and not just the links.
    EXPECT_EQ(other_order.write(), written_order.write());
}

TEST_F(project_file_test, of_two_requirements_sections_only_the_first_is_read_and_one_written)
{
    open_project p;
    p.load(fixture("pf_two_requirements_sections.kva"));
    EXPECT_EQ(headings_of(p.project), (texts{"First A", "First B"}));
    EXPECT_EQ(links_of(p.project), texts{"requirement 1 -> requirement 0"});

    p.write();
    // Taken after the write, so these are the children of the rebuilt root. The list of names
    // proves both the fixed order and that the second requirements section is gone.
    const xml_node_list sections = p.document.document_element().child_nodes();
    texts names;
    for (int i = 0; i < sections.count(); ++i)
        names.push_back(sections.get(i).node_name());
    EXPECT_EQ(names, (texts{"project_info", "meetings", "requirements", "testcases", "links"}));
    EXPECT_EQ(sections.find_node("requirements").child_nodes().count(), 2);
}

TEST_F(project_file_test, another_root_keeps_its_name_attributes_and_leading_comment_but_not_unknown_elements)
{
    open_project p;
    p.load(fixture("pf_other_root.kva"));
    EXPECT_EQ(headings_of(p.project), texts{"Kept"});
    EXPECT_EQ(titles_of(p.project), texts{"Checked"});
    EXPECT_EQ(meeting_dates_of(p.project), texts{"12/01/2023"});
    EXPECT_EQ(links_of(p.project), texts{"test case 0 -> requirement 0"});
    EXPECT_EQ(p.project.information.get_name(), "Other root");

    p.save(file("other_root.kva"));
    const std::string bytes = read_bytes(file("other_root.kva"));
    // Everything ahead of the first section: the declaration, the comment and the root's start tag
    // with its attributes. These come from the loaded document, since the project has no field for
    // them.
    EXPECT_EQ(bytes.substr(0, bytes.find("  <project_info>")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<!-- written by hand -->\r\n"
              "<kova_project version=\"2\" owner=\"qa\">\r\n");
    EXPECT_EQ(bytes.find("notes"), std::string::npos);
    // The first "<project" in the file must be the start of "<project_info>". If the writer had
    // put in a root of its own name, that one would be found earlier.
    EXPECT_EQ(bytes.find("<project"), bytes.find("<project_info>"));
    EXPECT_NE(bytes.find("\r\n</kova_project>\r\n"), std::string::npos);
    // With one record of each kind the meeting is 0, the requirement 1 and the test case 2, so the
    // link from test case to requirement reads 2 to 1.
    EXPECT_NE(bytes.find("<link from=\"2\" to=\"1\"/>"), std::string::npos);
}

// A hand-written file whose root has a prefix: the records written below it must
// still be read as records with every entry on the next load.
TEST_F(project_file_test, prefixed_root_keeps_every_entry_across_a_save)
{
    // Picks one entry of each kind of list that a record holds. It takes front() and fixed
    // positions without a check, so after the reload the counts are asserted before it is called.
    auto entries = [](system_tracking& project) {
        const auto& r = project.requirement_list.front();
        auto& t = project.test_case_list.front();
        auto& m = project.meeting_list.front();
        return texts{r.get_source_code(0).get_filename(), r.get_source_code(1).get_filename(),
                     t.get_step(0)->get_brief(),          m.get_present_list().get(0),
                     m.get_absent_list().get(0),          m.get_item(0)->get_action()};
    };
    const texts expected = {"a.c", "b.c", "Step", "Ann", "Bob", "Act"};
    open_project p;
    p.load(fixture("pf_fuzz_prefixed_root.kva"));
    ASSERT_EQ(entries(p.project), expected);
    p.save(file("prefixed.kva"));
    const std::string bytes = read_bytes(file("prefixed.kva"));
    // The root keeps its prefix and namespace declaration, while the section below it is written
    // without a prefix.
    EXPECT_NE(bytes.find("\r\n<k:project xmlns:k=\"urn:kova\">\r\n  <project_info>\r\n"), std::string::npos);

    open_project loaded;
    loaded.load(file("prefixed.kva"));
    ASSERT_EQ(loaded.project.requirement_list.size(), 1u);
    ASSERT_EQ(loaded.project.requirement_list.front().source_code_count(), 2);
    ASSERT_EQ(loaded.project.test_case_list.front().step_count(), 1);
    ASSERT_EQ(loaded.project.meeting_list.front().item_count(), 1);
    ASSERT_EQ(loaded.project.meeting_list.front().get_absent_list().count(), 1);
    EXPECT_EQ(entries(loaded.project), expected);
    EXPECT_EQ(links_of(loaded.project), texts{"requirement 0 -> test case 0"});
}

// Inputs the fuzz target failed on. Whatever such a file leaves in the project, also
// when its read fails half way, saves to a file that loads and reads without error
// into the same project. The file may change in one round (libxml2 writes a namespace
// value on the root unescaped: a tab, CR or LF in it comes back as a blank), and then
// stays as it is.
TEST_F(project_file_test, fuzz_findings_save_to_a_file_that_reads_back_alike)
{
    // The project alone, written into a new document.
    auto content = [](system_tracking& project) {
        open_project fresh;
        xml_document* kept = project.project_document;
        // Writing into a fresh document leaves out what the loaded one carries besides the
        // project, such as another root name or a comment. Two projects can then be compared by
        // their records and details alone.
        project.project_document = &fresh.document;
        project.attach_document();
        project.write_xml();
        project.project_document = kept;
        return fresh.document.save_to_string();
    };
    // The same steps in the same order as open_project::load, but from bytes in memory.
    auto reads_back = [](open_project& p, const std::string& bytes) {
        p.document.load_from_memory(bytes, "saved.kva");
        p.project.attach_document();
        p.project.read_xml();
    };
    int found = 0;
    for (const auto& entry : fs::directory_iterator(KOVA_FIXTURES)) {
        const std::string name = entry.path().filename().string();
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        if (name.rfind("pf_fuzz_", 0) != 0)
            continue;
        ++found;
        SCOPED_TRACE(name);
        open_project first;
        try {
            first.load(entry.path());
        } catch (const platform_error&) {
        }
        const std::string saved = first.write();
        open_project second;
        ASSERT_NO_THROW(reads_back(second, saved)) << saved;
        EXPECT_EQ(content(second.project), content(first.project));
        // write attaches the records to second.document again, which is needed because content has
        // just attached them to a document of its own.
        const std::string resaved = second.write();
        open_project third;
        ASSERT_NO_THROW(reads_back(third, resaved)) << resaved;
        // Compared with the second save and not the first, since one round may still change the
        // file. From then on, loading and saving must give the same bytes.
        EXPECT_EQ(third.write(), resaved);
    }
    // Without this the test would pass without checking anything if no fixture had the prefix.
    EXPECT_GT(found, 0);
}

// What a read leaves, with a section missing or the project details unusual. The
// project held one requirement "Old" and the details "Before" until then.
struct read_case {
    const char* file;
    texts headings;
    texts titles;
    texts meeting_dates;
    texts links;
    // "Before" means that the read did not get as far as the details; an empty text means that it
    // did and found no name.
    const char* details_name;
};

// GoogleTest finds this by argument-dependent look-up and shows the file name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const read_case& c, std::ostream* out) { *out << c.file; }

// "pf_no_links" for pf_no_links.kva.
template <class Case>
std::string file_stem(const testing::TestParamInfo<Case>& info)
{
    // GoogleTest uses the result as the test's name, which must be unique within the suite and
    // consist of letters, digits and underscores. A file can therefore appear in only one row of a
    // table.
    return fs::path(info.param.file).stem().string();
}

class file_reading : public project_file_test, public testing::WithParamInterface<read_case> {};

TEST_P(file_reading, leaves_what_was_read_up_to_the_first_missing_section)
{
    const read_case& c = GetParam();
    open_project p;
    p.hold_old_project();
    p.load(fixture(c.file));
    EXPECT_EQ(headings_of(p.project), c.headings);
    EXPECT_EQ(titles_of(p.project), c.titles);
    EXPECT_EQ(meeting_dates_of(p.project), c.meeting_dates);
    EXPECT_EQ(links_of(p.project), c.links);
    EXPECT_EQ(p.project.information.get_name(), c.details_name);
}

const texts full_links = {"meeting 0 -> requirement 0", "requirement 0 -> test case 0",
                          "test case 0 -> requirement 1"};

// The rows show the order of the read: requirements, test cases, meetings, links, then the
// details. The first missing section ends it, so pf_no_testcases.kva leaves the requirements and
// nothing after them. The old records are gone in every row, even in the first, while the old
// details stay until the read reaches its last step.
INSTANTIATE_TEST_SUITE_P(
    project_file, file_reading,
    testing::Values(read_case{"pf_no_requirements.kva", {}, {}, {}, {}, "Before"},
                    read_case{"pf_no_testcases.kva", {"Save", "Load"}, {}, {}, {}, "Before"},
                    read_case{"pf_no_meetings.kva", {"Save", "Load"}, {"Round trip"}, {}, {}, "Before"},
                    read_case{"pf_no_links.kva", {"Save", "Load"}, {"Round trip"}, {"03/14/2024"}, {}, "Before"},
                    read_case{"pf_no_project_info.kva", {"Save", "Load"}, {"Round trip"}, {"03/14/2024"}, full_links,
                              "Before"},
                    read_case{"pf_project_info_empty.kva", {"Save"}, {}, {}, {}, ""},
                    read_case{"pf_two_project_details.kva", {}, {}, {}, {}, "First details"}),
    file_stem<read_case>);

TEST_F(project_file_test, bad_links_are_skipped_and_the_others_load)
{
    open_project p;
    p.load(fixture("pf_bad_links.kva"));
    // A bad link costs only itself: all three records must be there. The assertion comes first
    // because the names in the expected links depend on them.
    ASSERT_EQ(p.project.meeting_list.size() + p.project.requirement_list.size() + p.project.test_case_list.size(), 3u);
    EXPECT_EQ(links_of(p.project), (texts{"meeting 0 -> requirement 0", "meeting 0 -> meeting 0",
                                          "requirement 0 -> test case 0", "test case 0 -> meeting 0"}));
}

// A link end that is no integer ends the read with the conversion error. The records
// are in, the links before it too, the details are the old ones.
struct conversion_case {
    const char* file;
    const char* message;
};

void PrintTo(const conversion_case& c, std::ostream* out) { *out << c.file; }

class link_conversion : public project_file_test, public testing::WithParamInterface<conversion_case> {};

TEST_P(link_conversion, ends_the_read_with_the_links_before_it_in_place)
{
    const conversion_case& c = GetParam();
    open_project p;
    p.hold_old_project();
    try {
        p.load(fixture(c.file));
        // FAIL returns from the test, so a read that wrongly succeeds is reported once, without
        // the checks below adding to it.
        FAIL() << "the read should have failed";
    } catch (const platform_error& error) {
        EXPECT_STREQ(error.what(), c.message);
    }
    EXPECT_EQ(headings_of(p.project), (texts{"Save", "Load"}));
    EXPECT_EQ(titles_of(p.project), texts{"Round trip"});
    EXPECT_EQ(meeting_dates_of(p.project), texts{"03/14/2024"});
    // The link ahead of the bad one was already added to its meeting and is not taken back. The
    // links after it are not read.
    EXPECT_EQ(links_of(p.project), texts{"meeting 0 -> requirement 0"});
    // The details are read after the links, so a failure among the links leaves the old ones.
    EXPECT_EQ(p.project.information.get_name(), "Before");
}

// 2147483648 is one more than the largest 32-bit signed integer, 2147483647, so a number out of
// range is reported in the same words as a text that is no number. "1x" shows that digits followed
// by something else are refused as a whole.
INSTANTIATE_TEST_SUITE_P(
    project_file, link_conversion,
    testing::Values(conversion_case{"pf_link_from_not_integer.kva", "'two' is not a valid integer value"},
                    conversion_case{"pf_link_to_out_of_range.kva", "'2147483648' is not a valid integer value"},
                    conversion_case{"pf_link_both_not_integer.kva", "'1x' is not a valid integer value"}),
    file_stem<conversion_case>);

TEST_F(project_file_test, third_requirement_failing_leaves_the_first_two)
{
    open_project p;
    p.hold_old_project();
    try {
        p.load(fixture("pf_third_requirement_bad.kva"));
        FAIL() << "the read should have failed";
    } catch (const platform_error& error) {
        EXPECT_STREQ(error.what(), "'12abc' is not a valid integer value");
    }
    // The requirement that fails does not enter the list, not even in part, while the two read
    // before it stay. "Old" is missing because the records were cleared before reading began.
    EXPECT_EQ(headings_of(p.project), (texts{"First", "Second"}));
    // Test cases, meetings and links come after the requirements and are not reached, so their
    // lists are empty and the details are still the old ones.
    EXPECT_TRUE(p.project.test_case_list.empty());
    EXPECT_TRUE(p.project.meeting_list.empty());
    EXPECT_EQ(links_of(p.project), texts{});
    EXPECT_EQ(p.project.information.get_name(), "Before");
}

} // namespace
