// The XML document layer: name matching, node values, activation, loading, node
// lifetime, positional access, text round trips, the saved layout and atomic saving.

#include "model_test_support.h"

#include "Project_information.h"

#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace kova_test;

namespace {

// Compared by exact equality in the tests below, so rewording the message in the XML layer means
// changing it here too. One message covers child elements, mixed content, comments, CDATA
// sections, processing instructions and entity references inside an element.
const char* const single_text_message = "Element does not contain a single text node";

// The returned node is a handle into the caller's document. The fixed name test.kva becomes the
// document's file name, and the refused-load tests rely on it when they check that file_name() has
// not changed.
xml_node load_root(xml_document& document, const std::string& xml)
{
    document.load_from_memory(xml, "test.kva");
    return document.document_element();
}

// The value of attribute `n` of node, the marker the fixtures below give their nodes.
std::string marker(const xml_node& node)
{
    // A lookup that finds nothing gives an empty node, which tests false. Turning it into "(none)"
    // lets the tables state a miss as plain text, apart from "(no n)" for a node without the
    // marker attribute and "" for a marker without a value.
    if (!node)
        return "(none)";
    const xml_node n = node.attribute_nodes().find_node("n");
    return n ? n.node_value().value_or("") : "(no n)";
}

// The value goes in through set_node_value, so even an empty string leaves one text child in the
// element. The layout test needs that child to get <empty></empty> instead of <empty/>. The handle
// returned refers to the attached element, not to a copy.
xml_node add_text_element(xml_document& document, const xml_node& parent, const std::string& name,
                          const std::string& value)
{
    xml_node element = document.create_element(name);
    element.set_node_value(value);
    parent.child_nodes().add(element);
    return element;
}

// The element can be const because a node is a handle: adding changes the tree behind it. If the
// element already has an attribute of this name, the new one takes its place at the end of the
// list instead of standing beside it.
void add_attribute(xml_document& document, const xml_node& element, const std::string& name,
                   const std::string& value)
{
    xml_node attribute = document.create_attribute(name);
    attribute.set_node_value(value);
    element.attribute_nodes().add(attribute);
}

} // namespace

// ---- name matching -------------------------------------------------------------------

struct name_case {
    const char* name;
    const char* expected;  // marker of the node found, or "(none)"
};

// Document order decides the results. The lookup gives the first match, so "section" passes over
// Section (case differs) and stops at p:section, marker 2; the plain section with marker 3 is not
// reached by any row.
TEST(xml_names, child_lookup_is_exact_with_the_prefix_rule)
{
    xml_document document;
    const xml_node root = load_root(document,
                                    "<r xmlns:p='urn:p'>"
                                    "<Section n='1'/><p:section n='2'/><section n='3'/><sections n='4'/>"
                                    "<q:code n='5'/><code n='6'/>"
                                    "</r>");
    const name_case cases[] = {
        {"section", "2"},      // the prefixed element comes first and matches by its local part
        {"p:section", "2"},    // and by its full name
        {"Section", "1"},
        {"SECTION", "(none)"},
        {"sect", "(none)"},
        {"sections", "4"},
        {" section", "(none)"},  // nothing is trimmed
        {"section ", "(none)"},
        {"x:section", "(none)"},
        {"code", "5"},         // also with a prefix that no declaration binds
        {"q:code", "5"},
        {"", "(none)"},
    };
    // marker returns a std::string, so the comparison with the const char* in the table is by
    // characters, not by pointer.
    for (const auto& c : cases)
        EXPECT_EQ(marker(root.child_nodes().find_node(c.name)), c.expected) << "name '" << c.name << "'";
}

// Same rule as for children: p:heading stands before heading, so both spellings give 2. The rows
// "heading " and "eading" rule out trimming and matching by the end of a name.
TEST(xml_names, attribute_lookup_is_exact_with_the_prefix_rule)
{
    xml_document document;
    const xml_node root = load_root(document, "<r xmlns:p='urn:p' Heading='1' p:heading='2' heading='3' head='4'/>");
    const name_case cases[] = {
        {"heading", "2"}, {"p:heading", "2"}, {"Heading", "1"}, {"HEADING", "(none)"},
        {"head", "4"},    {"heading ", "(none)"}, {"eading", "(none)"},
    };
    for (const auto& c : cases) {
        const xml_node found = root.attribute_nodes().find_node(c.name);
        // Both branches of the conditional become std::string, which again makes this a comparison
        // of characters.
        EXPECT_EQ(found ? found.node_value().value_or("") : "(none)", c.expected) << "name '" << c.name << "'";
    }
}

// Nodes that are not elements answer with the fixed DOM names that start with '#'. The text in the
// fixture must not be blank: loading would drop it and every later position would shift by one.
TEST(xml_names, node_names_are_written_names_with_prefix)
{
    xml_document document;
    const xml_node root = load_root(document, "<r xmlns:p='urn:p'><p:code/>text<!--c--><![CDATA[d]]><Code/></r>");
    const std::vector<std::string> expected{"p:code", "#text", "#comment", "#cdata-section", "Code"};
    // An ASSERT, not an EXPECT: with more children than expected names the loop below would index
    // past the end of the vector.
    ASSERT_EQ(root.child_nodes().count(), static_cast<int>(expected.size()));
    for (int i = 0; i < root.child_nodes().count(); ++i)
        EXPECT_EQ(root.child_nodes().get(i).node_name(), expected[static_cast<std::size_t>(i)]) << "child " << i;
}

