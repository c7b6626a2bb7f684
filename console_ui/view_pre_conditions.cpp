/*
 * Turns the shared condition list editor into one for a test case's pre-conditions, through a
 * table of texts and member pointers.
 */
#include "view_pre_conditions.h"

Tform_pre_conditions* form_pre_conditions = nullptr;

namespace {

// The entries are matched by position, and the four members must all concern the same list.
const condition_list_kind pre_conditions = {
    "form_pre_conditions",
    "Pre-conditions",
    "List of pre-conditions",
    "Define a list of pre-conditions that must be satisfied before the test steps may be executed",
    "List of test pre-conditions",
    ":/pictures/clipboard.xpm",
    &test_case::add_precondition,
    &test_case::get_precondition,
    &test_case::precondition_count,
    &test_case::remove_precondition,
};

} // namespace

Tform_pre_conditions::Tform_pre_conditions(QWidget* owner)
    : condition_list_editor(pre_conditions, owner)
{
}
