#pragma once
// The condition editor: the brief and the description of one condition (a
// pre-condition, post-condition or step), edited in place. Its comment and passed
// flag are kept as they are.

#include "Condition.h"
#include "record_editor.h"
#include "view_var_dialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class Tform_condition_editor : public record_editor<condition, Tform_var_dialog>
{
    Q_OBJECT

public:
    explicit Tform_condition_editor(QWidget* owner = nullptr);

    QLabel* Label2;
    QLineEdit* brief;
    QLabel* Label1;
    QPlainTextEdit* description;

protected:
    void load_record() override;
    void store_record() override;
};

extern Tform_condition_editor* form_condition_editor;
