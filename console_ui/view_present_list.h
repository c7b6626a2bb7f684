#pragma once
// The list of those present at a meeting.

#include "view_attendance_list.h"

class Tform_present_list : public attendance_list_editor
{
    Q_OBJECT

public:
    explicit Tform_present_list(QWidget* owner = nullptr);
};

extern Tform_present_list* form_present_list;
