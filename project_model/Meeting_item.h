/*
 * Holds the plain values of one discussion item: its texts, owner, dates and completion state. It
 * overrides neither write_xml nor read_xml, so calling the inherited ones on an item does nothing;
 * the meeting goes through the getters and setters instead.
 */
#pragma once
// One discussion item of a meeting; its meeting writes and reads it.

#include "Linkable.h"
#include "conversions.h"

#include <string>

class meeting_item final : public linkable {
public:
    meeting_item() = default;

    void set_description(const std::string& text) { description_ = text; }
    const std::string& get_description() const { return description_; }
    void set_action(const std::string& text) { action_ = text; }
    const std::string& get_action() const { return action_; }
    void set_owner(const std::string& text) { owner_ = text; }
    const std::string& get_owner() const { return owner_; }
    void set_due(TDateTime due) { due_ = due; }
    TDateTime get_due() const { return due_; }
    // The flag and the completion date change only together.
    void set_completed(bool complete, TDateTime completion)
    {
        // Both values are stored as given, with no check that they agree.
        complete_ = complete;
        completion_ = completion;
    }
    bool is_complete() const { return complete_; }
    TDateTime get_completion() const { return completion_; }

private:
    std::string description_;
    std::string action_;
    std::string owner_;
    // A new item has both dates at 0.0 and is not complete.
    TDateTime due_ = 0.0;
    bool complete_ = false;
    TDateTime completion_ = 0.0;
};
