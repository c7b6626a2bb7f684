#pragma once
// The source files that implement a requirement, one path per line. The buttons
// change only the lines; Ok rewrites the requirement's source files from them.

#include "Requirement.h"
#include "record_editor.h"
#include "view_var_listing.h"

class Tform_link_to_code : public record_editor<implemented_requirement, Tform_var_listing>
{
    Q_OBJECT

public:
    explicit Tform_link_to_code(QWidget* owner = nullptr);

protected:
    void load_record() override;
    void store_record() override;

    void btn_addClick();
    void btn_editClick();
    void btn_removeClick();
};

extern Tform_link_to_code* form_link_to_code;
