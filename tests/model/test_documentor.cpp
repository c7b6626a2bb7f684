// The record base: binding to the document and section, finding the section, and the
// building and reading operations every record writer and reader is made of.

#include "model_test_support.h"

#include "Linkable.h"

#include <gtest/gtest.h>

using namespace kova_test;

namespace {

// A record of no particular kind, to exercise the base.
struct plain_record : linkable {};

// Text expected from read_text_element when an element has children that are not exactly one text
// node. An element with no child at all does not fail this way: it reads as the default.
const char* const single_text_message = "Element does not contain a single text node";

// A record bound to a document loaded from xml, with the given section name.
plain_record bound(xml_document& document, const std::string& xml, const std::string& section)
{
    document.load_from_memory(xml, "documentor.kva");
    plain_record record;
    // The record keeps the address of the caller's document, so the document must outlive it.
    // Loading other xml into the same document later changes what a record bound earlier will
    // find.
    record.set_document(&document);
    record.set_section(section);
    return record;
}

} // namespace

// A new record gives null, an empty name and a none node, so callers can test for an unbound
// record without a failure. Copying then has to carry all three parts of the binding: document,
// section name and cached node.
TEST(documentor_binding, new_record_is_unbound_and_copies_share_the_binding)
{
    plain_record record;
    EXPECT_EQ(record.get_document(), nullptr);
    EXPECT_EQ(record.get_section(), "");
    EXPECT_TRUE(record.get_node().is_none());

    xml_document document;
    const xml_node first = make_project(document, "first");
    const xml_node second = document.document_element().add_child("second");
    record.set_document(&document);
    record.set_section("first");
    record.set_node(first);

    // Copied after document, section and node are set, so that each of the three can be seen to
    // arrive.
    plain_record copy = record;
    EXPECT_EQ(copy.get_document(), &document);
    EXPECT_EQ(copy.get_section(), "first");
    EXPECT_EQ(copy.get_node(), first);
    copy.set_node(second);  // the copy's own reference changes, not the record's
    EXPECT_EQ(record.get_node(), first);
    EXPECT_EQ(copy.get_node(), second);

    // Copy assignment is checked apart from copy construction, here onto a record that was never
    // bound.
    plain_record assigned;
    assigned = record;
    EXPECT_EQ(assigned.get_node(), first);
    EXPECT_EQ(assigned.get_section(), "first");
}

// section_node gives the node stored by set_node if there is one, and otherwise searches the
// children of the document element by exact name. The `n` attributes tell the candidates apart:
// "1" shows that `Requirements` was passed over for its case and that the first of two equal names
// wins.
TEST(documentor_section, cached_node_first_then_the_first_child_named_after_the_section)
{
    xml_document document;
    plain_record record = bound(document,
                                "<project><Requirements n='0'/><requirements n='1'/><requirements n='2'/>"
                                "<other n='3'/></project>",
                                "requirements");
    // Turns a node into its `n` value for comparison. A none node gives "(none)", so a failed
    // look-up cannot be mistaken for an element without a value.
    const auto marker = [](const xml_node& node) {
        return node ? node.attribute_nodes().find_node("n").node_value().value_or("") : "(none)";
    };
    EXPECT_EQ(marker(record.section_node()), "1");

    // Position 3 is `other`, after one `Requirements` and two `requirements`. Its name does not
    // match the section, so the answer "3" can come only from the cached node.
    const xml_node other = document.document_element().child_nodes().get(3);
    record.set_node(other);
    EXPECT_EQ(marker(record.section_node()), "3");

    // The same document is loaded again, so `record` and `other` from above are not used past this
    // point. A section that is absent from an active document gives a none node and has_items
    // false; it is not an error.
    plain_record missing = bound(document, "<project><Requirements/></project>", "requirements");
    EXPECT_TRUE(missing.section_node().is_none());
    EXPECT_FALSE(missing.has_items());
    // The look-up is made anew on every call.
    document.document_element().add_child("requirements");
    EXPECT_TRUE(missing.section_node());
    // Removes the section found a moment ago. A node remembered from that call would differ from
    // the one added next, so the comparison with `fresh` fails if look-ups start to be cached.
    document.document_element().child_nodes().clear();
    const xml_node fresh = document.document_element().add_child("requirements");
    EXPECT_EQ(missing.section_node(), fresh);
}

