// Trace links, labels, record identity, and the removal and append operations of
// every list of the model.

#include "model_test_support.h"

#include "Meeting_minutes.h"
#include "Requirement.h"
#include "System_tracking.h"
#include "Test_case.h"
#include "Vectors.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <list>
#include <string>
#include <vector>

using namespace kova_test;

namespace {

// The smallest record that can be linked to: a label and nothing else. It lets the link tests name
// their targets without building a full record.
struct labelled : linkable {
    explicit labelled(const std::string& label) { set_label(label); }
};

// Follows each link to its target and asks for the label there, so the result shows the targets'
// present labels, in list order. All targets must still be alive when it is called.
std::vector<std::string> link_labels(const linkable& record)
{
    std::vector<std::string> labels;
    for (int i = 0; i < record.link_count(); ++i)
        labels.push_back(record.get_link(i)->get_label());
    return labels;
}

// The heading serves two purposes below: find_requirement looks the record up by it, and get_label
// returns it for links that point to the record.
implemented_requirement requirement_named(const std::string& heading)
{
    implemented_requirement r;
    r.set_heading(heading);
    return r;
}

} // namespace

// ---- erase_at ------------------------------------------------------------------------

struct erase_case {
    std::vector<int> list;
    int index;
    std::vector<int> expected;
};

// Covers lists of no, one and three entries with the first, middle and last position, one past the
// end, and negative positions. For example, removing position 1 from {1, 2, 3} leaves {1, 3},
// while position 3 leaves all three. INT_MAX and INT_MIN make sure that the range check holds
// without arithmetic that could overflow.
const erase_case erase_cases[] = {
    {{}, 0, {}},          {{}, -1, {}},           {{}, 1, {}},
    {{1}, 0, {}},         {{1}, 1, {1}},          {{1}, -1, {1}},
    {{1, 2, 3}, 0, {2, 3}}, {{1, 2, 3}, 1, {1, 3}}, {{1, 2, 3}, 2, {1, 2}},
    {{1, 2, 3}, 3, {1, 2, 3}}, {{1, 2, 3}, -1, {1, 2, 3}},
    {{1, 2, 3}, INT_MAX, {1, 2, 3}}, {{1, 2, 3}, INT_MIN, {1, 2, 3}},
};

TEST(erase_at, removes_only_an_index_inside_the_list)
{
    for (const auto& c : erase_cases) {
        // erase_at changes its argument in place, so each run works on a copy and the table stays
        // intact.
        std::vector<int> v = c.list;
        erase_at(v, c.index);
        EXPECT_EQ(v, c.expected) << "vector of " << c.list.size() << ", index " << c.index;
        // The same case on std::list, which has no random access, so its entry must be reached by
        // stepping. The result goes back into a vector to be compared with the same expectation.
        std::list<int> l(c.list.begin(), c.list.end());
        erase_at(l, c.index);
        EXPECT_EQ(std::vector<int>(l.begin(), l.end()), c.expected) << "list of " << c.list.size() << ", index "
                                                                     << c.index;
    }
}

// Links hold the addresses of records, so removing one record must not move the others. The
// addresses are noted before and after the removal and compared.
TEST(erase_at, records_that_remain_keep_their_identity)
{
    std::list<implemented_requirement> list;
    for (const char* h : {"A", "B", "C", "D"})
        append_copy(list, requirement_named(h));
    std::vector<implemented_requirement*> before;
    for (auto& r : list)
        before.push_back(&r);
    // Removes "B". Its old address before[1] is dangling from here on and is left out of the
    // expected list.
    erase_at(list, 1);
    std::vector<implemented_requirement*> after;
    for (auto& r : list)
        after.push_back(&r);
    EXPECT_EQ(after, (std::vector<implemented_requirement*>{before[0], before[2], before[3]}));
    EXPECT_EQ(after[1]->get_heading(), "C");
}

// One condition object is added twice and changed in between and afterwards. If the list kept a
// reference to it, both steps would read "changed afterwards".
TEST(append_copy, stores_a_copy_at_the_end)
{
    test_case t;
    condition c;
    c.set_brief("first");
    t.add_step(c);
    c.set_brief("second");
    t.add_step(c);
    c.set_brief("changed afterwards");
    // Asserted because the lines below dereference steps 0 and 1.
    ASSERT_EQ(t.step_count(), 2);
    EXPECT_EQ(t.get_step(0)->get_brief(), "first");
    EXPECT_EQ(t.get_step(1)->get_brief(), "second");
    EXPECT_NE(t.get_step(1), &c);
}

// ---- removal by position in every list of the model ----------------------------------

