#pragma once
// The list of minutes: one line per discussion item of a meeting (its description);
// items added and edited in the meeting item editor, and removed. The buttons change
// the meeting at once; Cancel puts back the whole meeting as it was shown.

#include "Meeting_minutes.h"
#include "record_editor.h"
#include "view_var_listing.h"

class Tform_list_of_minutes : public record_editor<meeting_minutes, Tform_var_listing>
{
    Q_OBJECT

public:
    explicit Tform_list_of_minutes(QWidget* owner = nullptr);

    void btn_add_Click();
    void btn_edit_Click();
    void btn_remove_Click();

protected:
    void load_record() override;
};

extern Tform_list_of_minutes* form_list_of_minutes;