// A comment or a bare text is enough to make a section non-empty, while a section holding just
// blanks and line breaks counts as empty after loading.
TEST(documentor_section, has_items_counts_nodes_of_every_kind)
{
    const struct {
        const char* section;
        bool has_items;
    } cases[] = {
        {"<s/>", false}, {"<s></s>", false}, {"<s> \r\n </s>", false},
        {"<s><r/></s>", true}, {"<s><!--c--></s>", true}, {"<s>text</s>", true},
    };
    for (const auto& c : cases) {
        xml_document document;
        plain_record record = bound(document, std::string("<project>") + c.section + "</project>", "s");
        EXPECT_EQ(record.has_items(), c.has_items) << c.section;
    }
    xml_document document;
    plain_record record = bound(document, "<project><s>a<b/><!--c--><?p?><![CDATA[d]]></s></project>", "s");
    // The five children are the text "a", the element b, the comment, the processing instruction
    // and the CDATA section.
    EXPECT_EQ(plain_record::child_count(record.section_node()), 5);
    // Item positions count nodes of other kinds too: b is at 1 because the text "a" takes position
    // 0. Code that steps through items must not assume that position n is the nth element.
    EXPECT_EQ(record.item_element(1).node_name(), "b");
    EXPECT_EQ(plain_record::child_at(2, record.section_node()).node_name(), "#comment");
}

// The document is bound but nothing was loaded into it. The section name is set, so the failure
// can be traced to the document alone; reading and building report it with the same text.
TEST(documentor_section, inactive_document_fails_with_no_active_document)
{
    xml_document document;
    plain_record record;
    record.set_document(&document);
    record.set_section("requirements");
    EXPECT_EQ(error_of([&] { (void)record.has_items(); }), "No active document");
    EXPECT_EQ(error_of([&] { (void)record.add_item_element("requirement"); }), "No active document");
}

// Builds a small tree through the base operations and then reads it back by position, which fixes
// both the nesting and the order. Each addition goes after the existing ones, so the order of
// calls is the order in the saved file.
TEST(documentor_building, elements_attributes_and_text_elements_come_after_the_ones_there)
{
    xml_document document;
    make_project(document, "requirements");
    plain_record record;
    record.set_document(&document);
    record.set_section("requirements");

    const xml_node first = record.add_item_element("requirement");
    const xml_node second = record.add_item_element("other");
    record.add_attribute(first, "number", "1");
    // An empty value still creates the attribute; position 1 is checked for it below.
    record.add_attribute(first, "heading", "");
    record.add_text_element(first, "description", "text");
    record.add_text_element(first, "empty", "");
    // add_element takes the name first and the parent second, the reverse of add_text_element and
    // add_attribute, which take the parent first.
    const xml_node code = plain_record::add_element("code", first);
    record.add_attribute(code, "filename", "a.c");

    EXPECT_EQ(plain_record::child_count(record.section_node()), 2);
    EXPECT_EQ(record.item_element(0), first);
    EXPECT_EQ(record.item_element(1), second);
    EXPECT_EQ(first.attribute_nodes().get(0).node_name(), "number");
    EXPECT_EQ(first.attribute_nodes().get(1).node_name(), "heading");
    // Stops the test if the count is wrong, because the lines below read positions 0 to 2.
    ASSERT_EQ(plain_record::child_count(first), 3);
    EXPECT_EQ(plain_record::child_at(0, first).node_name(), "description");
    EXPECT_EQ(plain_record::child_at(1, first).node_name(), "empty");
    EXPECT_EQ(plain_record::child_at(2, first), code);
    // An empty text element holds one empty text node.
    const xml_node empty = plain_record::child_at(1, first);
    // Asserted before position 0 is read. This one empty text node is what makes the element save
    // as an opening and closing pair instead of a self-closed tag.
    ASSERT_EQ(plain_record::child_count(empty), 1);
    EXPECT_EQ(plain_record::child_at(0, empty).node_name(), "#text");

    // Created nodes are in no tree until they are added.
    const xml_node loose = record.create_text_element("loose", "x");
    const xml_node attribute = record.create_attribute("loose", "y");
    EXPECT_EQ(loose.node_value(), std::optional<std::string>("x"));
    EXPECT_EQ(attribute.node_value(), std::optional<std::string>("y"));
    EXPECT_EQ(plain_record::child_count(first), 3);
    EXPECT_EQ(document.save_to_string().find("loose"), std::string::npos);
}

