/*
 * Keeps a test case's title and its three condition lists, which share one pattern: add stores a
 * copy at the end, remove takes a position, get hands out a pointer for editing in place. Writing
 * and reading go through the same three lists.
 */
#pragma once
// A test case: a title (the label) and three ordered lists of conditions.
// Element `testcase` with `preconditions`, `postconditions` and `steps`.

#include "Condition.h"
#include "Linkable.h"

#include <string>
#include <vector>

class test_case final : public linkable {
public:
    // Also sets the label.
    void set_title(const std::string& title);
    const std::string& get_title() const { return title_; }

    void add_precondition(const condition& entry);
    // An index outside the list removes nothing; later entries move down by one.
    void remove_precondition(int index);
    // Points into the vector, so adding to or removing from this list can leave the pointer
    // dangling. The index is not checked.
    condition* get_precondition(int index) { return &precondition_list_[static_cast<std::size_t>(index)]; }
    int precondition_count() const { return static_cast<int>(precondition_list_.size()); }

    void add_postcondition(const condition& entry);
    void remove_postcondition(int index);
    condition* get_postcondition(int index) { return &postcondition_list_[static_cast<std::size_t>(index)]; }
    int postcondition_count() const { return static_cast<int>(postcondition_list_.size()); }

    void add_step(const condition& entry);
    void remove_step(int index);
    condition* get_step(int index) { return &step_list_[static_cast<std::size_t>(index)]; }
    int step_count() const { return static_cast<int>(step_list_.size()); }

    void write_xml() override;
    void read_xml(int index) override;

private:
    std::string title_;
    std::vector<condition> precondition_list_;
    std::vector<condition> postcondition_list_;
    std::vector<condition> step_list_;
};
