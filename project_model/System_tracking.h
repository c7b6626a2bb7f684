#pragma once
// The open project: its details and its three record lists, the look-ups by display
// text, and the project file's writer and reader.
//
// The lists are node-based, so a record never moves while it is in the project:
// trace links and editors hold plain pointers to records.

#include "Meeting_minutes.h"
#include "Project_information.h"
#include "Requirement.h"
#include "Test_case.h"
#include "xml_document.h"

#include <list>
#include <string>
#include <unordered_map>
#include <vector>

class system_tracking {
public:
    system_tracking() = default;
    system_tracking(const system_tracking&) = delete;
    system_tracking& operator=(const system_tracking&) = delete;

    void add_requirement(const implemented_requirement& record);
    void add_test_case(const test_case& record);
    void add_meeting(const meeting_minutes& record);

    // The first record whose display text equals text byte for byte, or null.
    implemented_requirement* find_requirement(const std::string& text);
    test_case* find_test_case(const std::string& text);
    // A meeting's display text is DateToStr of its date, formed at each comparison.
    meeting_minutes* find_meeting(const std::string& text);

    // Remove the first record with that display text, if any, and every trace link
    // in the project that designates it.
    void remove_requirement(const std::string& text);
    void remove_test_case(const std::string& text);
    void remove_meeting(const std::string& text);

    // Gives every record of the three lists project_document as its document.
    void attach_document();
    void set_information(const project_information& record) { information = record; }

    // Rebuilds the tree of project_document from the project.
    void write_xml();
    // Replaces the records with those of project_document.
    void read_xml();
    void build_registry();
    // The registry position of record, or -1.
    int registry_index(const linkable* record) const;

    project_information information;
    std::list<implemented_requirement> requirement_list;
    std::list<test_case> test_case_list;
    std::list<meeting_minutes> meeting_list;
    std::vector<linkable*> registry;
    xml_document* project_document = nullptr;

private:
    template <class List, class DisplayText>
    void remove_first(List& list, const std::string& text, DisplayText display_text);
    void drop_links_to(const linkable* removed);
    // Every requirement, then every test case, then every meeting, in list order.
    template <class Action>
    void for_each_record(Action action);
    // Registry positions by record, for constant-time look-up.
    std::unordered_map<const linkable*, int> registry_positions_;
};
