/*
 * Points the shared attendance list editor at a meeting's list of those present and gives it the
 * matching texts.
 */
#include "view_present_list.h"

Tform_present_list* form_present_list = nullptr;

// The lambda needs its explicit reference return type: a deduced one would be a copy, not the
// meeting's own list.
Tform_present_list::Tform_present_list(QWidget* owner)
    : attendance_list_editor(
          [](meeting_minutes& meeting) -> attendance_list& { return meeting.get_present_list(); },
          {"form_present_list", "Present list", "List of those present",
           "List the people that were present at the meeting", "List of members present at meeting",
           "Specify the name of the person present at the meeting"},
          owner)
{
}
