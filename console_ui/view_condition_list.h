#pragma once
// What the three condition list dialogs (pre-conditions, post-conditions, steps) have
// in common: one line per condition of one list of a test case, showing its brief,
// with Add..., Edit... and Remove changing the test case at once. A new or changed
// condition is edited in the condition editor. They differ only in their texts, their
// picture and the list they edit, which each gives as a condition_list_kind.

#include "Test_case.h"
#include "record_editor.h"
#include "view_var_listing.h"

struct condition_list_kind {
    const char* object_name;
    const char* caption;
    const char* heading;
    const char* description;
    const char* list_caption;
    const char* picture;  // resource path
    // The list's four operations.
    void (test_case::*append)(const condition&);
    condition* (test_case::*at)(int);
    int (test_case::*count)() const;
    void (test_case::*remove)(int);
};

class condition_list_editor : public record_editor<test_case, Tform_var_listing>
{
    Q_OBJECT

public:
    condition_list_editor(const condition_list_kind& kind, QWidget* owner);

protected:
    // store_record is the base's, which does nothing: every change was made when the
    // button was pressed.
    void load_record() override;

    void btn_add_Click();
    void btn_edit_Click();
    void btn_remove_Click();

private:
    // The test case of the current showing; null when shown without a record.
    test_case* shown_case() const { return record ? edited : nullptr; }

    condition_list_kind kind_;
};
