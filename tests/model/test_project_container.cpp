// The project container: adding copies, look-up and removal by display text, the
// links that a removal takes along, binding the document, the registry.

#include "System_tracking.h"
#include "conversions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Steps from begin to the index, so the cost grows with the index, and there is no bounds check:
// the index must be below the size of the list. What comes back is a reference to the element
// inside the list, which is why a test can link, relabel or redate a stored record through it.
template <class List>
auto& at(List& list, int index)
{
    return *std::next(list.begin(), index);
}

// The position of record in list, found by identity; -1 when it is not there.
template <class List>
int position_of(const List& list, const void* record)
{
    int i = 0;
    for (const auto& r : list) {
        // Compares addresses, not contents, so two records with the same text still have different
        // positions and a copy gives -1. Both sides become void pointers here; a record passed in
        // as a linkable pointer matches only because its linkable part starts at the address of
        // the whole record.
        if (&r == record)
            return i;
        ++i;
    }
    return -1;
}

// Dates are month/day/year in these tests.
class project_container : public testing::Test {
protected:
    void SetUp() override
    {
        // The format is set through free functions and belongs to no project, so it would outlast
        // the test. It is saved here and put back in TearDown, which keeps one test's format out
        // of the next.
        saved_format_ = short_date_format();
        set_short_date_format("%m/%d/%Y");
    }
    void TearDown() override { set_short_date_format(saved_format_); }

private:
    std::string saved_format_;
};

// The requirement and test case lists behave alike; a record's display text is its
// heading or its title. Records are told apart by their number (requirements) or by
// their single condition's brief (test cases).
struct text_kind {
    // Also becomes the last part of the generated test names, so it may hold only letters, digits
    // and underscores.
    const char* name;
    std::function<void(system_tracking&, const std::string& text, int tag)> add;
    // Returns the common base pointer so that both kinds fit one signature. Null stands for no
    // match; the position function below turns any other result back into a place in the list.
    std::function<linkable*(system_tracking&, const std::string&)> find;
    std::function<void(system_tracking&, const std::string&)> remove;
    std::function<std::vector<std::string>(system_tracking&)> texts;
    std::function<std::vector<int>(system_tracking&)> tags;
    std::function<int(system_tracking&, const linkable*)> position;
};

// Test names and failure messages show the kind by its name.
void PrintTo(const text_kind& kind, std::ostream* out) { *out << kind.name; }

const text_kind requirements{
    "requirements",
    [](system_tracking& p, const std::string& text, int tag) {
        implemented_requirement r;
        r.set_heading(text);
        r.set_number(tag);
        p.add_requirement(r);
    },
    [](system_tracking& p, const std::string& text) -> linkable* { return p.find_requirement(text); },
    [](system_tracking& p, const std::string& text) { p.remove_requirement(text); },
    [](system_tracking& p) {
        std::vector<std::string> out;
        for (const auto& r : p.requirement_list)
            out.push_back(r.get_heading());
        return out;
    },
    [](system_tracking& p) {
        std::vector<int> out;
        for (const auto& r : p.requirement_list)
            out.push_back(r.get_number());
        return out;
    },
    [](system_tracking& p, const linkable* record) { return position_of(p.requirement_list, record); },
};

// The tag is turned into text and kept as the brief of the one step. The reader below gets it back
// with std::stoi, which throws on text that does not start with a number, so it suits only test
// cases that were made by this add function.
const text_kind test_cases{
    "test_cases",
    [](system_tracking& p, const std::string& text, int tag) {
        test_case t;
        t.set_title(text);
        condition c;
        c.set_brief(std::to_string(tag));
        t.add_step(c);
        p.add_test_case(t);
    },
    [](system_tracking& p, const std::string& text) -> linkable* { return p.find_test_case(text); },
    [](system_tracking& p, const std::string& text) { p.remove_test_case(text); },
    [](system_tracking& p) {
        std::vector<std::string> out;
        for (const auto& t : p.test_case_list)
            out.push_back(t.get_title());
        return out;
    },
    [](system_tracking& p) {
        std::vector<int> out;
        for (auto& t : p.test_case_list)
            out.push_back(std::stoi(t.get_step(0)->get_brief()));
        return out;
    },
    [](system_tracking& p, const linkable* record) { return position_of(p.test_case_list, record); },
};

