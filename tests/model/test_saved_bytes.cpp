// The bytes a save writes: exactly what libxml2's formatting serializer writes for the
// same tree, every LF as CR LF; and a project saved, loaded and saved again comes
// back byte for byte.

#include "model_test_support.h"

#include "System_tracking.h"

#include <gtest/gtest.h>
#include <libxml/xmlsave.h>

#include <filesystem>
#include <string>

using namespace kova_test;
namespace fs = std::filesystem;

namespace {

// libxml2's own formatting save of the document, with CR LF line breaks.
std::string libxml2_bytes(const xml_document& document)
{
    xmlBufferPtr buffer = xmlBufferCreate();
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", XML_SAVE_FORMAT);
    xmlSaveDoc(save, document.raw());
    // Closing the save context flushes its pending output into the buffer, so the buffer may be
    // read only after this call. The buffer itself is not freed by it.
    xmlSaveClose(save);
    // The text is copied out with an explicit length, because the content pointer is gone once the
    // buffer is freed.
    const std::string text(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                           static_cast<std::size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    std::string out;
    for (char c : text) {
        // Each LF gets a CR before it, whatever precedes it: "a\nb" becomes "a\r\nb". A CR in a
        // text or attribute value does not reach this loop as a raw byte, since libxml2 writes it
        // as &#13;.
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// The project holds the address of the document in the same object, so the object has to stay
// where it was constructed. The document is declared first and therefore outlives the project on
// destruction.
struct project_in {
    xml_document document;
    system_tracking project;
    project_in() { project.project_document = &document; }
    // The bytes are loaded first, then the project is attached and only then reads, so that it
    // works on the tree just loaded.
    void load(const std::string& bytes)
    {
        document.load_from_memory(bytes, "project.kva");
        project.attach_document();
        project.read_xml();
    }
    // The project puts its records into the document's tree; the bytes come from the document, so
    // both steps are needed for a change in the project to show.
    std::string save()
    {
        project.attach_document();
        project.write_xml();
        return document.save_to_string();
    }
};

// Null and "" give different trees: without text the element has no child and is written as
// <name/>, while "" adds an empty text node and is written as <name></name>.
xml_node add(xml_document& document, const xml_node& parent, const std::string& name, const char* text = nullptr)
{
    xml_node element = document.create_element(name);
    if (text)
        element.set_node_value(text);
    parent.child_nodes().add(element);
    return element;
}

void set_attribute(xml_document& document, const xml_node& element, const std::string& name, const std::string& value)
{
    xml_node attribute = document.create_attribute(name);
    attribute.set_node_value(value);
    element.attribute_nodes().add(attribute);
}

} // namespace

using saved_bytes = date_format_test;

TEST_F(saved_bytes, every_fixture_saves_as_libxml2_writes_it_before_and_after_a_project_write)
{
    set_short_date_format("%m/%d/%Y");
    int compared = 0;
    for (const auto& entry : fs::directory_iterator(KOVA_FIXTURES)) {
        if (entry.path().extension() != ".kva")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        project_in p;
        try {
            p.document.load_from_file(entry.path().string());
        } catch (const platform_error&) {
            continue;  // the fixtures of load failures
        }
        EXPECT_EQ(p.document.save_to_string(), libxml2_bytes(p.document));
        // A fixture may break a reading rule and stop read_xml part way. Whatever the project
        // holds then is still written, as the comparison concerns the serializer and not the
        // records.
        try {
            p.project.attach_document();
            p.project.read_xml();
        } catch (const platform_error&) {
        }
        p.project.attach_document();
        p.project.write_xml();
        EXPECT_EQ(p.document.save_to_string(), libxml2_bytes(p.document));
        ++compared;
    }
    // Fixtures that do not load are skipped silently, so this count keeps the test from passing
    // when hardly any were compared; at least 21 must be.
    EXPECT_GT(compared, 20);
}

TEST_F(saved_bytes, trees_of_every_shape_save_as_libxml2_writes_them)
{
    xml_document document;
    const xml_node root = make_project(document, "empty");
    // Raw tabs and line breaks in an attribute would be read back as blanks by an XML parser, so
    // they must be written as character references, next to the escaped quotes and markup
    // characters.
    set_attribute(document, root, "kept", "a\tb\nc\rd \"q\" 'p' <&> Größe");
    const xml_node texts = add(document, root, "texts");
    // Each string is used both as element text and as attribute value, since the two places have
    // different escaping rules.
    for (const char* text : {"", " ", "line 1\nline 2\r\nline 3\r", "<a & b> \"q\" ]]>", "東京 ✓ €", "\t"}) {
        const xml_node entry = add(document, texts, "entry", text);
        set_attribute(document, entry, "value", text);
    }
    // Mixed content: an element with a text child is written without layout, also below.
    const xml_node mixed = add(document, root, "mixed", "text first");
    add(document, add(document, mixed, "inner"), "deepest");
    mixed.child_nodes().add(document.create_element("after"));
    // Deeper than libxml2 indents.
    xml_node deep = root;
    for (int i = 0; i < 35; ++i)
        deep = add(document, deep, "level");
    set_attribute(document, deep, "depth", "35");
    EXPECT_EQ(document.save_to_string(), libxml2_bytes(document));

    // Declarations libxml2 writes as it found them, and what it writes itself.
    const char* loaded[] = {
        "<?xml version='1.0' standalone='yes'?><p><a/></p>",
        "<?xml version='1.0' encoding='ISO-8859-1' standalone='no'?><p>\xe9</p>",
        "<?xml version='1.1'?><p/>",
        "<!-- before --><p><!-- inside --><a/></p><?after pi?>",
        "<!DOCTYPE p [<!ENTITY e 'x'>]><p t='&e;'><a>&e;</a></p>",
        "<p xmlns='urn:d' xmlns:k='urn:k'><k:a k:b='1'/><a><![CDATA[c]]></a></p>",
    };
    // The ISO-8859-1 case holds é as the single byte E9. The expected bytes come from a UTF-8
    // save, so both sides have to write it as C3 A9.
    for (const char* bytes : loaded) {
        SCOPED_TRACE(bytes);
        document.load_from_memory(bytes, "loaded.kva");
        EXPECT_EQ(document.save_to_string(), libxml2_bytes(document));
    }
}

TEST_F(saved_bytes, a_saved_project_loaded_and_saved_again_comes_back_byte_for_byte)
{
    set_short_date_format("%m/%d/%Y");
    for (const char* name : {"pf_full.kva", "ui_project.kva", "rec_meeting_reading.kva", "rec_testcase_reading.kva"}) {
        SCOPED_TRACE(name);
        project_in first;
        // The fixture's own bytes are not compared, as its layout may differ from what a save
        // writes. The first save sets the reference, and fresh objects must reproduce it.
        first.load(read_bytes(fixture(name)));
        const std::string saved = first.save();
        project_in second;
        second.load(saved);
        EXPECT_EQ(second.save(), saved);
    }
}
