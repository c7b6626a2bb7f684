/*
 * Edits one of a test case's condition lists, reaching it through the member function pointers in
 * kind_. Conditions are changed in the shared form_condition_editor. The line number is the index
 * handed to the test case, so lines and conditions must stay in step.
 */
#include "view_condition_list.h"

#include "editor_window.h"
#include "view_condition_editor.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

condition_list_editor::condition_list_editor(const condition_list_kind& kind, QWidget* owner)
    : record_editor(owner)
    , kind_(kind)
{
    setObjectName(QString::fromLatin1(kind.object_name));
    setWindowTitle(QString::fromUtf8(kind.caption));
    TitleHeadingLabel->setText(QString::fromUtf8(kind.heading));
    TitleDescriptionLabel->setText(QString::fromUtf8(kind.description));
    Label1->setText(QString::fromUtf8(kind.list_caption));
    Label1->adjustSize();
    Image1->setPixmap(QPixmap(QString::fromLatin1(kind.picture)));

    connect(btn_add_, &QPushButton::clicked, this, as_command(this, &condition_list_editor::btn_add_Click));
    connect(btn_edit_, &QPushButton::clicked, this, as_command(this, &condition_list_editor::btn_edit_Click));
    connect(btn_remove_, &QPushButton::clicked, this, as_command(this, &condition_list_editor::btn_remove_Click));
}

void condition_list_editor::load_record()
{
    // The brackets around edited->*kind_.count are needed: a call binds tighter than ->*.
    for (int i = 0; i < (edited->*kind_.count)(); ++i)
        add_line((edited->*kind_.at)(i)->get_brief());
}

void condition_list_editor::btn_add_Click()
{
    test_case* shown = shown_case();
    if (!shown)
        return;
    // Local to this command: unless the editor ends with Ok, it is dropped and the test case never
    // sees it.
    condition created;
    if (exec_on(*form_condition_editor, &created) != modal_result_ok)
        return;
    // Line and condition both come last: line i stays condition i.
    add_line(created.get_brief());
    (shown->*kind_.append)(created);
}

void condition_list_editor::btn_edit_Click()
{
    test_case* shown = shown_case();
    const int line = selected_line();
    if (!shown || line < 0)
        return;
    // The editor gets the test case's own condition, not a copy, so after Ok only the line's text
    // is left to bring up to date.
    condition* entry = (shown->*kind_.at)(line);
    if (exec_on(*form_condition_editor, entry) == modal_result_ok)
        replace_selected_line(entry->get_brief());
}

void condition_list_editor::btn_remove_Click()
{
    test_case* shown = shown_case();
    const int line = selected_line();
    if (!shown || line < 0)
        return;
    (shown->*kind_.remove)(line);
    delete listbox->takeItem(line);
}