// Each test body below runs once for each kind and reaches the lists only through the functions of
// GetParam(), so nothing in a body may depend on the record type. The project is a member of the
// fixture, and googletest builds a new fixture for each test, so each one starts empty.
class by_display_text : public project_container, public testing::WithParamInterface<text_kind> {
protected:
    // Records tagged 0, 1, 2, ... in the order of texts.
    void fill(const std::vector<std::string>& texts)
    {
        for (std::size_t i = 0; i < texts.size(); ++i)
            GetParam().add(project, texts[i], static_cast<int>(i));
    }
    system_tracking project;
};

TEST_P(by_display_text, look_up_is_exact_and_the_first_match_wins)
{
    const text_kind& kind = GetParam();
    // The positions are 0 to 6. The second "Save" stands at 4 and the second empty text at 6, and
    // no row below expects either of them, because the search has to stop at 0 and 3. Positions 1
    // and 2 differ from "Save" only in case and by a trailing blank.
    fill({"Save", "save", "Save ", "", "Save", "Load", ""});
    struct {
        const char* text;
        int position;
    } const cases[] = {
        {"Save", 0}, {"save", 1}, {"Save ", 2}, {"", 3}, {"Load", 5},
        {"SAVE", -1}, {" Save", -1}, {"Sav", -1}, {"Save  ", -1}, {"Loa", -1}, {"Load\n", -1},
    };
    for (const auto& c : cases) {
        // The quotes make the empty text and leading or trailing blanks visible in a failure
        // message.
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        linkable* found = kind.find(project, c.text);
        // Both sides are positions, so a failure tells which record was found instead of showing
        // two addresses.
        EXPECT_EQ(found ? kind.position(project, found) : -1, c.position);
    }
}

TEST_P(by_display_text, empty_text_without_an_empty_record_finds_nothing)
{
    // A single blank is the text closest to an empty one; a look-up that trimmed its texts would
    // wrongly find it.
    fill({"A", " "});
    EXPECT_EQ(GetParam().find(project, ""), nullptr);
}

TEST_P(by_display_text, look_up_and_removal_on_an_empty_list)
{
    const text_kind& kind = GetParam();
    EXPECT_EQ(kind.find(project, ""), nullptr);
    EXPECT_EQ(kind.find(project, "A"), nullptr);
    // Removing from an empty list must neither throw nor leave anything behind.
    kind.remove(project, "A");
    kind.remove(project, "");
    EXPECT_TRUE(kind.texts(project).empty());
}