// ---- node values ---------------------------------------------------------------------

struct value_case {
    const char* content;         // the element's content as written in the file
    std::optional<std::string> value;  // nothing: no value; the message when it fails
    // When set, the read must throw with single_text_message, and the value column is not
    // compared.
    bool fails;
};

// An element has a value when its content is exactly one text node, and no value when it has no
// children; anything else throws. So "a<!--c-->b" fails although its text parts could be joined,
// and a lone CDATA section fails because it is not a text node. Entities and character references
// are resolved first: "a &amp; b" reads as "a & b".
TEST(xml_values, element_value_is_its_single_text_child)
{
    const value_case cases[] = {
        {"text", "text", false},
        {"a &amp; b &lt;c&gt;", "a & b <c>", false},
        {"&#13;&#10;x&#9;", "\r\nx\t", false},
        {" padded ", " padded ", false},
        {"", std::nullopt, false},
        {"<x/>", std::nullopt, true},
        {"a<x/>", std::nullopt, true},
        {"<x>a</x>", std::nullopt, true},
        {"<!--c-->", std::nullopt, true},
        {"a<!--c-->b", std::nullopt, true},
        {"<![CDATA[c]]>", std::nullopt, true},
        {"<?pi x?>", std::nullopt, true},
    };
    for (const auto& c : cases) {
        // A fresh document for each row, so that a failing row cannot affect the next one.
        xml_document document;
        const xml_node v = load_root(document, std::string("<v>") + c.content + "</v>");
        if (c.fails) {
            EXPECT_EQ(error_of([&] { (void)v.node_value(); }), single_text_message) << c.content;
        } else {
            // Assigned inside the lambda, so that an unexpected exception is reported together
            // with the row's content and the remaining rows still run.
            std::optional<std::string> value;
            EXPECT_EQ(error_of([&] { value = v.node_value(); }), "(no error)") << c.content;
            EXPECT_EQ(value, c.value) << c.content;
        }
    }
}

// An empty value and no value read alike. A caller that must tell an empty attribute from a
// missing one has to test the node itself: the lookup of "empty" finds a node whose value is
// nullopt, while a missing name gives no node at all.
TEST(xml_values, empty_attribute_or_text_reads_as_no_value)
{
    xml_document document;
    const xml_node root = load_root(document, "<r empty='' blank=' ' full='x'><e></e><t/></r>");
    EXPECT_EQ(root.attribute_nodes().find_node("empty").node_value(), std::nullopt);
    // One blank is a value in an attribute; the dropping of blank text on load concerns text
    // nodes.
    EXPECT_EQ(root.attribute_nodes().find_node("blank").node_value(), std::optional<std::string>(" "));
    EXPECT_EQ(root.attribute_nodes().find_node("full").node_value(), std::optional<std::string>("x"));
    EXPECT_EQ(root.child_nodes().get(0).node_value(), std::nullopt);
    EXPECT_EQ(root.child_nodes().get(1).node_value(), std::nullopt);

    // Written with an empty value: one empty text node, read as no value.
    xml_node written = add_text_element(document, root, "w", "");
    EXPECT_EQ(written.child_nodes().count(), 1);
    EXPECT_EQ(written.child_nodes().get(0).node_name(), "#text");
    EXPECT_EQ(written.node_value(), std::nullopt);
    xml_node attribute = document.create_attribute("a");
    attribute.set_node_value("");
    EXPECT_EQ(attribute.node_value(), std::nullopt);
}

TEST(xml_values, setting_a_value_replaces_the_content)
{
    xml_document document;
    const xml_node root = load_root(document, "<r><v>old<x/><!--c--></v><w/></r>");
    xml_node v = root.child_nodes().get(0);
    // The text, the element x and the comment: three kinds of child that set_node_value has to
    // remove together.
    ASSERT_EQ(v.child_nodes().count(), 3);
    v.set_node_value("new");
    EXPECT_EQ(v.child_nodes().count(), 1);
    EXPECT_EQ(v.node_value(), std::optional<std::string>("new"));

    // The child list of an element seen empty before its value was set.
    xml_node w = root.child_nodes().get(1);
    // Asking for the count first matters: if a child list remembered that it was empty, the count
    // after set_node_value would still be 0.
    ASSERT_EQ(w.child_nodes().count(), 0);
    w.set_node_value("set");
    EXPECT_EQ(w.child_nodes().count(), 1);
    EXPECT_EQ(w.child_nodes().get(0).node_name(), "#text");
    EXPECT_EQ(w.node_value(), std::optional<std::string>("set"));

    // An attribute set again holds only the new value.
    xml_node attribute = root.attribute_nodes().find_node("a");
    // A lookup that misses must not create the attribute. The handle is assigned again after
    // add_attribute, because an empty node does not start to refer to an attribute added later.
    ASSERT_TRUE(attribute.is_none());
    add_attribute(document, root, "a", "first");
    attribute = root.attribute_nodes().find_node("a");
    attribute.set_node_value("second");
    EXPECT_EQ(attribute.node_value(), std::optional<std::string>("second"));
    // Checks the tree and not just the handle: "first" must be gone from the saved start tag. The
    // tag ends in ">" without a slash because r still has children.
    EXPECT_NE(document.save_to_string().find("<r a=\"second\">"), std::string::npos);
}

// ---- activation ----------------------------------------------------------------------

