/*
 * Sets up the shared attendance list editor for a meeting's absent members by giving the base a
 * function that picks that list and the dialog's texts.
 */
#include "view_absent_list.h"

Tform_absent_list* form_absent_list = nullptr;

Tform_absent_list::Tform_absent_list(QWidget* owner)
    : attendance_list_editor(
          [](meeting_minutes& meeting) -> attendance_list& { return meeting.get_absent_list(); },
          {"form_absent_list", "Absent list", "List absent members",
           "Define the list of people that were supposed to attend the meeting but were absent",
           "Members absent from meeting", "Specify the name of the person absent from the meeting"},
          owner)
{
}
