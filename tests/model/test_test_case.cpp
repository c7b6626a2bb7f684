// Test case and condition records: the elements `testcase` and `condition`, written
// under the `testcases` section and read back, and the reading rules.

#include "model_test_support.h"

#include "Test_case.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kova_test;

namespace {

// The four values of a condition as plain data. The defaulted comparison covers them all, so whole
// lists can be checked with one EXPECT_EQ.
struct condition_fields {
    std::string brief, description, comment;
    bool passed;
    bool operator==(const condition_fields&) const = default;
};

// GoogleTest finds this operator through the argument's namespace when it prints a mismatch;
// without it a failed comparison would show raw bytes.
std::ostream& operator<<(std::ostream& out, const condition_fields& c)
{
    return out << "{'" << c.brief << "', '" << c.description << "', '" << c.comment << "', " << c.passed << "}";
}

condition make_condition(const condition_fields& f)
{
    condition c;
    c.set_brief(f.brief);
    c.set_description(f.description);
    c.set_comment(f.comment);
    c.set_passed(f.passed);
    return c;
}

// The braces fill the struct by position, so the getters must stay in the order of its fields:
// brief, description, comment, passed.
condition_fields fields_of(const condition& c)
{
    return {c.get_brief(), c.get_description(), c.get_comment(), c.get_passed()};
}

// The three lists follow the title in the order pre, post, steps. The brace initialisers in the
// tests rely on that order, and a swap would still compile.
struct test_case_fields {
    std::string title;
    std::vector<condition_fields> pre, post, steps;
};

// Conditions are added in list order and later compared by position, so their order is part of
// what the tests check.
test_case make_test_case(const test_case_fields& f)
{
    test_case t;
    t.set_title(f.title);
    for (const auto& c : f.pre)
        t.add_precondition(make_condition(c));
    for (const auto& c : f.post)
        t.add_postcondition(make_condition(c));
    for (const auto& c : f.steps)
        t.add_step(make_condition(c));
    return t;
}

void expect_fields(test_case& t, const test_case_fields& f, const std::string& what)
{
    EXPECT_EQ(t.get_title(), f.title) << what;
    // The label is expected to equal the title, also when the title is empty.
    EXPECT_EQ(t.get_label(), f.title) << what;
    std::vector<condition_fields> pre, post, steps;
    // The lists are rebuilt through count and index and then compared whole, so a missing, extra
    // or misplaced condition fails just as a wrong text does.
    for (int i = 0; i < t.precondition_count(); ++i)
        pre.push_back(fields_of(*t.get_precondition(i)));
    for (int i = 0; i < t.postcondition_count(); ++i)
        post.push_back(fields_of(*t.get_postcondition(i)));
    for (int i = 0; i < t.step_count(); ++i)
        steps.push_back(fields_of(*t.get_step(i)));
    EXPECT_EQ(pre, f.pre) << what << ": pre-conditions";
    EXPECT_EQ(post, f.post) << what << ": post-conditions";
    EXPECT_EQ(steps, f.steps) << what << ": steps";
}

// Covers both kinds of line break, markup characters, outer blanks, non-ASCII text, a condition
// with nothing in it and empty lists. The two equal steps must come back as two.
const test_case_fields round_trip_cases[] = {
    {"Login works",
     {{"user exists", "in the table\r\nwith a password", "checked by hand", true}, {"", "", "", false}},
     {{"session open", "", "Größe ✓", true}},
     {{"open the form", "line 1\nline 2", "", false},
      {"type the password", "<secret & \"quoted\">", "  blanks  ", true},
      {"press Ok", "", "", true}}},
    {"", {}, {}, {}},
    {"Only steps", {}, {}, {{"one", "", "", false}, {"one", "", "", false}}},
    {"Whitespace only", {{" ", " \r\n ", "\t", false}}, {}, {}},
};

} // namespace

