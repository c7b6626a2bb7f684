// Meeting records: the element `meeting` with its `present`, `absent` and `item`
// children, written under the `meetings` section and read back, and the reading rules.

#include "model_test_support.h"

#include "Meeting_minutes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kova_test;

namespace {

// A date is a count of days with 0 at 30 December 1899, and the fraction is the time of day:
// adding 0.75 gives 18:00 on the same day.
const TDateTime march_5_2024 = 45356;

// Plain copy of what a meeting item holds, so that expected items can be written as a table and
// compared as a whole.
struct item_fields {
    std::string description, action, owner;
    TDateTime due;
    bool complete;
    TDateTime completion;
    // Compares member by member, dates included, without tolerance. The vector comparison in
    // expect_fields depends on it.
    bool operator==(const item_fields&) const = default;
};

// GoogleTest uses this to print items in a failure message. It has to stay in the same namespace
// as item_fields to be found.
std::ostream& operator<<(std::ostream& out, const item_fields& i)
{
    return out << "{'" << i.description << "', '" << i.action << "', '" << i.owner << "', " << i.due << ", "
               << i.complete << ", " << i.completion << "}";
}

// Serves both as input for make_meeting and as expectation for expect_fields. The tables fill it
// by position, so the order of the members matters.
struct meeting_fields {
    TDateTime date;
    std::vector<std::string> present, absent;
    std::vector<item_fields> items;
};

std::vector<std::string> names_of(const attendance_list& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.count(); ++i)
        names.push_back(list.get(i));
    return names;
}

// Fills a record through its public setters, in the order given, so repeated and empty names are
// passed on as they are.
meeting_minutes make_meeting(const meeting_fields& f)
{
    meeting_minutes m;
    m.set_date(f.date);
    for (const auto& n : f.present)
        m.get_present_list().add(n);
    for (const auto& n : f.absent)
        m.get_absent_list().add(n);
    for (const auto& i : f.items) {
        meeting_item item;
        item.set_description(i.description);
        item.set_action(i.action);
        item.set_owner(i.owner);
        item.set_due(i.due);
        // The flag and the completion date are set together, but independently: an open item can
        // carry a completion date.
        item.set_completed(i.complete, i.completion);
        m.add_item(item);
    }
    return m;
}

// Compares a record with the expected values; `what` names the meeting in the failure message.
// Names and items are compared as whole vectors, so a wrong count or order fails as well.
void expect_fields(meeting_minutes& m, const meeting_fields& f, const std::string& what)
{
    EXPECT_EQ(m.get_date(), f.date) << what;
    // The label is the date as text in the short date format in force, so this check depends on
    // the format being the same as when the date was set or read.
    EXPECT_EQ(m.get_label(), DateToStr(f.date)) << what;
    EXPECT_EQ(names_of(m.get_present_list()), f.present) << what;
    EXPECT_EQ(names_of(m.get_absent_list()), f.absent) << what;
    std::vector<item_fields> items;
    for (int i = 0; i < m.item_count(); ++i) {
        const meeting_item& item = *m.get_item(i);
        items.push_back({item.get_description(), item.get_action(), item.get_owner(), item.get_due(),
                         item.is_complete(), item.get_completion()});
        // Items have no label of their own, even after being filled or read.
        EXPECT_EQ(item.get_label(), "") << what;
    }
    EXPECT_EQ(items, f.items) << what;
}

// Fixture for tests that turn dates into text or back. The result depends on a global short date
// format, so it is fixed before each test.
class meeting_xml : public date_format_test {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the format chosen on the next line is the one in force
        // when the test starts.
        date_format_test::SetUp();
        set_short_date_format("%m/%d/%Y");
    }
};

} // namespace

// Writes three meetings into one section, saves and loads the document, and compares each with
// what should survive. The date format has no time part, so 4.5 days after 5 March comes back as 4
// and 6.25 as 6.
TEST_F(meeting_xml, written_and_read_back_equal_without_the_time_of_day)
{
    // Includes values that are easy to lose: repeated and empty names, non-ASCII letters, line
    // breaks, markup characters, an open item with a completion date, day -1 (29 December 1899)
    // and day 2958465 (31 December 9999).
    const meeting_fields written[] = {
        {march_5_2024 + 0.75,
         {"Ann", "", "Ann", "Größe ✓"},
         {"Bob"},
         {{"Discuss\r\nthe plan", "Write it\ndown", "Ann", march_5_2024 + 4.5, true, march_5_2024 + 6.25},
          {"Not done", "", "Bob", march_5_2024 + 10, false, march_5_2024 + 20},
          {"", "", "", 0, false, 0}}},
        {0, {}, {}, {}},
        {march_5_2024, {}, {"only absent"}, {{" \r\n ", "<&>", " ", -1, true, 2958465}}},
    };
    // Has to match `written` row for row, since the position is also the position in the file.
    // Besides the lost times there is one other difference: the description of just blanks and a
    // line break, an element text, comes back empty, while the blank owner, an attribute, is kept.
    const meeting_fields read_back[] = {
        {march_5_2024,
         {"Ann", "", "Ann", "Größe ✓"},
         {"Bob"},
         {{"Discuss\r\nthe plan", "Write it\ndown", "Ann", march_5_2024 + 4, true, march_5_2024 + 6},
          {"Not done", "", "Bob", march_5_2024 + 10, false, march_5_2024 + 20},
          {"", "", "", 0, false, 0}}},
        {0, {}, {}, {}},
        {march_5_2024, {}, {"only absent"}, {{"", "<&>", " ", -1, true, 2958465}}},
    };
    xml_document document;
    make_project(document, "meetings");
    for (const auto& f : written) {
        meeting_minutes m = make_meeting(f);
        write_record(document, "meetings", m);
    }
    xml_document loaded;
    save_and_load(document, loaded);
    for (int i = 0; i < static_cast<int>(std::size(read_back)); ++i) {
        meeting_minutes m = read_record<meeting_minutes>(loaded, "meetings", i);
        expect_fields(m, read_back[i], "meeting " + std::to_string(i));
    }
}

