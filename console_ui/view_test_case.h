#pragma once
// The test case editor: a test case's title, and the way into its three condition
// lists (pre-conditions, post-conditions, steps), which change the test case in place.
//
// Besides the one window created at start-up, any number of editors may be created
// and shown on a record of their own (set record, then exec()); each keeps its own
// snapshot, and all of them open the same three list dialogs.

#include "Test_case.h"
#include "record_editor.h"
#include "view_var_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

class Tform_test_case : public record_editor<test_case, Tform_var_dialog>
{
    Q_OBJECT

public:
    explicit Tform_test_case(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* heading;
    QPushButton* btn_pre_conditions_;
    QPushButton* btn_post_conditions_;
    QPushButton* btn_steps_;

protected:
    void load_record() override;
    void store_record() override;

    // Open the list dialogs on the test case being edited; the heading box is left
    // as the user typed it.
    void btn_pre_conditions_Click();
    void btn_post_conditions_Click();
    void btn_steps_Click();
};

extern Tform_test_case* form_test_case;