TEST(test_case_xml, written_and_read_back_equal)
{
    xml_document document;
    make_project(document, "testcases");
    for (const auto& c : round_trip_cases) {
        test_case t = make_test_case(c);
        // Each record goes behind the earlier ones of the same section, so its position there
        // equals its index in the table. The reading loop below counts on that.
        write_record(document, "testcases", t);
    }
    xml_document loaded;
    save_and_load(document, loaded);
    int index = 0;
    // Taken by value, so that the whitespace case can be changed to its expected result without
    // touching the shared table.
    for (auto c : round_trip_cases) {
        test_case t = read_record<test_case>(loaded, "testcases", index++);
        if (c.title == "Whitespace only")  // whitespace-only texts come back empty
            c.pre[0] = {"", "", "", false};
        expect_fields(t, c, c.title);
    }
}

TEST(test_case_xml, written_form)
{
    xml_document document;
    make_project(document, "testcases");
    test_case empty;
    write_record(document, "testcases", empty);
    test_case full = make_test_case({"T", {{"b", "", "c", true}}, {}, {{"s", "d", "", false}}});
    write_record(document, "testcases", full);

    // The three list elements are written even when empty, in a fixed order, and passed is "1" or
    // "0". An empty list has no child and gives <steps/>, while an empty text is an empty text
    // node and gives <comment></comment>.
    EXPECT_EQ(excerpt(document.save_to_string(), "  <testcases>", "</testcases>"),
              "  <testcases>\r\n"
              "    <testcase title=\"\">\r\n"
              "      <preconditions/>\r\n"
              "      <postconditions/>\r\n"
              "      <steps/>\r\n"
              "    </testcase>\r\n"
              "    <testcase title=\"T\">\r\n"
              "      <preconditions>\r\n"
              "        <condition passed=\"1\">\r\n"
              "          <brief>b</brief>\r\n"
              "          <description></description>\r\n"
              "          <comment>c</comment>\r\n"
              "        </condition>\r\n"
              "      </preconditions>\r\n"
              "      <postconditions/>\r\n"
              "      <steps>\r\n"
              "        <condition passed=\"0\">\r\n"
              "          <brief>s</brief>\r\n"
              "          <description>d</description>\r\n"
              "          <comment></comment>\r\n"
              "        </condition>\r\n"
              "      </steps>\r\n"
              "    </testcase>\r\n"
              "  </testcases>");
}

TEST(test_case_xml, conditions_are_bound_to_their_list_element)
{
    xml_document document;
    make_project(document, "testcases");
    test_case t = make_test_case({"T", {{"p", "", "", false}}, {{"q", "", "", false}}, {{"s", "", "", true}}});
    write_record(document, "testcases", t);
    // The path runs from the root to its testcases section and on to the first record in it.
    const xml_node element = document.document_element().child_nodes().get(0).child_nodes().get(0);
    EXPECT_EQ(t.get_precondition(0)->get_document(), &document);
    // The node a condition holds is the list element around it, not its own condition element:
    // child 0 of the record is preconditions, child 1 postconditions, child 2 steps.
    EXPECT_EQ(t.get_precondition(0)->get_node(), element.child_nodes().get(0));
    EXPECT_EQ(t.get_postcondition(0)->get_node(), element.child_nodes().get(1));
    EXPECT_EQ(t.get_step(0)->get_node(), element.child_nodes().get(2));

    xml_document loaded;
    loaded.load_from_file(fixture("rec_testcase_reading.kva"));
    test_case read = read_record<test_case>(loaded, "testcases", 0);
    const xml_node record = loaded.document_element().child_nodes().get(0).child_nodes().get(0);
    // Fatal, because steps 0 and 1 are dereferenced below. This record spreads its steps over two
    // list elements, and each step stays bound to the one it was read from.
    ASSERT_EQ(read.step_count(), 2);
    EXPECT_EQ(read.get_step(0)->get_document(), &loaded);
    EXPECT_EQ(read.get_step(0)->get_node(), record.child_nodes().get(0));  // the first steps element
    EXPECT_EQ(read.get_step(1)->get_node(), record.child_nodes().get(4));  // the second one
    EXPECT_EQ(read.get_precondition(0)->get_node(), record.child_nodes().get(2));
}

