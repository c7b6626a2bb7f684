#include "view_requirement.h"

#include "conversions.h"
#include "editor_window.h"
#include "view_link_to_code.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

#include <limits>

Tform_requirement* form_requirement = nullptr;

Tform_requirement::Tform_requirement(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_requirement"));
    setWindowTitle(QStringLiteral("Requirement"));

    // Larger than the base: the header follows the width, Ok and Cancel the bottom.
    resize_window(762, 592, {664, 552}, {576, 552});

    TitleLabel->setText(QStringLiteral("Requirement editor"));
    TitleDescriptionLabel->setText(QStringLiteral(
        "Edit the requirement and link it to source code to indicate completion of the requirement"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/requirement_editor.xpm")));

    Label1 = add_label(*this, "Label1", QStringLiteral("Number"), 96, 152);
    Label2 = add_label(*this, "Label2", QStringLiteral("Heading"), 96, 192);
    Label3 = add_label(*this, "Label3", QStringLiteral("Description"), 96, 232);
    number = add_edit(*this, "number", QRect(176, 144, 57, 19));
    heading = add_edit(*this, "heading", QRect(176, 184, 505, 19));

    description = add_memo(*this, "description", QRect(96, 256, 585, 241));

    btn_link_source_code_ = add_editor_button(*this, QStringLiteral("btn_link_source_code_"),
                                              QStringLiteral("Link To Code"), QRect(576, 216, 107, 25));
    connect(btn_link_source_code_, &QPushButton::clicked, this, as_command(this, &Tform_requirement::btn_link_source_code_Click));

    setTabOrder(btn_cancel, number);
    setTabOrder(number, heading);
    setTabOrder(heading, description);
    setTabOrder(description, btn_link_source_code_);
}

void Tform_requirement::load_record()
{
    number->setText(QString::fromStdString(IntToStr(edited->get_number())));
    heading->setText(QString::fromStdString(edited->get_heading()));
    set_memo_text(*description, edited->get_description());
}

void Tform_requirement::store_record()
{
    // Text that is not an integer is stored as 0, without a message.
    edited->set_number(StrToIntDef(number->text().toStdString(), 0));
    edited->set_heading(heading->text().toStdString());
    edited->set_description(memo_text(*description));
}

// The source files go straight into the requirement shown here; the controls of this
// editor keep what was typed and are stored only by its own Ok.
void Tform_requirement::btn_link_source_code_Click()
{
    // Shown without a record, this editor has no requirement to pass on: edited may
    // still point to the one of an earlier showing, gone since.
    exec_on(*form_link_to_code, record ? edited : nullptr);
}
