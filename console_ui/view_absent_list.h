#pragma once
// The list of those who were to attend a meeting but were absent.

#include "view_attendance_list.h"

class Tform_absent_list : public attendance_list_editor
{
    Q_OBJECT

public:
    explicit Tform_absent_list(QWidget* owner = nullptr);
};

extern Tform_absent_list* form_absent_list;