TEST(xml_document_state, inactive_document_has_no_document_element)
{
    xml_document document;
    // A new document starts inactive, and in that state reading the root, creating nodes and
    // saving all throw the same message, where an empty result could be taken for an empty
    // project.
    EXPECT_FALSE(document.active());
    EXPECT_EQ(error_of([&] { (void)document.document_element(); }), "No active document");
    EXPECT_EQ(error_of([&] { (void)document.create_element("x"); }), "No active document");
    EXPECT_EQ(error_of([&] { (void)document.save_to_string(); }), "No active document");

    document.set_active(true);
    EXPECT_TRUE(document.active());
    EXPECT_TRUE(document.document_element().is_none());  // active, no content: an empty document
    // Creating an element does not attach it; it becomes part of the document through
    // set_document_element.
    xml_node root = document.create_element("project");
    document.set_document_element(root);
    document.set_active(true);  // an active document stays as it is
    EXPECT_EQ(document.document_element(), root);

    // Deactivating lets go of the content, and the document is back to refusing access as it did
    // at the start.
    document.set_active(false);
    EXPECT_EQ(error_of([&] { (void)document.document_element(); }), "No active document");
}

// ---- loading -------------------------------------------------------------------------

TEST(xml_load, whitespace_only_text_is_dropped)
{
    xml_document document;
    const xml_node a = load_root(document,
                                 "<a>\r\n  <b>  \r\n\t</b>\n\t<c> x </c>\n  <d>\r\n</d><e>t<f/> <g/>\n</e>  </a>");
    // The line breaks and indentation around b, c, d and e are gone, which leaves four children at
    // positions 0 to 3. If layout stayed in the tree, every positional access would be off.
    ASSERT_EQ(a.child_nodes().count(), 4);
    EXPECT_EQ(a.child_nodes().get(0).child_nodes().count(), 0);
    // Text with at least one other character keeps its outer blanks: dropping is decided for the
    // whole text, nothing is trimmed.
    EXPECT_EQ(a.child_nodes().get(1).node_value(), std::optional<std::string>(" x "));
    EXPECT_EQ(a.child_nodes().get(2).child_nodes().count(), 0);
    const xml_node e = a.child_nodes().get(3);
    // Blank text is dropped between elements in mixed content too. From "t<f/> <g/>\n" remain t, f
    // and g; the blank before g and the line break after it are not children.
    ASSERT_EQ(e.child_nodes().count(), 3);
    EXPECT_EQ(e.child_nodes().get(0).node_name(), "#text");
    EXPECT_EQ(e.child_nodes().get(1).node_name(), "f");
    EXPECT_EQ(e.child_nodes().get(2).node_name(), "g");
}

// Blanks that open a text and stand before a raw line break, as another program
// writes them, are text, not layout.
TEST(xml_load, blanks_before_a_raw_line_break_stay_in_the_text)
{
    xml_document document;
    document.load_from_file(fixture("text_leading_blanks.kva"));
    // Position 0 is the first element on both levels because the layout text around it has been
    // dropped.
    const xml_node requirement = document.document_element().child_nodes().get(0).child_nodes().get(0);
    EXPECT_EQ(requirement.child_nodes().find_node("description").node_value(),
              std::optional<std::string>("  \n  Second line"));
    EXPECT_EQ(requirement.child_nodes().find_node("note").node_value(), std::optional<std::string>("\t\t\nTabbed"));
    // The counterpart of the two texts above: an element holding nothing but blanks ends up
    // without a child.
    EXPECT_EQ(requirement.child_nodes().find_node("blank").child_nodes().count(), 0);
}

// A load must either succeed completely or change nothing. Root, file name and saved bytes are
// compared after every refused load, so a new tree may replace the old one only once parsing has
// succeeded.
TEST(xml_load, parse_error_raises_and_leaves_the_document_as_it_was)
{
    xml_document document;
    const xml_node root = load_root(document, "<project><kept/></project>");
    const std::string before = document.save_to_string();

    // A mismatched tag, empty input, an unclosed root, text without markup, and a second root
    // element: the last would go unnoticed by a reader that stops after the first root.
    const std::string broken[] = {"<project><a></project>", "", "<project>", "not xml", "<a/><b/>"};
    for (const auto& bytes : broken) {
        const std::string message = error_of([&] { document.load_from_memory(bytes, "broken.kva"); });
        // rfind with position 0 can match at the start alone, so this tests for a prefix without
        // tying the test to the parser's wording or line number.
        EXPECT_EQ(message.rfind("broken.kva, line ", 0), 0u) << message;
        // Compares node identity: the handle taken before the failed load must still be the
        // document's root, not an equal copy of it.
        EXPECT_EQ(document.document_element(), root) << bytes;
        EXPECT_EQ(document.file_name(), "test.kva");
        EXPECT_EQ(document.save_to_string(), before);
    }
    // A file that cannot be opened is held to the same rule as one that cannot be parsed.
    EXPECT_NE(error_of([&] { document.load_from_file(fixture("rec_no_such_file.kva")); }), "(no error)");
    EXPECT_EQ(document.document_element(), root);
}

