/*
 * Saves the project name as an attribute and the two descriptions as child elements, and reads
 * them back with "" for what is absent.
 */
#include "Project_information.h"

void project_information::write_xml()
{
    const xml_node element = add_item_element("project_details");
    add_attribute(element, "name", name_);
    add_text_element(element, "problemdescription", problemdescription_);
    add_text_element(element, "solutiondescription", solutiondescription_);
}

void project_information::read_xml(int index)
{
    // Without a stored element the fields keep their values.
    if (!has_items())
        return;
    const xml_node element = item_element(index);
    set_name(read_attribute(element, "name", ""));
    set_problem(read_text_element(element, "problemdescription", ""));
    set_solution(read_text_element(element, "solutiondescription", ""));
}
