/*
 * Binds the shared condition list editor to a test case's post-conditions by handing it texts, a
 * picture and four test_case members.
 */
#include "view_post_conditions.h"

Tform_post_conditions* form_post_conditions = nullptr;

namespace {

const condition_list_kind post_conditions = {
    "form_post_conditions",
    "Post-conditions",
    "List of post-conditions",
    "Define a list of post-conditions that must be satisfied after test steps were completed",
    "List of post-conditions",
    ":/pictures/clipboard.xpm",
    &test_case::add_postcondition,
    &test_case::get_postcondition,
    &test_case::postcondition_count,
    &test_case::remove_postcondition,
};

} // namespace

// The table has static storage, so it outlives every editor built from it.
Tform_post_conditions::Tform_post_conditions(QWidget* owner)
    : condition_list_editor(post_conditions, owner)
{
}