// The bytes of text in UTF-16, little-endian, after a byte order mark.
std::string utf16(const std::string& text)
{
    // Correct for ASCII input, where the high byte of each unit is zero: "<p" becomes FF FE 3C 00
    // 70 00. A NUL in the input becomes two zero bytes, which is a real NUL character in UTF-16.
    std::string bytes = "\xff\xfe";
    for (char c : text) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

// libxml2 ends its reading at a NUL byte as at the end of the file: what follows
// would be lost on the next save. A NUL anywhere refuses the load, with its line.
struct nul_case {
    const char* what;
    std::string bytes;
    // Counted from 1, the line on which the NUL stands, even if a syntax error comes earlier in
    // the text.
    int line;
};

std::string many_lines(int count)
{
    std::string lines = "<p>\n";
    for (int i = 0; i < count; ++i)
        lines += "  <a n=\"" + std::to_string(i) + "\">some text of the line</a>\n";
    return lines + "</p>\n";
}

const nul_case nul_cases[] = {
    {"after the root", std::string("<p/>\n\0garbage<x>", 17), 2},
    {"in a text", std::string("<p>\r\n<t>a\0b</t></p>", 19), 2},
    {"in a tag", std::string("<p>\n\n<t\0/></p>", 14), 3},
    {"first", std::string("\0<p/>", 5), 1},
    {"after lone CRs, which break no line", std::string("<p>\r\r</p>\0", 10), 1},
    {"far into a long file", many_lines(20000) + std::string("\0<x>", 4), 20003},
    {"far behind a syntax error", "<p><a></p>\n" + many_lines(20000) + std::string("\0", 1), 20004},
    {"after the root of a document that declares entities",
     std::string("<!DOCTYPE p [<!ENTITY e 'x'>]>\n<p>&e;</p>\n\0<x>", 46), 3},
    {"after the root, in UTF-16", utf16(std::string("<p/>\n\n\0garbage<x>", 18)), 3},
};

TEST(xml_load, a_nul_byte_anywhere_refuses_the_load_with_its_line)
{
    temp_folder folder;
    const std::string path = folder.file("nul.kva");
    // Every row runs through both ways of loading, memory and file, which must agree on reason and
    // line and differ just in the name put in front.
    for (const auto& c : nul_cases) {
        SCOPED_TRACE(c.what);
        const std::string reason = ", line " + std::to_string(c.line) + ": Char 0x0 out of allowed range";
        xml_document document;
        // Gives the document known content, so that the checks at the end of the loop can show
        // that the refused load replaced neither root nor name.
        const xml_node root = load_root(document, "<project/>");
        EXPECT_EQ(error_of([&] { document.load_from_memory(c.bytes, "nul.kva"); }), "nul.kva" + reason);
        write_bytes(path, c.bytes);
        EXPECT_EQ(error_of([&] { document.load_from_file(path); }), path + reason);
        EXPECT_EQ(document.document_element(), root);
        EXPECT_EQ(document.file_name(), "test.kva");
    }
    // In UTF-16 a zero byte is half of a character, not a NUL.
    write_bytes(path, utf16("<p a=\"1\">x</p>\n"));
    // Guards against a check that looks for zero bytes without regard to the encoding: it would
    // refuse every ASCII text stored as UTF-16.
    xml_document document;
    ASSERT_NO_THROW(document.load_from_file(path));
    EXPECT_EQ(document.document_element().node_value(), std::optional<std::string>("x"));
}

TEST(xml_load, external_entities_are_not_loaded)
{
    xml_document document;
    document.load_from_file(fixture("rec_external_entity.kva"));
    const xml_node root = document.document_element();
    ASSERT_TRUE(root);
    const std::string saved = document.save_to_string();
    // Searches the saved text as well as relying on the tree, so content pulled in from outside
    // would show wherever it had been placed.
    EXPECT_EQ(saved.find("SECRET"), std::string::npos) << saved;
    // The reference stays a reference: no text took its place.
    const xml_node text = root.child_nodes().find_node("text");
    ASSERT_TRUE(text);
    // An entity reference is a child that is not a text node, so reading the value throws as it
    // does for other mixed content.
    EXPECT_EQ(error_of([&] { (void)text.node_value(); }), single_text_message);
}

// ---- positional access ---------------------------------------------------------------

TEST(xml_children, position_lookup_follows_every_change)
{
    xml_document document;
    make_project(document, "first");
    const xml_node root = document.document_element();
    // The section made by make_project is child 0. With it in the vector and marked "0", index,
    // marker and position agree for all 3000 children.
    std::vector<xml_node> added{root.child_nodes().get(0)};
    add_attribute(document, added[0], "n", "0");
    for (int i = 1; i < 3000; ++i) {
        added.push_back(root.add_child("c"));
        add_attribute(document, added.back(), "n", std::to_string(i));
        if (i % 500 == 0) {  // positions asked for while the list grows
            // A lookup in the middle of the growth catches a position index that is built once and
            // not extended by later additions.
            EXPECT_EQ(marker(root.child_nodes().get(i)), std::to_string(i));
        }
    }
    ASSERT_EQ(root.child_nodes().count(), 3000);
    // ASSERT stops at the first wrong position; otherwise one shifted entry could print thousands
    // of failures.
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(root.child_nodes().get(i), added[static_cast<std::size_t>(i)]) << i;
    // Positions outside 0 to count - 1 give an empty node and do not throw.
    EXPECT_TRUE(root.child_nodes().get(-1).is_none());
    EXPECT_TRUE(root.child_nodes().get(3000).is_none());

    // Moving a child to another parent closes the gap in the old one.
    xml_node other = document.create_element("other");
    // Adding a node that already has a parent moves it. Child 1 leaves root, so 2999 remain and
    // the node marked 2 slides into position 1; added back, it goes to the end, at position 2999.
    other.child_nodes().add(added[1]);
    EXPECT_EQ(root.child_nodes().count(), 2999);
    EXPECT_EQ(marker(root.child_nodes().get(1)), "2");
    EXPECT_EQ(marker(other.child_nodes().get(0)), "1");
    root.child_nodes().add(added[1]);
    EXPECT_EQ(marker(root.child_nodes().get(2999)), "1");
    EXPECT_EQ(other.child_nodes().count(), 0);

    // Setting a value replaces the children.
    added[5].set_node_value("t");
    EXPECT_EQ(added[5].child_nodes().count(), 1);

    // After clear the old positions must be forgotten too: get(0) finds nothing until a new child
    // is added, and then finds that child.
    root.child_nodes().clear();
    EXPECT_EQ(root.child_nodes().count(), 0);
    EXPECT_TRUE(root.child_nodes().get(0).is_none());
    root.add_child("again");
    EXPECT_EQ(root.child_nodes().get(0).node_name(), "again");
}

// Replacing removes the old namesake and appends the new attribute, so "number" moves behind
// "heading". Attribute order is visible in the saved file, which makes this part of the layout.
TEST(xml_children, attribute_list_adds_in_order_and_replaces_a_namesake)
{
    xml_document document;
    const xml_node root = make_project(document, "s");
    add_attribute(document, root, "number", "1");
    add_attribute(document, root, "heading", "h");
    add_attribute(document, root, "number", "2");
    ASSERT_EQ(root.attribute_nodes().count(), 2);
    EXPECT_EQ(root.attribute_nodes().get(0).node_name(), "heading");
    EXPECT_EQ(root.attribute_nodes().get(1).node_name(), "number");
    EXPECT_EQ(root.attribute_nodes().find_node("number").node_value(), std::optional<std::string>("2"));
    root.attribute_nodes().clear();
    EXPECT_EQ(root.attribute_nodes().count(), 0);
}

// ---- node lifetime -------------------------------------------------------------------
// These hold nodes past the point where their tree lets go of them; run the binary
// under valgrind or a sanitizer to see that nothing dangles or leaks.

TEST(xml_lifetime, node_outlives_the_clearing_of_its_parent)
{
    xml_document document;
    const xml_node root =
        load_root(document, "<project><project_info><project_details name='x'><p>t</p></project_details>"
                            "</project_info><meetings/></project>");
    xml_node info = root.child_nodes().find_node("project_info");
    // Holding p and info, but not project_details between them, tests that a node stays valid when
    // nobody holds its direct parent.
    xml_node leaf = info.child_nodes().get(0).child_nodes().get(0);  // only the grandchild is held below info
    root.child_nodes().clear();
    EXPECT_EQ(root.child_nodes().count(), 0);

    EXPECT_EQ(info.node_name(), "project_info");
    // The detached subtree stays complete: children, attributes and texts can still be read, and
    // info still accepts new children.
    ASSERT_EQ(info.child_nodes().count(), 1);
    EXPECT_EQ(info.child_nodes().get(0).attribute_nodes().find_node("name").node_value(),
              std::optional<std::string>("x"));
    EXPECT_EQ(leaf.node_value(), std::optional<std::string>("t"));
    info.add_child("more");
    EXPECT_EQ(info.child_nodes().count(), 2);

    // A node whose parent was dropped and nobody held: the grandchild keeps it alive.
    info = xml_node();
    root.child_nodes().clear();  // sweeps again
    EXPECT_EQ(leaf.node_name(), "p");
    EXPECT_EQ(leaf.node_value(), std::optional<std::string>("t"));

    // A held node can go back into the tree.
    xml_node meetings = document.create_element("meetings");
    root.child_nodes().add(meetings);
    root.child_nodes().clear();
    root.child_nodes().add(meetings);
    EXPECT_NE(document.save_to_string().find("<meetings/>"), std::string::npos);
}

TEST(xml_lifetime, node_outlives_its_document)
{
    // Declared outside the inner block so that both handles are still in use after the document
    // has been destroyed.
    xml_node held;
    xml_node attribute;
    {
        xml_document document;
        const xml_node root = load_root(document, "<project><requirements n='r'><x/></requirements></project>");
        held = root.child_nodes().get(0);
        attribute = held.attribute_nodes().get(0);
        // The nodes go through three stages: document deactivated, document loaded with other
        // content, and, at the end of the block, document gone.
        document.set_active(false);
        EXPECT_EQ(held.node_name(), "requirements");
        document.load_from_memory("<other/>", "other.kva");
        EXPECT_EQ(marker(held), "r");
    }
    EXPECT_EQ(held.node_name(), "requirements");
    EXPECT_EQ(held.child_nodes().count(), 1);
    EXPECT_EQ(attribute.node_value(), std::optional<std::string>("r"));
    // A node without its document can still be changed: y is added beside x, and x gets a text,
    // which leaves two children.
    held.add_child("y");
    held.child_nodes().get(0).set_node_value("z");
    EXPECT_EQ(held.child_nodes().count(), 2);
}

TEST(xml_lifetime, replaced_root_and_attribute_stay_readable)
{
    xml_document document;
    xml_node old_root = load_root(document, "<old a='1'><kid/></old>");
    xml_node old_attribute = old_root.attribute_nodes().get(0);
    add_attribute(document, old_root, "a", "2");  // replaces the held attribute
    // The held attribute was taken off the element, not overwritten: it keeps "1" while the
    // element now has "2".
    EXPECT_EQ(old_attribute.node_value(), std::optional<std::string>("1"));
    document.set_document_element(document.create_element("new"));
    EXPECT_EQ(document.document_element().node_name(), "new");
    EXPECT_EQ(old_root.node_name(), "old");
    EXPECT_EQ(old_root.child_nodes().get(0).node_name(), "kid");

    // Nodes created and never attached are released with the document.
    document.create_element("loose");
    document.create_attribute("loose");
    xml_node kept = document.create_element("kept");
    kept.add_child("child");
    // kept was never attached either, but it is held, so it must survive the deactivation together
    // with its child.
    document.set_active(false);
    EXPECT_EQ(kept.child_nodes().get(0).node_name(), "child");
}

TEST(xml_lifetime, record_keeps_its_cached_node_after_the_root_is_cleared)
{
    xml_document document;
    const xml_node info = make_project(document, "project_info");
    project_information details;
    details.set_document(&document);
    details.set_section("project_info");
    details.set_node(info);
    details.set_name("written");
    // Writes the name below the node that details has cached; the copy made further down reads it
    // back from there.
    details.write_xml();

    // The next write of the project clears the root, then the old record is read.
    document.document_element().child_nodes().clear();
    EXPECT_EQ(details.get_node().node_name(), "project_info");
    ASSERT_TRUE(details.has_items());
    project_information reader = details;  // shares the cached node
    // Emptied first, so that "written" can have come from nowhere but the XML.
    reader.set_name("");
    reader.read_xml(0);
    EXPECT_EQ(reader.get_name(), "written");
    document.set_active(false);
    // The cached section can still be walked after the document has been deactivated, as any held
    // node.
    EXPECT_EQ(reader.section_node().child_nodes().get(0).node_name(), "project_details");
}

// ---- text round trips and the saved layout -------------------------------------------

struct text_case {
    const char* what;
    std::string text;
};

// An XML parser turns raw CR LF and lone CR into LF, and raw breaks and tabs in attributes into
// blanks, so these rows pass only if the save writes such characters as references where needed.
// No row is blank throughout: such an element text would be dropped on load and has its own test.
const text_case round_trip_texts[] = {
    {"LF", "one\ntwo\n"},
    {"CR LF", "one\r\ntwo\r\n"},
    {"lone CR", "one\rtwo\r"},
    {"mixed breaks", "a\r\n\nb\r\r\nc"},
    {"non-ASCII", "Größe – 東京 ✓ €"},
    {"tab", "a\tb"},
    {"markup characters", "<a & b> \"q\" 'p' ]]>"},
    {"blanks around", "  padded  "},
    {"leading break", "\r\nstart"},
    {"blank first line, LF", "  \n  Second line"},
    {"blank first line, CR LF", "  \r\n  Second line"},
    {"tab first line", "\t\nx"},
    {"blank last line", "x\n \t\n"},
};

TEST(xml_round_trip, texts_and_attributes_come_back_as_written_through_a_file)
{
    temp_folder folder;
    xml_document document;
    make_project(document, "texts");
    const xml_node root = document.document_element();
    for (const auto& c : round_trip_texts) {
        xml_node entry = root.add_child("entry");
        // The same text goes into an attribute and an element because the two have different
        // escaping and normalization rules.
        add_attribute(document, entry, "value", c.text);
        add_text_element(document, entry, "text", c.text);
    }
    document.save_to_file(folder.file("texts.kva"));

    xml_document loaded;
    loaded.load_from_file(folder.file("texts.kva"));
    const xml_node back = loaded.document_element();
    // One more than the table, since make_project puts its section "texts" at position 0; hence i
    // starts at 1 below.
    ASSERT_EQ(back.child_nodes().count(), 1 + static_cast<int>(std::size(round_trip_texts)));
    int i = 1;
    for (const auto& c : round_trip_texts) {
        const xml_node entry = back.child_nodes().get(i++);
        EXPECT_EQ(entry.attribute_nodes().find_node("value").node_value(), std::optional<std::string>(c.text))
            << c.what;
        EXPECT_EQ(entry.child_nodes().find_node("text").node_value(), std::optional<std::string>(c.text)) << c.what;
    }
}

// Blanks beside an entity reference or a CDATA section are part of the text, as any
// other: the texts of a loaded file come back byte for byte after a save.
const text_case texts_with_references[] = {
    {"blanks around a reference", " &e; "},
    {"a blank after a reference", "&e; "},
    {"a blank before a reference", " &e;"},
    {"a line break after a reference", "&e;\n"},
    {"blanks around a CDATA section", " <![CDATA[x]]> "},
    {"a blank after a CDATA section", "<![CDATA[x]]> "},
    {"a blank before a CDATA section", "\t<![CDATA[x]]>"},
    {"a blank between CDATA sections", "<![CDATA[x]]> <![CDATA[y]]>"},
    {"blanks between a reference and a CDATA section", "&e; <![CDATA[x]]>\t&e;"},
    {"a blank after a comment after a reference", "&e;<!--c--> "},
    {"a blank before a comment before a reference", " <!--c-->&e;"},
};

// The children of element as they are written: texts, "&name;" for a reference,
// CDATA sections, comments.
std::string written_content(const xml_node& element)
{
    // Values are appended as they are, without escaping, so the result matches the source as long
    // as the texts hold no markup characters, as is the case in the table above. A node that is
    // not text, CDATA or comment is written as a reference.
    std::string content;
    for (int i = 0; i < element.child_nodes().count(); ++i) {
        const xml_node child = element.child_nodes().get(i);
        const std::string value = child.node_value().value_or("");
        if (child.node_name() == "#text")
            content += value;
        else if (child.node_name() == "#cdata-section")
            content += "<![CDATA[" + value + "]]>";
        else if (child.node_name() == "#comment")
            content += "<!--" + value + "-->";
        else
            content += "&" + child.node_name() + ";";
    }
    return content;
}

TEST(xml_round_trip, blanks_beside_references_and_cdata_sections_are_kept)
{
    temp_folder folder;
    // The document type declares e, since a reference to an undeclared entity would be a parse
    // error. The breaks and indentation around the t elements are layout and are dropped, so child
    // i of the root belongs to row i.
    std::string bytes = "<!DOCTYPE p [<!ENTITY e 'x'>]>\n<p>\n";
    for (const auto& c : texts_with_references)
        bytes += "  <t>" + c.text + "</t>\n";
    write_bytes(folder.file("loaded.kva"), bytes + "</p>\n");

    xml_document document;
    document.load_from_file(folder.file("loaded.kva"));
    document.save_to_file(folder.file("saved.kva"));
    const std::string saved = read_bytes(folder.file("saved.kva"));
    xml_document again;
    again.load_from_file(folder.file("saved.kva"));
    // The first document shows what loading kept, the second what saving and loading again kept. A
    // loss thus points to the step that caused it.
    for (const xml_document* loaded : {&document, &again}) {
        const xml_node root = loaded->document_element();
        ASSERT_EQ(root.child_nodes().count(), static_cast<int>(std::size(texts_with_references)));
        int i = 0;
        for (const auto& c : texts_with_references)
            EXPECT_EQ(written_content(root.child_nodes().get(i++)), c.text) << c.what;
    }
    for (const auto& c : texts_with_references) {
        std::string line = "<t>" + c.text + "</t>";
        // A line break inside a text is saved as CR LF, so the expected line is adapted. One
        // replacement is enough, as no row has more than one break.
        if (line.find('\n') != std::string::npos)
            line.replace(line.find('\n'), 1, "\r\n");
        EXPECT_NE(saved.find(line), std::string::npos) << c.what << "\n" << saved;
    }
}

// Characters that XML 1.0 cannot hold would make the saved file unreadable: each
// comes back as '?', and the rest of the document loads.
struct unrepresentable_case {
    const char* what;
    std::string text;
    std::string back;
};

const unrepresentable_case unrepresentable_texts[] = {
    {"control characters", "a\x01" "b\x0b" "c\x1f" "d", "a?b?c?d"},
    {"DEL and the last characters XML holds", "\x7f\xef\xbf\xbd\xf4\x8f\xbf\xbf",
     "\x7f\xef\xbf\xbd\xf4\x8f\xbf\xbf"},
    {"U+FFFE and U+FFFF", "x\xef\xbf\xbey\xef\xbf\xbf", "x?y?"},
    {"an encoded surrogate", "x\xed\xa0\x80y", "x???y"},
    {"bytes that are not UTF-8", "caf\xe9 \xc3", "caf? ?"},
    {"an overlong form", "\xc0\xafz", "??z"},
};

TEST(xml_round_trip, characters_xml_cannot_hold_come_back_as_question_marks)
{
    temp_folder folder;
    xml_document document;
    make_project(document, "texts");
    const xml_node root = document.document_element();
    for (const auto& c : unrepresentable_texts) {
        xml_node entry = root.add_child("entry");
        add_attribute(document, entry, "value", c.text);
        add_text_element(document, entry, "text", c.text);
    }
    document.save_to_file(folder.file("texts.kva"));

    xml_document loaded;
    ASSERT_NO_THROW(loaded.load_from_file(folder.file("texts.kva")));
    const xml_node back = loaded.document_element();
    // Skips the section that make_project put at position 0.
    int i = 1;
    for (const auto& c : unrepresentable_texts) {
        const xml_node entry = back.child_nodes().get(i++);
        EXPECT_EQ(entry.attribute_nodes().find_node("value").node_value(), std::optional<std::string>(c.back))
            << c.what;
        EXPECT_EQ(entry.child_nodes().find_node("text").node_value(), std::optional<std::string>(c.back)) << c.what;
    }
}

TEST(xml_round_trip, whitespace_only_text_comes_back_as_no_value)
{
    xml_document document;
    make_project(document, "s");
    const xml_node root = document.document_element();
    // The text is in the tree until the save; it is loading that drops it, as it cannot be told
    // from indentation.
    add_text_element(document, root, "blank", "  \r\n\t ");
    add_attribute(document, root, "blank", "  \r\n\t ");
    xml_document loaded;
    save_and_load(document, loaded);
    const xml_node back = loaded.document_element();
    const xml_node blank = back.child_nodes().find_node("blank");
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank.child_nodes().count(), 0);
    EXPECT_EQ(blank.node_value(), std::nullopt);
    // An attribute is no text node: it keeps its blanks.
    EXPECT_EQ(back.attribute_nodes().find_node("blank").node_value(), std::optional<std::string>("  \r\n\t "));
}

