#pragma once
// The post-conditions list of a test case, one line per condition.

#include "view_condition_list.h"

class Tform_post_conditions : public condition_list_editor
{
    Q_OBJECT

public:
    explicit Tform_post_conditions(QWidget* owner = nullptr);
};

extern Tform_post_conditions* form_post_conditions;
