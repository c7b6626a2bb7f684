#pragma once
// The pre-conditions list of a test case, one line per condition.

#include "view_condition_list.h"

class Tform_pre_conditions : public condition_list_editor
{
    Q_OBJECT

public:
    explicit Tform_pre_conditions(QWidget* owner = nullptr);
};

extern Tform_pre_conditions* form_pre_conditions;