namespace {

// The lists of the model that remove by position, each filled with entries whose
// display text is "0", "1", "2", ...
struct list_holder {
    test_case tests;
    meeting_minutes meeting;
    labelled source{"source"};
    // A std::list, because the source record stores the addresses of these entries. Appending to
    // it leaves the existing entries in place, whereas a growing vector could move them and break
    // the links.
    std::list<labelled> targets;
};

// Wraps the operations of one list behind a common form, so that a single loop can test lists with
// different types and method names. The functions take the holder as an argument and keep no
// state, so each case can start from a fresh one.
struct list_kind {
    const char* name;
    std::function<void(list_holder&, const std::string&)> add;
    std::function<void(list_holder&, int)> remove;
    std::function<std::vector<std::string>(list_holder&)> contents;
};

condition condition_named(const std::string& brief)
{
    condition c;
    c.set_brief(brief);
    return c;
}

// Collects get(0) to get(count - 1) as text. The caller passes both the count and the accessor,
// because the lists name these differently.
template <class Get>
std::vector<std::string> briefs(int count, Get get)
{
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i)
        texts.push_back(get(i));
    return texts;
}

// One row for each list that removes by position. The three lists of conditions share an entry
// type, and so do the two name lists, so a method wired to the wrong list shows up here as wrong
// contents. A new list of this kind needs a row of its own to be covered.
const list_kind list_kinds[] = {
    {"pre-conditions", [](list_holder& h, const std::string& s) { h.tests.add_precondition(condition_named(s)); },
     [](list_holder& h, int i) { h.tests.remove_precondition(i); },
     [](list_holder& h) {
         return briefs(h.tests.precondition_count(), [&](int i) { return h.tests.get_precondition(i)->get_brief(); });
     }},
    {"post-conditions", [](list_holder& h, const std::string& s) { h.tests.add_postcondition(condition_named(s)); },
     [](list_holder& h, int i) { h.tests.remove_postcondition(i); },
     [](list_holder& h) {
         return briefs(h.tests.postcondition_count(),
                       [&](int i) { return h.tests.get_postcondition(i)->get_brief(); });
     }},
    {"steps", [](list_holder& h, const std::string& s) { h.tests.add_step(condition_named(s)); },
     [](list_holder& h, int i) { h.tests.remove_step(i); },
     [](list_holder& h) {
         return briefs(h.tests.step_count(), [&](int i) { return h.tests.get_step(i)->get_brief(); });
     }},
    {"meeting items",
     [](list_holder& h, const std::string& s) {
         meeting_item item;
         item.set_description(s);
         h.meeting.add_item(item);
     },
     [](list_holder& h, int i) { h.meeting.remove_item(i); },
     [](list_holder& h) {
         return briefs(h.meeting.item_count(), [&](int i) { return h.meeting.get_item(i)->get_description(); });
     }},
    {"present names", [](list_holder& h, const std::string& s) { h.meeting.get_present_list().add(s); },
     [](list_holder& h, int i) { h.meeting.get_present_list().remove(i); },
     [](list_holder& h) {
         return briefs(h.meeting.get_present_list().count(), [&](int i) { return h.meeting.get_present_list().get(i); });
     }},
    {"absent names", [](list_holder& h, const std::string& s) { h.meeting.get_absent_list().add(s); },
     [](list_holder& h, int i) { h.meeting.get_absent_list().remove(i); },
     [](list_holder& h) {
         return briefs(h.meeting.get_absent_list().count(), [&](int i) { return h.meeting.get_absent_list().get(i); });
     }},
    {"links",
     [](list_holder& h, const std::string& s) {
         // The target must be in its final place before its address is taken, so it is stored
         // first and linked second.
         h.targets.emplace_back(s);
         h.source.add_link(&h.targets.back());
     },
     [](list_holder& h, int i) { h.source.remove_link(i); }, [](list_holder& h) { return link_labels(h.source); }},
};

} // namespace

// Runs every case against every kind of list. Entries are named after their starting position, so
// the expected texts tell which ones survived: three entries with position 1 removed leave "0" and
// "2". Positions outside the list change nothing.
TEST(record_lists, removal_by_position)
{
    const struct {
        int size;
        int index;
        std::vector<std::string> expected;
    } cases[] = {
        {0, 0, {}},           {0, -1, {}},
        {1, 0, {}},           {1, 1, {"0"}},           {1, -1, {"0"}},
        {3, -1, {"0", "1", "2"}}, {3, 3, {"0", "1", "2"}}, {3, INT_MAX, {"0", "1", "2"}},
        {3, 0, {"1", "2"}},   {3, 1, {"0", "2"}},      {3, 2, {"0", "1"}},
    };
    for (const auto& kind : list_kinds) {
        for (const auto& c : cases) {
            // A new holder for each case, so entries left by the previous one cannot affect the
            // contents.
            list_holder h;
            for (int i = 0; i < c.size; ++i)
                kind.add(h, std::to_string(i));
            kind.remove(h, c.index);
            EXPECT_EQ(kind.contents(h), c.expected) << kind.name << ": " << c.size << " entries, index " << c.index;
        }
    }
}

// ---- links ---------------------------------------------------------------------------

