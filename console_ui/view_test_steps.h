#pragma once
// The steps list of a test case, one line per condition.

#include "view_condition_list.h"

class Tform_test_steps : public condition_list_editor
{
    Q_OBJECT

public:
    explicit Tform_test_steps(QWidget* owner = nullptr);
};

extern Tform_test_steps* form_test_steps;
