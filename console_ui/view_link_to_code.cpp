/*
 * Edits the source files linked to a requirement, using the list box as the working copy.
 * load_record makes a line of each file, and store_record builds the files again from the lines,
 * in line order.
 */
#include "view_link_to_code.h"

#include "prompts.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

Tform_link_to_code* form_link_to_code = nullptr;

namespace {

// The same prompt for Add and Edit, starting with an empty name. Any path is taken as
// it comes: the file is never opened or tested.
bool prompt_for_source_file(std::string& path)
{
    // On false the callers ignore the path, so an Edit that is given up keeps the old line. The
    // last argument asks for a file to open; Save in view_main.cpp passes true instead.
    path.clear();
    return PromptForFileName(path, "Any file (*.*)|*.*", "", "Select a source code file", "", false);
}

} // namespace

Tform_link_to_code::Tform_link_to_code(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_link_to_code"));
    setWindowTitle(QStringLiteral("Link requirement to source code"));
    TitleHeadingLabel->setText(QStringLiteral("Source code linkage"));
    TitleDescriptionLabel->setText(QStringLiteral(
        "Linking to various source files serves as a trace that a particular requirement has been implemented"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/link_to_code.xpm")));
    Label1->setText(QStringLiteral("Source code items linked to this requirement"));
    Label1->adjustSize();

    connect(btn_add_, &QPushButton::clicked, this, as_command(this, &Tform_link_to_code::btn_addClick));
    connect(btn_edit_, &QPushButton::clicked, this, as_command(this, &Tform_link_to_code::btn_editClick));
    connect(btn_remove_, &QPushButton::clicked, this, as_command(this, &Tform_link_to_code::btn_removeClick));
}

void Tform_link_to_code::load_record()
{
    for (int i = 0; i < edited->source_code_count(); ++i)
        add_line(edited->get_source_code(i).get_filename());
}

void Tform_link_to_code::store_record()
{
    // Without clearing first the files would double up: two files loaded and one line added must
    // store three, not five. Each source_code is made anew from its path alone.
    edited->clear_source_codes();
    for (int i = 0; i < listbox->count(); ++i)
        edited->add_source_code(source_code(line_entry(i)));
}

// Shown without a requirement, the lines would go nowhere: the buttons do nothing.
void Tform_link_to_code::btn_addClick()
{
    if (!record)
        return;
    std::string path;
    if (prompt_for_source_file(path))
        add_line(path);
}

void Tform_link_to_code::btn_editClick()
{
    if (!record || selected_line() < 0)
        return;
    std::string path;
    if (prompt_for_source_file(path))
        replace_selected_line(path);
}

void Tform_link_to_code::btn_removeClick()
{
    // A negative number means that no line is selected.
    const int line = selected_line();
    // takeItem gives up the line, so it is deleted here; the requirement keeps the file until
    // store_record runs.
    if (record && line >= 0)
        delete listbox->takeItem(line);
}
