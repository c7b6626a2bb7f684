#pragma once
// What the lists of those present and absent have in common: one line per name of
// one of the meeting's attendance lists, names added, edited and removed through the
// one-line text query. The buttons change the meeting at once; Cancel puts back the
// whole meeting as it was shown.

#include "Meeting_minutes.h"
#include "record_editor.h"
#include "view_var_listing.h"

#include <string>

class attendance_list_editor : public record_editor<meeting_minutes, Tform_var_listing>
{
    Q_OBJECT

public:
    // The attendance list of a meeting that the editor edits.
    using list_of_meeting = attendance_list& (*)(meeting_minutes&);

    struct texts {
        const char* component;    // the instance's name
        const char* caption;
        const char* heading;
        const char* description;
        const char* list_caption; // Label1, above the list
        const char* prompt;       // of the name query
    };

    attendance_list_editor(list_of_meeting names, const texts& texts, QWidget* owner);

    void btn_add_Click();
    void btn_edit_Click();
    void btn_remove_Click();

protected:
    void load_record() override;

private:
    bool query_name(std::string& name) const;

    list_of_meeting names_;
    std::string prompt_;
};
