/*
 * Edits one of a meeting's attendance lists in a list box. A function given to the constructor
 * picks the list out of the meeting, so the same code serves each kind of attendance. The line
 * number doubles as the index of the name, so a button that changes the lines makes the same
 * change to the names.
 */
#include "view_attendance_list.h"

#include "prompts.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

attendance_list_editor::attendance_list_editor(list_of_meeting names, const texts& texts, QWidget* owner)
    : record_editor(owner)
    , names_(names)
    , prompt_(texts.prompt)
{
    setObjectName(QString::fromUtf8(texts.component));
    setWindowTitle(QString::fromUtf8(texts.caption));
    TitleHeadingLabel->setText(QString::fromUtf8(texts.heading));
    TitleDescriptionLabel->setText(QString::fromUtf8(texts.description));
    Label1->setText(QString::fromUtf8(texts.list_caption));
    Label1->adjustSize();
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/attendance.xpm")));

    connect(btn_add_, &QPushButton::clicked, this, as_command(this, &attendance_list_editor::btn_add_Click));
    connect(btn_edit_, &QPushButton::clicked, this, as_command(this, &attendance_list_editor::btn_edit_Click));
    connect(btn_remove_, &QPushButton::clicked, this, as_command(this, &attendance_list_editor::btn_remove_Click));
}

void attendance_list_editor::load_record()
{
    const attendance_list& names = names_(*edited);
    for (int i = 0; i < names.count(); ++i)
        add_line(names.get(i));
}

// The name is both the starting text and the answer; on false the callers leave the lines and the
// meeting as they were.
bool attendance_list_editor::query_name(std::string& name) const
{
    return InputQuery("Name of person", prompt_, name);
}

// Shown without a meeting, the buttons have nothing to change (edited would be the
// meeting of an earlier showing, perhaps long gone).
void attendance_list_editor::btn_add_Click()
{
    if (!record)
        return;
    std::string name;
    if (!query_name(name))
        return;
    add_line(name);
    names_(*edited).add(name);
}

void attendance_list_editor::btn_edit_Click()
{
    const int line = selected_line();
    if (!record || line < 0)
        return;
    // A copy, so a query that is given up leaves the meeting's own name untouched.
    std::string name = names_(*edited).get(line);
    if (!query_name(name))
        return;
    replace_selected_line(name);
    names_(*edited).set(line, name);
}

void attendance_list_editor::btn_remove_Click()
{
    const int line = selected_line();
    if (!record || line < 0)
        return;
    names_(*edited).remove(line);
    // takeItem hands the line over to the caller, who has to delete it.
    delete listbox->takeItem(line);
}