TEST(links, self_links_and_repeats_are_kept)
{
    // A record may link to itself, and the same target may appear more than once; add_link does
    // not filter either. Removal therefore goes by position and not by target.
    labelled record("self");
    labelled other("other");
    EXPECT_EQ(record.link_count(), 0);
    record.add_link(&other);
    record.add_link(&record);
    record.add_link(&other);
    record.add_link(&record);
    EXPECT_EQ(link_labels(record), (std::vector<std::string>{"other", "self", "other", "self"}));
    record.remove_link(0);  // only the first of the two equal links
    EXPECT_EQ(link_labels(record), (std::vector<std::string>{"self", "other", "self"}));
    // One position below the range and one just past its end; both are ignored, so the count stays
    // at 3.
    record.remove_link(-1);
    record.remove_link(record.link_count());
    EXPECT_EQ(record.link_count(), 3);
    EXPECT_EQ(record.get_link(0), &record);
    EXPECT_EQ(record.get_link(1), &other);
}

// A link stores the address of a record, which must stay valid while requirements are added and
// removed around it. This is the rule that any change to how the project stores its requirements
// has to keep.
TEST(links, link_keeps_designating_its_record_while_the_list_changes)
{
    system_tracking project;
    for (const char* h : {"A", "B", "C"})
        project.add_requirement(requirement_named(h));
    test_case t;
    t.set_title("T");
    // The link must point to the requirement inside the project, so it is taken from
    // find_requirement and not from the temporary that was added.
    t.add_link(project.find_requirement("B"));
    project.add_test_case(t);
    // add_test_case stores a copy, so the checks have to look at the stored test case and not at
    // `t`. The copy carries the link along.
    test_case* stored = project.find_test_case("T");
    implemented_requirement* b = project.find_requirement("B");

    // A stands before B, so storage that closes the gap by shifting entries would leave the link
    // on the wrong record.
    project.remove_requirement("A");
    ASSERT_EQ(stored->link_count(), 1);
    EXPECT_EQ(stored->get_link(0), b);
    // A thousand additions would force contiguous storage to grow and move its entries several
    // times.
    for (int i = 0; i < 1000; ++i)
        project.add_requirement(requirement_named("R" + std::to_string(i)));
    project.remove_requirement("C");
    project.remove_requirement("R500");
    ASSERT_EQ(stored->link_count(), 1);
    EXPECT_EQ(stored->get_link(0), project.find_requirement("B"));
    EXPECT_EQ(stored->get_link(0)->get_label(), "B");
    // B has become the first entry now that A is gone, yet the link still reaches it.
    EXPECT_EQ(project.requirement_list.front().get_heading(), "B");
}

// Copying duplicates the list of links but not their targets, and links that others hold to the
// original are not redirected to the copy.
TEST(links, copy_designates_the_same_targets_but_is_a_record_of_its_own)
{
    labelled x("x");
    labelled y("y");
    implemented_requirement original = requirement_named("original");
    original.add_link(&x);
    original.add_link(&y);
    labelled pointing("pointing");
    pointing.add_link(&original);

    implemented_requirement copy = original;
    ASSERT_EQ(copy.link_count(), 2);
    EXPECT_EQ(copy.get_link(0), &x);
    EXPECT_EQ(copy.get_link(1), &y);
    EXPECT_EQ(copy.get_label(), "original");
    EXPECT_EQ(pointing.get_link(0), &original);
    EXPECT_NE(pointing.get_link(0), &copy);

    copy.remove_link(0);  // the lists are separate
    EXPECT_EQ(original.link_count(), 2);
    // A link added to the original does not reach the copy, which keeps one link: two were copied
    // and one was removed.
    original.add_link(&original);
    EXPECT_EQ(copy.link_count(), 1);
}

// Assigning to a stored record overwrites its contents in place, so the address stays the same and
// links to it remain valid. An edit can thus be undone by assigning a saved copy, without touching
// the records that link here.
TEST(links, assignment_replaces_the_members_but_keeps_the_identity)
{
    system_tracking project;
    project.add_requirement(requirement_named("B"));
    implemented_requirement* b = project.find_requirement("B");
    test_case t;
    t.set_title("T");
    t.add_link(b);
    project.add_test_case(t);
    test_case* stored = project.find_test_case("T");

    // An editor's snapshot, then a link added, then the snapshot put back.
    const implemented_requirement snapshot = *b;
    labelled x("x");
    b->add_link(&x);
    b->set_heading("changed");
    *b = snapshot;
    // The snapshot was taken before the link to x was added. A count of 0 shows that assignment
    // replaces the links instead of merging them.
    EXPECT_EQ(b->link_count(), 0);
    EXPECT_EQ(b->get_heading(), "B");
    EXPECT_EQ(stored->get_link(0), b);

    // Assigning another record's members: the links to b now show the new label.
    implemented_requirement other = requirement_named("other");
    other.add_link(&x);
    *b = other;
    EXPECT_EQ(stored->get_link(0), b);
    EXPECT_EQ(stored->get_link(0)->get_label(), "other");
    // The links of `other` came along with its heading.
    EXPECT_EQ(link_labels(*b), std::vector<std::string>{"x"});
}
