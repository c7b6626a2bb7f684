#pragma once
// The project details editor: the project's name, the problem to be solved and the
// solution approach, edited in place on the project's information.

#include "Project_information.h"
#include "record_editor.h"
#include "view_var_dialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class Tform_project_details : public record_editor<project_information, Tform_var_dialog>
{
    Q_OBJECT

public:
    explicit Tform_project_details(QWidget* owner = nullptr);

    QLabel* Label1;
    QLineEdit* name;
    QLabel* Label2;
    QPlainTextEdit* problem;
    QLabel* Label3;
    QPlainTextEdit* solution;

protected:
    void load_record() override;
    void store_record() override;
};

extern Tform_project_details* form_project_details;
