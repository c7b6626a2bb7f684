#pragma once
// The requirement editor: a requirement's number, heading and description, edited in
// place; "Link To Code" opens the source-file list on the same requirement.

#include "Requirement.h"
#include "record_editor.h"
#include "view_var_dialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tform_requirement : public record_editor<implemented_requirement, Tform_var_dialog>
{
    Q_OBJECT

public:
    explicit Tform_requirement(QWidget* owner = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* number;
    QLineEdit* heading;
    QPlainTextEdit* description;
    QPushButton* btn_link_source_code_;

protected:
    void load_record() override;
    void store_record() override;

    void btn_link_source_code_Click();
};

extern Tform_requirement* form_requirement;