TEST_P(by_display_text, removal_takes_only_the_first_match)
{
    const text_kind& kind = GetParam();
    fill({"A", "B", "A", "C"});
    // Tags 0 and 2 share the text "A". This removal takes tag 0 and leaves 1, 2, 3; the next one
    // takes tag 2 and leaves 1, 3; the third finds no match and changes nothing.
    kind.remove(project, "A");
    EXPECT_EQ(kind.texts(project), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(kind.tags(project), (std::vector<int>{1, 2, 3}));
    // The same text now finds the other one.
    linkable* found = kind.find(project, "A");
    ASSERT_NE(found, nullptr);
    // The second "A" has moved from position 2 to 1, because the record in front of it is gone.
    EXPECT_EQ(kind.position(project, found), 1);

    kind.remove(project, "A");
    EXPECT_EQ(kind.tags(project), (std::vector<int>{1, 3}));
    kind.remove(project, "A");
    EXPECT_EQ(kind.tags(project), (std::vector<int>{1, 3}));
}

TEST_P(by_display_text, removal_without_a_match_changes_nothing)
{
    const text_kind& kind = GetParam();
    fill({"A", "B"});
    // The texts differ from the stored ones in case, by a trailing blank, by being empty, and by
    // going on after a stored text. None of them equals "A" or "B", so both tags have to remain.
    for (const char* text : {"a", "A ", "", "AB"})
        kind.remove(project, text);
    EXPECT_EQ(kind.tags(project), (std::vector<int>{0, 1}));
}

TEST_P(by_display_text, removing_the_last_or_the_only_record)
{
    const text_kind& kind = GetParam();
    fill({"A", "B", "C"});
    kind.remove(project, "C");
    EXPECT_EQ(kind.tags(project), (std::vector<int>{0, 1}));
    // A second project, because the first still holds two records and cannot show a removal that
    // empties the list.
    system_tracking single;
    kind.add(single, "Only", 7);
    kind.remove(single, "Only");
    EXPECT_TRUE(kind.texts(single).empty());
}

// The name function replaces the plain index that googletest would use, so a test is listed as
// project_container/by_display_text.removal_takes_only_the_first_match/requirements.
INSTANTIATE_TEST_SUITE_P(project_container, by_display_text, testing::Values(requirements, test_cases),
                         [](const testing::TestParamInfo<text_kind>& info) { return std::string(info.param.name); });

// ---- Meetings: the short-date text of the current date ---------------------------

meeting_minutes meeting_on(TDateTime date, const std::string& present)
{
    // The present name serves as the tag of the meeting: the date is the look-up key and several
    // meetings may share it, so it cannot tell them apart.
    meeting_minutes m;
    m.set_date(date);
    m.get_present_list().add(present);
    return m;
}

// The first present name of the meeting found by text, or "(none)".
std::string found_meeting(system_tracking& project, const std::string& text)
{
    // Reads the first present name without looking at the length of the list, so it is meant for
    // meetings made by meeting_on, which have one name.
    const meeting_minutes* found = project.find_meeting(text);
    return found ? found->get_present_list().get(0) : "(none)";
}

// Gives one name per meeting in list order, so a single comparison shows which meeting went and
// that the others kept their order. Like found_meeting, it expects a present name in each meeting.
std::vector<std::string> present_of(const system_tracking& project)
{
    std::vector<std::string> names;
    for (const auto& m : project.meeting_list)
        names.push_back(m.get_present_list().get(0));
    return names;
}

TEST_F(project_container, meeting_is_found_by_the_short_date_text_of_its_current_date)
{
    system_tracking project;
    const TDateTime first = encode_date({2024, 1, 2});
    const TDateTime second = encode_date({2024, 3, 4});
    // Date 0 is day zero of TDateTime, which the table below expects as 12/30/1899. A meeting
    // without a real date can therefore still be found by a text.
    project.add_meeting(meeting_on(0, "never dated"));
    project.add_meeting(meeting_on(first, "Ann"));
    project.add_meeting(meeting_on(second, "Bob"));
    // Cleo shares the date of Ann and comes later, so no row expects her: the earlier meeting
    // wins.
    project.add_meeting(meeting_on(first, "Cleo"));

    // The rejected texts name a real day but are not what %m/%d/%Y produces: leading zeros are
    // missing, a blank is added, or the year has two digits. The look-up compares texts and does
    // not parse the argument as a date.
    struct {
        const char* text;
        const char* present;
    } const cases[] = {
        {"12/30/1899", "never dated"}, {"01/02/2024", "Ann"}, {"03/04/2024", "Bob"},
        {"1/2/2024", nullptr},        {"01/02/2024 ", nullptr}, {" 01/02/2024", nullptr},
        {"01/02/24", nullptr},         {"", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(found_meeting(project, c.text), c.present ? c.present : "(none)") << c.text;

    // The label is not consulted: a meeting whose label says otherwise is found by its date.
    at(project.meeting_list, 2).set_label("01/02/2024");
    // Index 2 is Bob, whose label now reads like the date of Ann. The check after this one is the
    // stronger: if the label were used in place of the date, 03/04/2024 would find nobody.
    EXPECT_EQ(found_meeting(project, "01/02/2024"), "Ann");
    EXPECT_EQ(found_meeting(project, "03/04/2024"), "Bob");

    // The text is formed at each look-up, in the format of that moment.
    set_short_date_format("%d.%m.%Y");
    EXPECT_EQ(found_meeting(project, "01/02/2024"), "(none)");
    EXPECT_EQ(found_meeting(project, "02.01.2024"), "Ann");
    // The texts below are month first again, so the format has to go back before they are looked
    // up.
    set_short_date_format("%m/%d/%Y");

    // A date changed in place is found under its new text only.
    at(project.meeting_list, 2).set_date(encode_date({2025, 12, 31}));
    // Nothing is registered or refreshed after the change of date; the old text simply no longer
    // equals the text formed from the record.
    EXPECT_EQ(found_meeting(project, "03/04/2024"), "(none)");
    EXPECT_EQ(found_meeting(project, "12/31/2025"), "Bob");
}

TEST_F(project_container, meetings_on_the_same_day_are_removed_earliest_first)
{
    system_tracking project;
    const TDateTime day = encode_date({2024, 6, 1});
    // The May meeting stands at the front with a date of its own, so a removal that just took the
    // first record would be noticed.
    project.add_meeting(meeting_on(encode_date({2024, 5, 1}), "May"));
    project.add_meeting(meeting_on(day, "first"));
    project.add_meeting(meeting_on(day, "second"));
    // This text lacks the leading zeros and the next one has a trailing blank. Neither equals
    // "06/01/2024", so all three meetings stay.
    project.remove_meeting("6/1/2024");
    project.remove_meeting("06/01/2024 ");
    EXPECT_EQ(present_of(project), (std::vector<std::string>{"May", "first", "second"}));
    project.remove_meeting("06/01/2024");
    EXPECT_EQ(present_of(project), (std::vector<std::string>{"May", "second"}));
    EXPECT_EQ(found_meeting(project, "06/01/2024"), "second");
    // Takes the second June meeting. The repeated call then has no match left and must not touch
    // the May meeting.
    project.remove_meeting("06/01/2024");
    project.remove_meeting("06/01/2024");
    EXPECT_EQ(present_of(project), (std::vector<std::string>{"May"}));
    project.remove_meeting("05/01/2024");
    EXPECT_TRUE(project.meeting_list.empty());
}

// ---- Identity, copies and links --------------------------------------------------

TEST_F(project_container, added_records_are_copies_and_look_ups_return_the_stored_one)
{
    system_tracking project;
    implemented_requirement mine;
    mine.set_heading("Mine");
    mine.set_description("as added");
    mine.add_source_code(source_code("a.c"));
    project.add_requirement(mine);
    mine.set_description("changed afterwards");
    // One source file goes in before the add and one after it. If the stored record shared its
    // list with this one, the count checked below would be 2 instead of 1.
    mine.add_source_code(source_code("b.c"));

    implemented_requirement* stored = project.find_requirement("Mine");
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, &mine);
    EXPECT_EQ(stored, &project.requirement_list.front());
    EXPECT_EQ(stored->get_description(), "as added");
    EXPECT_EQ(stored->source_code_count(), 1);
    stored->set_description("edited in the project");
    EXPECT_EQ(mine.get_description(), "changed afterwards");

    // The record keeps its place in memory while the lists grow and shrink.
    implemented_requirement other;
    // Links and the pointer held here are plain addresses of stored records. Two hundred further
    // adds would move the elements of a container that keeps them in one block, and those
    // addresses would dangle; the lists must therefore leave their elements in place.
    for (int i = 0; i < 200; ++i) {
        other.set_heading("Other " + std::to_string(i));
        project.add_requirement(other);
    }
    project.remove_requirement("Other 0");
    EXPECT_EQ(project.find_requirement("Mine"), stored);
    EXPECT_EQ(stored->get_description(), "edited in the project");
}

// Three requirements linked among themselves and to the other kinds; removing one
// leaves the others in order with their own fields and links, less the links to it.
TEST_F(project_container, removal_leaves_the_others_in_order_and_drops_every_link_to_the_removed)
{
    system_tracking project;
    for (const char* heading : {"R0", "R1", "R2"}) {
        implemented_requirement r;
        r.set_heading(heading);
        r.set_description(std::string("about ") + heading);
        project.add_requirement(r);
    }
    project.add_test_case([] {
        test_case t;
        t.set_title("T0");
        return t;
    }());
    project.add_meeting(meeting_on(encode_date({2024, 1, 1}), "Ann"));
    // These are references into the lists. After the removal the ones to the remaining records are
    // still good, but r0 must not be used any more.
    auto& r0 = at(project.requirement_list, 0);
    auto& r1 = at(project.requirement_list, 1);
    auto& r2 = at(project.requirement_list, 2);
    auto& t0 = project.test_case_list.front();
    auto& m0 = project.meeting_list.front();
    // The links cover what a removal has to cope with: repeats (r2 and m0 both link to r0 twice),
    // a link to be kept between two that go, a self link on r2, a source of each kind, and the
    // project details, which stand in none of the three lists.
    r0.add_link(&r1);
    r0.add_link(&r2);
    r1.add_link(&r0);
    r1.add_link(&t0);
    r2.add_link(&r0);
    r2.add_link(&r2);
    r2.add_link(&r0);
    t0.add_link(&r0);
    t0.add_link(&m0);
    m0.add_link(&r0);
    m0.add_link(&t0);
    m0.add_link(&r0);
    project.information.add_link(&r0);

    project.remove_requirement("R0");

    ASSERT_EQ(project.requirement_list.size(), 2u);
    EXPECT_EQ(&project.requirement_list.front(), &r1);
    EXPECT_EQ(&project.requirement_list.back(), &r2);
    EXPECT_EQ(r1.get_description(), "about R1");
    EXPECT_EQ(r2.get_description(), "about R2");
    // Collects the targets as addresses in link order, so one comparison catches a wrong target, a
    // wrong count and a wrong order.
    auto targets = [](const linkable& source) {
        std::vector<const linkable*> out;
        for (int c = 0; c < source.link_count(); ++c)
            out.push_back(source.get_link(c));
        return out;
    };
    EXPECT_EQ(targets(r1), (std::vector<const linkable*>{&t0}));
    // The links of r2 were r0, r2, r0. Both links to r0 go and the self link between them stays.
    EXPECT_EQ(targets(r2), (std::vector<const linkable*>{&r2}));
    EXPECT_EQ(targets(t0), (std::vector<const linkable*>{&m0}));
    EXPECT_EQ(targets(m0), (std::vector<const linkable*>{&t0}));
    EXPECT_EQ(project.information.link_count(), 0);

    // A removed test case and meeting take their links along in the same way.
    project.remove_test_case("T0");
    // The link to the test case was the last one left on r1 and on m0, so both counts fall to 0.
    EXPECT_EQ(r1.link_count(), 0);
    EXPECT_EQ(m0.link_count(), 0);
    project.remove_meeting("01/01/2024");
    // The only other record that linked to the meeting was the test case, which is already gone.
    // This shows that the removal leaves an unrelated self link alone.
    EXPECT_EQ(targets(r2), (std::vector<const linkable*>{&r2}));
    EXPECT_TRUE(project.meeting_list.empty());
}

TEST_F(project_container, a_removal_without_a_match_keeps_every_link)
{
    system_tracking project;
    implemented_requirement r;
    r.set_heading("R");
    project.add_requirement(r);
    // The same object is added twice, which gives two stored records with one heading.
    project.add_requirement(r);
    auto& first = project.requirement_list.front();
    auto& second = project.requirement_list.back();
    first.add_link(&second);
    second.add_link(&first);
    // The text "r" fails on case. The text "R" is a heading, but neither a title nor a date text,
    // so the two calls after this one must find nothing in their own lists.
    project.remove_requirement("r");
    project.remove_test_case("R");
    project.remove_meeting("R");
    EXPECT_EQ(first.link_count(), 1);
    EXPECT_EQ(second.link_count(), 1);
    // Of two records with one text, only the removed one's links go.
    project.remove_requirement("R");
    ASSERT_EQ(project.requirement_list.size(), 1u);
    EXPECT_EQ(&project.requirement_list.front(), &second);
    EXPECT_EQ(second.link_count(), 0);
}

TEST_F(project_container, attach_document_binds_every_record_but_not_the_details)
{
    // Declared before the project, so it is destroyed after the records that hold its address.
    xml_document document;
    system_tracking project;
    project.project_document = &document;
    project.attach_document();
    EXPECT_EQ(project.information.get_document(), nullptr);

    project.add_requirement(implemented_requirement());
    project.add_requirement(implemented_requirement());
    project.add_test_case(test_case());
    project.add_meeting(meeting_minutes());
    // The first call had no records to bind, so it is repeated now that each list holds some.
    project.attach_document();
    for (const auto& r : project.requirement_list)
        EXPECT_EQ(r.get_document(), &document);
    EXPECT_EQ(project.test_case_list.front().get_document(), &document);
    EXPECT_EQ(project.meeting_list.front().get_document(), &document);
    EXPECT_EQ(project.information.get_document(), nullptr);
}

TEST_F(project_container, set_information_takes_a_copy_with_its_binding_and_label)
{
    xml_document document;
    system_tracking project;
    // The old details link to themselves, so the link count of 0 at the end shows that this link
    // does not survive the replacement.
    project.information.add_link(&project.information);
    project_information details;
    details.set_name("Name");
    details.set_problem("Problem");
    details.set_label("Label");
    details.set_section("project_info");
    details.set_document(&document);
    project.set_information(details);
    details.set_name("changed afterwards");
    EXPECT_EQ(project.information.get_name(), "Name");
    EXPECT_EQ(project.information.get_problem(), "Problem");
    EXPECT_EQ(project.information.get_label(), "Label");
    EXPECT_EQ(project.information.get_section(), "project_info");
    EXPECT_EQ(project.information.get_document(), &document);
    EXPECT_EQ(project.information.link_count(), 0);
}

// ---- The registry ----------------------------------------------------------------

TEST_F(project_container, registry_holds_meetings_then_requirements_then_test_cases)
{
    // The kinds are added in the reverse of the registry order, so a registry built in order of
    // adding would not pass.
    system_tracking project;
    for (int i = 0; i < 3; ++i)
        project.add_test_case(test_case());
    for (int i = 0; i < 4; ++i)
        project.add_requirement(implemented_requirement());
    for (int i = 0; i < 2; ++i)
        project.add_meeting(meeting_minutes());
    project.build_registry();

    std::vector<const linkable*> expected;
    for (auto& m : project.meeting_list)
        expected.push_back(&m);
    for (auto& r : project.requirement_list)
        expected.push_back(&r);
    for (auto& t : project.test_case_list)
        expected.push_back(&t);
    // Stops the test on a mismatch, because the positions checked below rest on this order.
    ASSERT_EQ(std::vector<const linkable*>(project.registry.begin(), project.registry.end()), expected);

    // The constant-time answer is the linear walk's.
    auto walk = [&](const linkable* record) {
        auto it = std::find(project.registry.begin(), project.registry.end(), record);
        return it == project.registry.end() ? -1 : static_cast<int>(it - project.registry.begin());
    };
    for (const linkable* record : expected)
        EXPECT_EQ(project.registry_index(record), walk(record));
    // Two meetings take 0 and 1, four requirements 2 to 5, three test cases 6 to 8. The second
    // requirement is therefore 2 + 1 = 3 and the last test case 2 + 4 + 2 = 8.
    EXPECT_EQ(project.registry_index(&at(project.requirement_list, 1)), 3);
    EXPECT_EQ(project.registry_index(&project.test_case_list.back()), 8);
    // A test case that was never added, a null pointer and the project details have no place in
    // the registry; all three give -1.
    const test_case outside;
    EXPECT_EQ(project.registry_index(&outside), -1);
    EXPECT_EQ(project.registry_index(nullptr), -1);
    EXPECT_EQ(project.registry_index(&project.information), -1);

    // Rebuilt after a change, the numbering follows the lists as they are now.
    const linkable* last = &project.test_case_list.back();
    // From here until the rebuild the registry still holds the address of the destroyed meeting.
    // With one meeting fewer, the last test case moves from 8 to 7.
    project.meeting_list.pop_front();
    project.build_registry();
    EXPECT_EQ(project.registry.size(), 8u);
    EXPECT_EQ(project.registry_index(last), 7);
    EXPECT_EQ(project.registry_index(last), walk(last));

    // Changed from outside, the registry itself answers, never a remembered position.
    const linkable* first = project.registry.front();
    // Erasing the front moves the other entries down by one without a rebuild. The last test case
    // goes from 7 to 6, so an index kept from build_registry would be out of date.
    project.registry.erase(project.registry.begin());
    EXPECT_EQ(project.registry_index(first), -1);
    EXPECT_EQ(project.registry_index(last), 6);
    project.registry.clear();
    EXPECT_EQ(project.registry_index(last), -1);
    // The details are left out by build_registry, yet they are found once they stand in the
    // registry.
    project.registry.push_back(&project.information);
    EXPECT_EQ(project.registry_index(&project.information), 0);
}

} // namespace