TEST(xml_layout, two_blank_indent_and_crlf)
{
    xml_document document;
    make_project(document, "empty_section");
    const xml_node root = document.document_element();
    const xml_node record = root.add_child("record");
    add_attribute(document, record, "number", "-5");
    add_attribute(document, record, "heading", "");
    add_text_element(document, record, "description", "line 1\nline 2");
    // This element has one empty text child and is written as a pair of tags, while the childless
    // sections and code elements are written in the short form.
    add_text_element(document, record, "empty", "");
    add_attribute(document, record.add_child("code"), "filename", "a.c");
    record.add_child("deeper").add_child("deepest");

    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
        "<project>\r\n"
        "  <empty_section/>\r\n"
        "  <record number=\"-5\" heading=\"\">\r\n"
        "    <description>line 1\r\nline 2</description>\r\n"
        "    <empty></empty>\r\n"
        "    <code filename=\"a.c\"/>\r\n"
        "    <deeper>\r\n"
        "      <deepest/>\r\n"
        "    </deeper>\r\n"
        "  </record>\r\n"
        "</project>\r\n";
    // Compared byte for byte, so that any change of indent, line ends, attribute order or quoting
    // shows. An element with text keeps its closing tag on the line of the text, because added
    // blanks would become part of the value.
    EXPECT_EQ(document.save_to_string(), expected);

    // Loaded and saved again: the same bytes, the empty text element now without a child.
    xml_document loaded;
    save_and_load(document, loaded);
    std::string again = expected;
    // 15 is the length of "<empty></empty>". The empty text node does not survive loading, so the
    // second save uses the short form; the other bytes must be equal.
    again.replace(again.find("<empty></empty>"), 15, "<empty/>");
    EXPECT_EQ(loaded.save_to_string(), again);
}