// Fixes the exact text of the file, including the order of attributes and children. Changing
// either would alter files that users already compare or read.
TEST_F(meeting_xml, written_form)
{
    xml_document document;
    make_project(document, "meetings");
    meeting_minutes empty;  // never dated: date 0
    write_record(document, "meetings", empty);
    // Days 1 and 2 give 12/31/1899 and 01/01/1900. The item without a completion date still writes
    // one, as day 0, and the empty texts are written as an opening and closing pair.
    meeting_minutes full = make_meeting({march_5_2024,
                                         {"Ann", ""},
                                         {"Bob"},
                                         {{"d", "", "Ann", march_5_2024 + 4, false, 0}, {"", "a", "", 1, true, 2}}});
    write_record(document, "meetings", full);

    EXPECT_EQ(excerpt(document.save_to_string(), "  <meetings>", "</meetings>"),
              "  <meetings>\r\n"
              "    <meeting date=\"12/30/1899\"/>\r\n"
              "    <meeting date=\"03/05/2024\">\r\n"
              "      <present name=\"Ann\"/>\r\n"
              "      <present name=\"\"/>\r\n"
              "      <absent name=\"Bob\"/>\r\n"
              "      <item owner=\"Ann\" due=\"03/09/2024\" completion=\"12/30/1899\" complete=\"0\">\r\n"
              "        <description>d</description>\r\n"
              "        <action></action>\r\n"
              "      </item>\r\n"
              "      <item owner=\"\" due=\"12/31/1899\" completion=\"01/01/1900\" complete=\"1\">\r\n"
              "        <description></description>\r\n"
              "        <action>a</action>\r\n"
              "      </item>\r\n"
              "    </meeting>\r\n"
              "  </meetings>");
}

// Reads a prepared file with unusual input. The descriptions in the table name the form of the
// `complete` attribute: absent or empty gives a complete item, and so does "1", while "0", "01",
// "true" and a 1 with a blank give an open one. The third meeting has 18.5 / 24, which is 18:30,
// so a time found in the file is kept on reading although writing drops it.
TEST_F(meeting_xml, reading_rules)
{
    xml_document document;
    document.load_from_file(fixture("rec_meeting_reading.kva"));
    const meeting_fields cases[] = {
        {march_5_2024,
         {"p1", "", ""},
         {"a1", "a2"},
         {{"d1", "a1", "o1", march_5_2024 + 1, true, march_5_2024 + 2},
          {"", "no complete", "", march_5_2024 + 3, true, 0},
          {"empty complete", "", "", march_5_2024 + 4, true, march_5_2024 + 4},
          {"0", "", "o", march_5_2024 + 5, false, march_5_2024 + 5},
          {"01", "", "o", march_5_2024 + 5, false, march_5_2024 + 5},
          {"true", "", "o", march_5_2024 + 5, false, march_5_2024 + 5},
          {"blank 1", "", "o", march_5_2024 + 5, false, march_5_2024 + 5},
          {"1", "action first", "o", march_5_2024 + 6, true, march_5_2024 + 7}}},
        {0, {}, {}, {}},
        {march_5_2024 + 18.5 / 24, {}, {}, {}},
    };
    // The rows are in file order, so the counter doubles as the position of the meeting to read.
    int index = 0;
    for (const auto& c : cases) {
        meeting_minutes m = read_record<meeting_minutes>(document, "meetings", index);
        expect_fields(m, c, "meeting " + std::to_string(index));
        ++index;
    }
}

