/*
 * Reuses the condition list editor for the steps of a test case, by giving it the step members of
 * test_case in place of condition members.
 */
#include "view_test_steps.h"

Tform_test_steps* form_test_steps = nullptr;

namespace {

const condition_list_kind test_steps = {
    "form_test_steps",
    "Test steps",
    "List of test steps",
    "Define the steps required for this test case",
    "List of steps for the test case",
    ":/pictures/staircase.xpm",
    &test_case::add_step,
    &test_case::get_step,
    &test_case::step_count,
    &test_case::remove_step,
};

} // namespace

Tform_test_steps::Tform_test_steps(QWidget* owner)
    : condition_list_editor(test_steps, owner)
{
}
