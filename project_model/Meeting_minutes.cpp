/*
 * Keeps the label in step with the date and maps the minutes to one element whose present, absent
 * and item children lie side by side. Reading walks those children once and sorts them by name, so
 * the kinds may be mixed while the order within each kind is kept.
 */
#include "Meeting_minutes.h"

#include "Vectors.h"

// Appending can reallocate the vector, so fetch pointers from get_item again afterwards.
void meeting_minutes::add_item(const meeting_item& item) { append_copy(item_list_, item); }

void meeting_minutes::remove_item(int index) { erase_at(item_list_, index); }

void meeting_minutes::set_date(TDateTime date)
{
    date_ = date;
    set_label(DateToStr(date_));
}

void meeting_minutes::write_xml()
{
    const xml_node element = add_item_element("meeting");
    add_attribute(element, "date", DateToStr(date_));
    // Each name gets its own element, so repeated names and empty ones survive a save and load.
    for (int i = 0; i < present_list_.count(); ++i)
        add_attribute(add_element("present", element), "name", present_list_.get(i));
    for (int i = 0; i < absent_list_.count(); ++i)
        add_attribute(add_element("absent", element), "name", absent_list_.get(i));
    for (const meeting_item& item : item_list_) {
        const xml_node entry = add_element("item", element);
        add_attribute(entry, "owner", item.get_owner());
        add_attribute(entry, "due", DateToStr(item.get_due()));
        add_attribute(entry, "completion", DateToStr(item.get_completion()));
        add_attribute(entry, "complete", item.is_complete() ? "1" : "0");
        add_text_element(entry, "description", item.get_description());
        add_text_element(entry, "action", item.get_action());
    }
}

void meeting_minutes::read_xml(int index)
{
    if (!has_items())
        return;
    const xml_node element = item_element(index);
    // Goes through set_date so that the label is rebuilt too.
    set_date(StrToDateTime(read_attribute(element, "date", "")));
    // Names and items are appended to what the lists already hold, so start from an empty record.
    // Children with other names are skipped.
    for (int i = 0; i < child_count(element); ++i) {
        const xml_node child = child_at(i, element);
        const std::string name = child.node_name();
        if (name == "present") {
            present_list_.add(read_attribute(child, "name", ""));
        } else if (name == "absent") {
            absent_list_.add(read_attribute(child, "name", ""));
        } else if (name == "item") {
            meeting_item item;
            item.set_description(read_text_element(child, "description", ""));
            item.set_action(read_text_element(child, "action", ""));
            item.set_owner(read_attribute(child, "owner", ""));
            item.set_due(StrToDateTime(read_attribute(child, "due", "")));
            const TDateTime completion = StrToDateTime(read_attribute(child, "completion", ""));
            // An absent or empty flag counts as complete; any other text than "1" does not.
            const bool complete = read_attribute(child, "complete", "1") == "1";
            item.set_completed(complete, completion);
            add_item(item);
        }
    }
}
