/*
 * Stores a test case as one element with a title attribute and three list elements, and rebuilds
 * it from them. Each condition handles its own XML; this code only binds it to the document and to
 * the list element it belongs under, which must happen before the condition is written or read.
 */
#include "Test_case.h"

#include "Vectors.h"

namespace {

// Binds each condition to the document and its list element, then writes it.
void write_conditions(std::vector<condition>& list, xml_document* document, const xml_node& list_element)
{
    // Binding changes the entries, hence the non-const list. It is repeated at each write because
    // every write creates new list elements.
    for (condition& entry : list) {
        entry.set_document(document);
        entry.set_node(list_element);
        entry.write_xml();
    }
}

} // namespace

void test_case::set_title(const std::string& title)
{
    title_ = title;
    set_label(title_);
}

void test_case::add_precondition(const condition& entry) { append_copy(precondition_list_, entry); }
void test_case::remove_precondition(int index) { erase_at(precondition_list_, index); }
void test_case::add_postcondition(const condition& entry) { append_copy(postcondition_list_, entry); }
void test_case::remove_postcondition(int index) { erase_at(postcondition_list_, index); }
void test_case::add_step(const condition& entry) { append_copy(step_list_, entry); }
void test_case::remove_step(int index) { erase_at(step_list_, index); }

void test_case::write_xml()
{
    const xml_node element = add_item_element("testcase");
    // All three list elements are created even when a list is empty. Their order is free, since
    // the reader goes by name.
    const xml_node preconditions = add_element("preconditions", element);
    const xml_node postconditions = add_element("postconditions", element);
    const xml_node steps = add_element("steps", element);
    add_attribute(element, "title", title_);
    write_conditions(precondition_list_, get_document(), preconditions);
    write_conditions(postcondition_list_, get_document(), postconditions);
    write_conditions(step_list_, get_document(), steps);
}

void test_case::read_xml(int index)
{
    const xml_node element = item_element(index);
    set_title(read_attribute(element, "title", ""));
    for (int i = 0; i < child_count(element); ++i) {
        const xml_node list_element = child_at(i, element);
        const std::string name = list_element.node_name();
        // Chosen once per list element and then used for all its entries; a child with another
        // name is skipped.
        void (test_case::*add)(const condition&) = nullptr;
        if (name == "preconditions")
            add = &test_case::add_precondition;
        else if (name == "postconditions")
            add = &test_case::add_postcondition;
        else if (name == "steps")
            add = &test_case::add_step;
        else
            continue;
        for (int j = 0; j < child_count(list_element); ++j) {
            // A new condition for each entry keeps values of the previous one from carrying over.
            // j counts within this list element, not within the test case.
            condition entry;
            entry.set_document(get_document());
            entry.set_node(list_element);
            entry.read_xml(j);
            (this->*add)(entry);
        }
    }
}
