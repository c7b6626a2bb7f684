/*
 * Turns requirement records into elements of their section and back. The writer puts number and
 * heading into attributes and gives each source file a `code` child; the reader picks those
 * children out by name and feeds them to the same add method that callers use.
 */
#include "Requirement.h"

#include "Vectors.h"
#include "conversions.h"

void requirement::set_heading(const std::string& heading)
{
    heading_ = heading;
    set_label(heading_);
}

void implemented_requirement::add_source_code(const source_code& file) { append_copy(source_code_list_, file); }

void implemented_requirement::write_xml()
{
    const xml_node element = add_item_element("requirement");
    add_attribute(element, "number", IntToStr(get_number()));
    add_attribute(element, "heading", get_heading());
    add_text_element(element, "description", get_description());
    for (const source_code& file : source_code_list_) {
        const xml_node code = add_element("code", element);
        add_attribute(code, "filename", file.get_filename());
    }
}

void implemented_requirement::read_xml(int index)
{
    if (!has_items())
        return;
    const xml_node element = item_element(index);
    // A value that is not an integer makes StrToInt throw here, before the heading, description
    // and files are read.
    set_number(StrToInt(read_attribute(element, "number", "0")));
    set_heading(read_attribute(element, "heading", ""));
    set_description(read_text_element(element, "description", ""));
    // Files are appended to those already listed, so a fresh record is needed.
    for (int i = 0; i < child_count(element); ++i) {
        const xml_node child = child_at(i, element);
        if (child.node_name() == "code")
            add_source_code(source_code(read_attribute(child, "filename", "")));
    }
}
