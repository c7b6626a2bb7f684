#pragma once
// The minutes of one meeting: who was present and absent, the items discussed and
// the date (whose short-date text is the label). Element `meeting`.

#include "Attendance_list.h"
#include "Linkable.h"
#include "Meeting_item.h"
#include "conversions.h"

#include <vector>

class meeting_minutes final : public linkable {
public:
    attendance_list& get_present_list() { return present_list_; }
    attendance_list& get_absent_list() { return absent_list_; }
    const attendance_list& get_present_list() const { return present_list_; }
    const attendance_list& get_absent_list() const { return absent_list_; }

    void add_item(const meeting_item& item);
    meeting_item* get_item(int index) { return &item_list_[static_cast<std::size_t>(index)]; }
    void remove_item(int index);
    int item_count() const { return static_cast<int>(item_list_.size()); }

    // Also sets the label to DateToStr of the date.
    void set_date(TDateTime date);
    TDateTime get_date() const { return date_; }

    void write_xml() override;
    void read_xml(int index) override;

private:
    attendance_list present_list_;
    attendance_list absent_list_;
    std::vector<meeting_item> item_list_;
    TDateTime date_ = 0.0;
};
