#include "System_tracking.h"

#include "Vectors.h"
#include "conversions.h"

#include <iterator>
#include <utility>

namespace {

// The first record of list whose display text equals text, or list.end().
template <class List, class DisplayText>
typename List::iterator first_match(List& list, const std::string& text, DisplayText display_text)
{
    for (auto it = list.begin(); it != list.end(); ++it)
        if (display_text(*it) == text)
            return it;
    return list.end();
}

const std::string& heading_of(const implemented_requirement& r) { return r.get_heading(); }
const std::string& title_of(const test_case& t) { return t.get_title(); }
std::string date_text_of(const meeting_minutes& m) { return DateToStr(m.get_date()); }

// Gives each record of list the section name, then writes it.
template <class List>
void write_records(List& list, const char* section)
{
    for (auto& record : list) {
        record.set_section(section);
        record.write_xml();
    }
}

// Reads every child of the named section into a fresh record of its kind and adds it
// to the project (moved there: the record read is not used again). Returns false when
// the section is missing.
template <class Record, class Add>
bool read_records(const xml_node& root, xml_document* document, const char* section, Add add)
{
    const xml_node section_element = root.child_nodes().find_node(section);
    if (!section_element)
        return false;
    const int count = section_element.child_nodes().count();
    for (int i = 0; i < count; ++i) {
        Record record;
        record.set_document(document);
        record.set_section(section);
        record.read_xml(i);
        add(std::move(record));
    }
    return true;
}

} // namespace

void system_tracking::add_requirement(const implemented_requirement& record) { append_copy(requirement_list, record); }
void system_tracking::add_test_case(const test_case& record) { append_copy(test_case_list, record); }
void system_tracking::add_meeting(const meeting_minutes& record) { append_copy(meeting_list, record); }

implemented_requirement* system_tracking::find_requirement(const std::string& text)
{
    auto it = first_match(requirement_list, text, heading_of);
    return it == requirement_list.end() ? nullptr : &*it;
}

test_case* system_tracking::find_test_case(const std::string& text)
{
    auto it = first_match(test_case_list, text, title_of);
    return it == test_case_list.end() ? nullptr : &*it;
}

meeting_minutes* system_tracking::find_meeting(const std::string& text)
{
    auto it = first_match(meeting_list, text, date_text_of);
    return it == meeting_list.end() ? nullptr : &*it;
}

void system_tracking::remove_requirement(const std::string& text) { remove_first(requirement_list, text, heading_of); }
void system_tracking::remove_test_case(const std::string& text) { remove_first(test_case_list, text, title_of); }
void system_tracking::remove_meeting(const std::string& text) { remove_first(meeting_list, text, date_text_of); }

template <class List, class DisplayText>
void system_tracking::remove_first(List& list, const std::string& text, DisplayText display_text)
{
    auto it = first_match(list, text, display_text);
    if (it == list.end())
        return;
    drop_links_to(&*it);
    erase_at(list, static_cast<int>(std::distance(list.begin(), it)));
}

template <class Action>
void system_tracking::for_each_record(Action action)
{
    for (auto& r : requirement_list)
        action(r);
    for (auto& t : test_case_list)
        action(t);
    for (auto& m : meeting_list)
        action(m);
}

// A removed record takes the links that designate it along: every record of the
// project then holds only links a reload of the saved file would give it.
void system_tracking::drop_links_to(const linkable* removed)
{
    information.drop_links_to(removed);
    for_each_record([removed](linkable& record) { record.drop_links_to(removed); });
}

void system_tracking::attach_document()
{
    for_each_record([this](linkable& record) { record.set_document(project_document); });
}

void system_tracking::build_registry()
{
    registry.clear();
    registry_positions_.clear();
    auto enter = [this](linkable& record) {
        registry_positions_.emplace(&record, static_cast<int>(registry.size()));
        registry.push_back(&record);
    };
    for (auto& m : meeting_list)
        enter(m);
    for (auto& r : requirement_list)
        enter(r);
    for (auto& t : test_case_list)
        enter(t);
}