// ---- atomic saving -------------------------------------------------------------------

namespace {

const std::string old_content = "<project>old, whole</project>\r\n";

// 200 entries of 100 characters give more than 20000 bytes, well above the 1024 at which the size
// limit test stops the write.
void make_big_document(xml_document& document)
{
    const xml_node root = make_project(document, "big");
    for (int i = 0; i < 200; ++i)
        add_text_element(document, root, "entry", std::string(100, 'x'));
}

} // namespace

TEST(xml_save, replaces_the_file_and_keeps_its_mode)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    // A mode that differs from the usual default for new files, so that a replacement file created
    // without copying the mode would be noticed.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);

    xml_document document;
    make_project(document, "new");
    document.save_to_file(path);
    EXPECT_EQ(read_bytes(path), document.save_to_string());
    EXPECT_EQ(document.file_name(), path);
    // The folder holds the project file alone, so a temporary file used for the save must be gone
    // by now.
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"project.kva"});
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask removes the file type bits from st_mode and leaves the permission bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(xml_save, failed_save_leaves_the_old_file_whole)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    write_bytes(folder.file("plain_file"), "not a folder");
    ASSERT_EQ(mkdir(folder.file("a_folder").c_str(), 0755), 0);

    xml_document document;
    make_project(document, "new");
    const std::string targets[] = {
        folder.file("missing/project.kva"),     // the folder does not exist
        folder.file("plain_file/project.kva"),  // the folder is a file
        folder.file("a_folder"),                // the target is a folder
    };
    for (const auto& target : targets) {
        const std::string message = error_of([&] { document.save_to_file(target); });
        // The message must name the path the caller asked for, not the name of some temporary
        // file.
        EXPECT_NE(message.find(target), std::string::npos) << message;
    }
    EXPECT_EQ(read_bytes(path), old_content);
    EXPECT_EQ(read_bytes(folder.file("plain_file")), "not a folder");
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a_folder")));
    // Saving to a folder must not put a file into it either.
    EXPECT_TRUE(std::filesystem::is_empty(folder.file("a_folder")));
    // The three are project.kva, plain_file and a_folder.
    EXPECT_EQ(folder.entries().size(), 3u);  // no temporary file left behind

    // An inactive document writes nothing.
    xml_document inactive;
    // The check for an active document has to come before the target is touched, or the existing
    // file could be emptied first.
    EXPECT_EQ(error_of([&] { inactive.save_to_file(path); }), "No active document");
    EXPECT_EQ(read_bytes(path), old_content);
}

TEST(xml_save, write_failing_midway_leaves_the_old_file_whole)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    xml_document document;
    make_big_document(document);
    // Makes sure that the document is larger than the limit set below; a smaller one would be
    // saved without any failure.
    ASSERT_GT(document.save_to_string().size(), 4096u);

    // A file size limit makes the write fail part way (also for root).
    std::string message;
    {
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        // Exceeding the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
        // the write return an error that the save can report, so this must come before the limit
        // is lowered.
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        // Lowers the soft limit and leaves the hard one, so that an ordinary user may raise it
        // again afterwards.
        small.rlim_cur = 1024;
        setrlimit(RLIMIT_FSIZE, &small);
        message = error_of([&] { document.save_to_file(path); });
        // The limit holds for the whole process, test output written to a file included. It is
        // therefore restored before anything is checked, and no assertion that could leave the
        // function stands between setting and restoring.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    EXPECT_EQ(message.rfind("Cannot write file " + path + ": ", 0), 0u) << message;
    EXPECT_EQ(read_bytes(path), old_content);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"project.kva"});
    // The document takes over the file name after a successful save; after this failure it still
    // has none.
    EXPECT_EQ(document.file_name(), "");
}
