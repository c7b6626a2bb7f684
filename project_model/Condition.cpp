/*
 * Stores a condition as one element, its passed flag as an attribute and its three texts as child
 * elements, and reads it back by position under the same names.
 */
#include "Condition.h"

#include "conversions.h"

void condition::write_xml()
{
    const xml_node element = add_item_element("condition");
    add_attribute(element, "passed", passed_ ? "1" : "0");
    add_text_element(element, "brief", brief_);
    add_text_element(element, "description", description_);
    add_text_element(element, "comment", comment_);
}

void condition::read_xml(int index)
{
    if (!has_items())
        return;
    const xml_node element = item_element(index);
    // An absent or empty flag falls back to "0", so it reads as failed.
    if (StrToInt(read_attribute(element, "passed", "0")) == 1)
        mark_passed();
    else
        mark_failed();
    set_brief(read_text_element(element, "brief", ""));
    set_description(read_text_element(element, "description", ""));
    set_comment(read_text_element(element, "comment", ""));
}