// A date that is missing or cannot be read stops the reading with a message quoting the text
// found; a missing date is quoted as empty. No default date is put in its place.
TEST_F(meeting_xml, missing_or_bad_dates_fail_with_the_message)
{
    xml_document document;
    document.load_from_file(fixture("rec_meeting_failures.kva"));
    // The text quoted in the message for each meeting of the file, by position.
    const char* const texts[] = {"", "", "someday", "31.12.2024", "", "", "", "soon"};
    for (int i = 0; i < static_cast<int>(std::size(texts)); ++i) {
        // A fresh record each time, so the counts below show only what this failed reading left
        // behind.
        meeting_minutes m;
        m.set_document(&document);
        m.set_section("meetings");
        EXPECT_EQ(error_of([&] { m.read_xml(i); }), std::string("'") + texts[i] + "' is not a valid date and time")
            << "meeting " << i;
        // An item joins the list only after it has been read in full, so a failure leaves no
        // half-filled item.
        EXPECT_EQ(m.item_count(), 0) << "meeting " << i;
        if (i < 2) {  // the date is read before any child
            EXPECT_EQ(m.get_present_list().count(), 0);
            EXPECT_EQ(m.get_label(), "");
        }
    }
}

// The file stores dates as plain text without their format, so reading depends on the current
// setting. Day 5 of March is silently taken for 3 May, while day 15 fails because there is no
// month 15.
TEST_F(meeting_xml, day_first_file_read_with_month_first_format)
{
    xml_document document;
    make_project(document, "meetings");
    // In force while the records are written, so the file receives 05/03/2024 and 15/03/2024.
    set_short_date_format("%d/%m/%Y");
    for (TDateTime date : {march_5_2024, march_5_2024 + 10}) {  // 5 and 15 March
        meeting_minutes m;
        m.set_date(date);
        write_record(document, "meetings", m);
    }
    set_short_date_format("%m/%d/%Y");
    meeting_minutes other_date = read_record<meeting_minutes>(document, "meetings", 0);
    EXPECT_EQ(other_date.get_date(), encode_date({2024, 5, 3}));
    meeting_minutes no_date;
    no_date.set_document(&document);
    no_date.set_section("meetings");
    EXPECT_EQ(error_of([&] { no_date.read_xml(1); }), "'15/03/2024' is not a valid date and time");
}

// Reading from a section without items neither fails nor resets the record: values set earlier
// remain. Callers that need a clean result must start with a new record.
TEST_F(meeting_xml, empty_section_reads_nothing)
{
    xml_document document;
    make_project(document, "meetings");
    meeting_minutes m = make_meeting({march_5_2024, {"kept"}, {}, {}});
    m.set_document(&document);
    m.set_section("meetings");
    m.read_xml(0);
    expect_fields(m, {march_5_2024, {"kept"}, {}, {}}, "unchanged");
}

// The label is made by set_date and not derived on request. A record never dated has date 0 and an
// empty label, but setting date 0 explicitly gives 12/30/1899, so the label tells the two apart.
TEST_F(meeting_xml, label_follows_set_date)
{
    meeting_minutes m;
    EXPECT_EQ(m.get_date(), 0);
    EXPECT_EQ(m.get_label(), "");
    m.set_date(march_5_2024 + 0.5);
    EXPECT_EQ(m.get_label(), "03/05/2024");
    m.set_date(0);
    EXPECT_EQ(m.get_label(), "12/30/1899");
}

// Needs no fixture, because no date is turned into text here.
TEST(meeting_record, items_and_attendance_lists)
{
    meeting_item item;
    EXPECT_EQ(item.get_description(), "");
    EXPECT_EQ(item.get_due(), 0);
    EXPECT_FALSE(item.is_complete());
    EXPECT_EQ(item.get_completion(), 0);
    item.set_completed(true, 12);
    EXPECT_TRUE(item.is_complete());
    EXPECT_EQ(item.get_completion(), 12);
    // Clearing the flag does not clear the date; the new value 13 is stored all the same.
    item.set_completed(false, 13);
    EXPECT_FALSE(item.is_complete());
    EXPECT_EQ(item.get_completion(), 13);

    meeting_minutes m;
    m.add_item(item);
    // get_item gives access to the stored entry, so the edit reaches the meeting. The local `item`
    // keeps its empty owner because add_item stored a copy.
    m.get_item(0)->set_owner("edited in place");
    EXPECT_EQ(m.get_item(0)->get_owner(), "edited in place");
    EXPECT_EQ(item.get_owner(), "");

    // A reference to the meeting's own list; changes made through it are seen by the next
    // get_present_list, and the absent list stays empty.
    attendance_list& present = m.get_present_list();
    present.add("a");
    present.add("");
    present.add("a");
    present.set(1, "b");
    EXPECT_EQ(names_of(m.get_present_list()), (std::vector<std::string>{"a", "b", "a"}));
    EXPECT_EQ(m.get_absent_list().count(), 0);

    // Copying a meeting duplicates its names and items, so edits to the copy leave the original as
    // it was.
    meeting_minutes copy = m;  // copies of the lists and items
    copy.get_present_list().set(0, "copy");
    copy.get_item(0)->set_owner("copy");
    EXPECT_EQ(m.get_present_list().get(0), "a");
    EXPECT_EQ(m.get_item(0)->get_owner(), "edited in place");
}
