/*
 * Edits the discussion items of a meeting, one line per item, through the shared
 * form_meeting_item. Edit and Remove use the line number as the item's index, so lines and items
 * have to change together and keep the same order.
 */
#include "view_list_of_minutes.h"

#include "editor_window.h"
#include "view_meeting_item.h"

#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>

Tform_list_of_minutes* form_list_of_minutes = nullptr;

Tform_list_of_minutes::Tform_list_of_minutes(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_list_of_minutes"));
    setWindowTitle(QStringLiteral("List of minutes"));
    TitleHeadingLabel->setText(QStringLiteral("Minutes"));
    TitleDescriptionLabel->setText(QStringLiteral("Define the discussion points of the meeting"));
    Label1->setText(QStringLiteral("List of meeting minutes"));
    Label1->adjustSize();
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/minutes.xpm")));

    connect(btn_add_, &QPushButton::clicked, this, as_command(this, &Tform_list_of_minutes::btn_add_Click));
    connect(btn_edit_, &QPushButton::clicked, this, as_command(this, &Tform_list_of_minutes::btn_edit_Click));
    connect(btn_remove_, &QPushButton::clicked, this, as_command(this, &Tform_list_of_minutes::btn_remove_Click));
}

void Tform_list_of_minutes::load_record()
{
    for (int i = 0; i < edited->item_count(); ++i)
        add_line(edited->get_item(i)->get_description());
}

// Shown without a meeting, the buttons have nothing to change (edited would be the
// meeting of an earlier showing, perhaps long gone).
void Tform_list_of_minutes::btn_add_Click()
{
    if (!record)
        return;
    // The new item belongs to this command until Ok; any other result drops it before the line or
    // the meeting is touched.
    meeting_item item;
    if (exec_on(*form_meeting_item, &item) != modal_result_ok)
        return;
    add_line(item.get_description());
    edited->add_item(item);
}

void Tform_list_of_minutes::btn_edit_Click()
{
    const int line = selected_line();
    if (!record || line < 0)
        return;
    // The editor works on the meeting's own item, so nothing is added back after Ok; the
    // description is read again because it may have changed.
    if (exec_on(*form_meeting_item, edited->get_item(line)) == modal_result_ok)
        replace_selected_line(edited->get_item(line)->get_description());
}

void Tform_list_of_minutes::btn_remove_Click()
{
    const int line = selected_line();
    if (!record || line < 0)
        return;
    // The item and its line go together, otherwise the lines below would point one item too far.
    edited->remove_item(line);
    // takeItem does not destroy the line; it leaves that to the caller.
    delete listbox->takeItem(line);
}