TEST(test_case_xml, reading_rules)
{
    xml_document document;
    document.load_from_file(fixture("rec_testcase_reading.kva"));
    // The first record is the one the binding test reads: its steps stand in children 0 and 4,
    // around the preconditions in child 2, and come out as one list in document order. Parts that
    // are missing read as empty or not passed.
    const test_case_fields cases[] = {
        {"Out of order",
         {{"p1", "", "", false}, {"p2, another element name", "pd2", "", true}, {"", "", "", false}},
         {},
         {{"s1", "sd1", "sc1", true}, {"", "no brief", "", false}}},
        {"Another element name", {}, {{"q1", "", "", true}}, {}},
        {"", {}, {}, {}},
        {"", {}, {}, {}},
    };
    int index = 0;
    for (const auto& c : cases) {
        test_case t = read_record<test_case>(document, "testcases", index);
        expect_fields(t, c, "test case " + std::to_string(index));
        ++index;
    }
}

TEST(test_case_xml, passed_is_an_integer_equal_to_1)
{
    xml_document document;
    document.load_from_file(fixture("rec_condition_passed.kva"));
    test_case t = read_record<test_case>(document, "testcases", 0);
    // The value is compared as a number, so "01" passes as 1, while 2 and -1 are integers but not
    // 1. A missing or empty value gives false and no error.
    const struct {
        const char* brief;
        bool passed;
    } cases[] = {{"1", true},  {"01", true},      {"2", false},     {"-1", false},
                 {"0", false}, {"missing", false}, {"empty", false}, {"case", false}};
    // Stops the test before the loop could ask for a condition beyond the end of the list.
    ASSERT_EQ(t.precondition_count(), static_cast<int>(std::size(cases)));
    int i = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(t.get_precondition(i)->get_brief(), c.brief);
        EXPECT_EQ(t.get_precondition(i)->get_passed(), c.passed) << c.brief;
        ++i;
    }

    // Record 0 is the one read above, so the text rubbish[k] belongs to record k + 1: "yes" is in
    // record 1, "1.0" in record 3.
    const char* const rubbish[] = {"yes", "true", "1.0"};
    for (int k = 0; k < 3; ++k) {
        test_case bad;
        // The set-up stays outside error_of, so only read_xml itself can supply the expected
        // message.
        bad.set_document(&document);
        bad.set_section("testcases");
        EXPECT_EQ(error_of([&] { bad.read_xml(k + 1); }), std::string("'") + rubbish[k] + "' is not a valid integer value");
    }
}

TEST(test_case_record, label_follows_title_and_conditions_are_edited_in_place)
{
    test_case t;
    EXPECT_EQ(t.get_label(), "");
    EXPECT_EQ(t.precondition_count() + t.postcondition_count() + t.step_count(), 0);
    t.set_title("Title");
    EXPECT_EQ(t.get_label(), "Title");
    t.set_title("");
    EXPECT_EQ(t.get_label(), "");

    condition c;
    // A new condition starts as not passed and with an empty label.
    EXPECT_FALSE(c.get_passed());
    EXPECT_EQ(c.get_label(), "");
    c.mark_passed();
    EXPECT_TRUE(c.get_passed());
    c.mark_failed();
    EXPECT_FALSE(c.get_passed());
    // The list stores a copy. The edits made through the returned pointer change that copy, and c
    // keeps its empty brief, as checked further down.
    t.add_postcondition(c);
    t.get_postcondition(0)->set_brief("edited");
    t.get_postcondition(0)->mark_passed();
    EXPECT_EQ(t.get_postcondition(0)->get_brief(), "edited");
    EXPECT_TRUE(t.get_postcondition(0)->get_passed());
    EXPECT_EQ(c.get_brief(), "");

    test_case copy = t;  // a copy holds copies of the conditions
    copy.get_postcondition(0)->set_brief("in the copy");
    EXPECT_EQ(t.get_postcondition(0)->get_brief(), "edited");
}