// read_attribute does not tell an absent attribute from an empty one, as both give the caller's
// default. A writer that needs the difference cannot rely on it.
TEST(documentor_reading, attributes_by_exact_name_with_the_default_for_absent_or_empty)
{
    xml_document document;
    document.load_from_memory("<r xmlns:p='urn:p' number='' Heading='H' p:owner='o' name=' ' due='5'/>",
                              "attributes.kva");
    const xml_node root = document.document_element();
    // The default is chosen so that each row can tell the outcomes apart. For "heading" it is "",
    // so a look-up that ignored case would show up as "H".
    const struct {
        const char* name;
        const char* fallback;
        const char* expected;
    } cases[] = {
        {"number", "0", "0"},        // empty reads as the default
        {"missing", "0", "0"},       // absent too
        {"heading", "", ""},         // differs only in case: not found
        {"Heading", "", "H"},
        {"owner", "", "o"},          // prefixed name, found by its local part
        {"name", "", " "},           // a blank is a value
        {"due", "x", "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plain_record::read_attribute(root, c.name, c.fallback), c.expected) << c.name;
}

// Reads the text of the first child element with exactly the given name. An absent, empty or blank
// element gives the default, but one with other content fails instead of yielding part of it.
TEST(documentor_reading, text_elements_by_exact_name_first_match_wins)
{
    xml_document document;
    // `Description` stands before `description`, so a look-up that ignored case would return
    // "case" for both names. The CDATA section is an only child and still fails, since it is not a
    // plain text node; `mixed` has three children.
    document.load_from_memory("<r><Description>case</Description><description>first</description>"
                              "<description>second</description><empty></empty><bare/><blank>  </blank>"
                              "<nested><x/></nested><comment><!--c--></comment><cdata><![CDATA[c]]></cdata>"
                              "<mixed>a<x/>b</mixed></r>",
                              "texts.kva");
    const xml_node root = document.document_element();
    // The default "(default)" is visible text, so a row expecting it cannot pass on an empty
    // string that was read by mistake.
    const struct {
        const char* name;
        const char* expected;  // or the message it fails with
    } cases[] = {
        {"description", "first"},        {"Description", "case"},
        {"DESCRIPTION", "(default)"},    {"missing", "(default)"},
        {"empty", "(default)"},          {"bare", "(default)"},
        {"blank", "(default)"},          {"nested", single_text_message},
        {"comment", single_text_message}, {"cdata", single_text_message},
        {"mixed", single_text_message},
    };
    for (const auto& c : cases) {
        std::string value;
        // The assignment happens inside the call, so after a failure `value` is still empty and
        // the message is what counts.
        const std::string error = error_of([&] { value = plain_record::read_text_element(root, c.name, "(default)"); });
        // error_of returns "(no error)" when nothing was thrown. In that case the value is
        // compared, otherwise the message, which lets one column of the table hold both kinds of
        // result.
        EXPECT_EQ(error == "(no error)" ? value : error, c.expected) << c.name;
    }
}