int system_tracking::registry_index(const linkable* record) const
{
    // The positions remembered by build_registry answer in constant time while they
    // still match the registry. The registry is a public member: when it no longer
    // holds the remembered entry, or has grown or shrunk since (cleared after a failed
    // load, say), it is walked instead, so that no stale position is ever returned.
    auto it = registry_positions_.find(record);
    if (it != registry_positions_.end() && static_cast<std::size_t>(it->second) < registry.size() &&
        registry[static_cast<std::size_t>(it->second)] == record)
        return it->second;
    if (it == registry_positions_.end() && registry_positions_.size() == registry.size())
        return -1;
    for (std::size_t i = 0; i < registry.size(); ++i)
        if (registry[i] == record)
            return static_cast<int>(i);
    return -1;
}

void system_tracking::write_xml()
{
    xml_document& document = *project_document;
    document.set_active(true);
    xml_node root = document.document_element();
    if (root) {
        root.child_nodes().clear();
    } else {
        root = document.create_element("project");
        document.set_document_element(root);
    }
    // The sections take no namespace, also under a kept root with a prefix: the records
    // below them would take the prefix too, and their readers, which match child names
    // as written, would pass over source files, conditions and names on the next load.
    auto add_section = [&](const char* name) {
        const xml_node section = document.create_element(name);
        root.child_nodes().add(section);
        return section;
    };
    const xml_node project_info = add_section("project_info");
    add_section("meetings");
    add_section("requirements");
    add_section("testcases");
    const xml_node links = add_section("links");

    information.set_document(project_document);
    information.set_section("project_info");
    information.set_node(project_info);
    information.write_xml();
    write_records(requirement_list, "requirements");
    write_records(test_case_list, "testcases");
    write_records(meeting_list, "meetings");

    build_registry();
    auto write_links = [&](const linkable& source) {
        const std::string from = IntToStr(registry_index(&source));
        for (int c = 0; c < source.link_count(); ++c) {
            const xml_node link = links.add_child("link");
            xml_node from_attribute = document.create_attribute("from");
            from_attribute.set_node_value(from);
            xml_node to_attribute = document.create_attribute("to");
            to_attribute.set_node_value(IntToStr(registry_index(source.get_link(c))));
            link.attribute_nodes().add(from_attribute);
            link.attribute_nodes().add(to_attribute);
        }
    };
    for (const auto& m : meeting_list)
        write_links(m);
    for (const auto& r : requirement_list)
        write_links(r);
    for (const auto& t : test_case_list)
        write_links(t);
}

void system_tracking::read_xml()
{
    requirement_list.clear();
    test_case_list.clear();
    meeting_list.clear();
    registry.clear();
    registry_positions_.clear();

    xml_document& document = *project_document;
    document.set_active(true);
    const xml_node root = document.document_element();

    if (!read_records<implemented_requirement>(root, project_document, "requirements",
                                               [this](auto&& r) { requirement_list.push_back(std::move(r)); }))
        return;
    if (!read_records<test_case>(root, project_document, "testcases",
                                 [this](auto&& t) { test_case_list.push_back(std::move(t)); }))
        return;
    if (!read_records<meeting_minutes>(root, project_document, "meetings",
                                       [this](auto&& m) { meeting_list.push_back(std::move(m)); }))
        return;

    const xml_node links = root.child_nodes().find_node("links");
    if (!links)
        return;
    build_registry();
    const int size = static_cast<int>(registry.size());
    const int count = links.child_nodes().count();
    for (int k = 0; k < count; ++k) {
        const xml_node link = links.child_nodes().get(k);
        const xml_node from_attribute = link.attribute_nodes().find_node("from");
        const xml_node to_attribute = link.attribute_nodes().find_node("to");
        if (!from_attribute || !to_attribute)
            continue;
        const auto from_text = from_attribute.node_value();
        const auto to_text = to_attribute.node_value();
        if (!from_text || !to_text)
            continue;
        const int from = StrToInt(*from_text);
        const int to = StrToInt(*to_text);
        if (from >= 0 && from < size && to >= 0 && to < size)
            registry[static_cast<std::size_t>(from)]->add_link(registry[static_cast<std::size_t>(to)]);
    }

    const xml_node project_info = root.child_nodes().find_node("project_info");
    if (!project_info)
        return;
    project_information details;
    details.set_document(project_document);
    details.set_section("project_info");
    details.read_xml(0);
    set_information(details);
}
