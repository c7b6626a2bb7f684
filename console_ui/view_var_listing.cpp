#include "view_var_listing.h"

#include "editor_window.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QPixmap>

Tform_var_listing* form_var_listing = nullptr;

Tform_var_listing::Tform_var_listing(QWidget* owner)
    : editor_protocol(owner)
{
    setObjectName(QStringLiteral("form_var_listing"));
    set_up_editor_window(*this, 837, 437);

    const editor_header header = add_editor_header(*this, QStringLiteral("TitleHeadingLabel"));
    Panel1 = header.panel;
    Image1 = header.image;
    TitleHeadingLabel = header.title;
    TitleDescriptionLabel = header.description;
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/var_listing.xpm")));

    Label1 = new QLabel(QStringLiteral("Label"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(96, 104);

    listbox = add_list_box(*this, "listbox", QRect(96, 128, 473, 225));
    // Once a line is deleted no line is selected, so a second Remove (or an Edit)
    // does nothing until the user picks a line; Qt would select the next line.
    connect(listbox->model(), &QAbstractItemModel::rowsRemoved, listbox, &QListWidget::clearSelection);

    btn_add_ = add_editor_button(*this, QStringLiteral("btn_add_"), QStringLiteral("Add..."), QRect(584, 128, 75, 25));
    btn_edit_ = add_editor_button(*this, QStringLiteral("btn_edit_"), QStringLiteral("Edit..."), QRect(584, 168, 75, 25));
    btn_remove_ = add_editor_button(*this, QStringLiteral("btn_remove_"), QStringLiteral("Remove"),
                                    QRect(584, 208, 75, 25));
    btn_ok_ = add_editor_button(*this, QStringLiteral("btn_ok_"), QStringLiteral("Ok"), QRect(744, 400, 75, 25));
    btn_cancel_ = add_editor_button(*this, QStringLiteral("btn_cancel_"), QStringLiteral("Cancel"),
                                    QRect(656, 400, 75, 25));
    // Enter presses Ok wherever the focus is, except on another button.
    for (QPushButton* button : {btn_add_, btn_edit_, btn_remove_, btn_cancel_})
        button->setAutoDefault(true);
    btn_ok_->setDefault(true);

    setTabOrder(btn_ok_, btn_cancel_);
    setTabOrder(btn_cancel_, listbox);
    setTabOrder(listbox, btn_add_);
    setTabOrder(btn_add_, btn_edit_);
    setTabOrder(btn_edit_, btn_remove_);
    escape_button = btn_cancel_;

    connect(btn_ok_, &QPushButton::clicked, this, as_command(this, &Tform_var_listing::btn_ok_Click));
    connect(btn_cancel_, &QPushButton::clicked, this, as_command(this, &Tform_var_listing::btn_cancel_Click));
}

// The line keeps the text it was given, so that an editor that writes its entries
// back from the lines loses no line break.
void Tform_var_listing::add_line(const std::string& text)
{
    auto* item = new QListWidgetItem(list_line_text(text));
    item->setData(Qt::UserRole, QString::fromStdString(text));
    listbox->addItem(item);
}

void Tform_var_listing::replace_selected_line(const std::string& text)
{
    const int line = selected_line();
    if (line < 0)
        return;
    listbox->item(line)->setText(list_line_text(text));
    listbox->item(line)->setData(Qt::UserRole, QString::fromStdString(text));
}

std::string Tform_var_listing::line_entry(int line) const
{
    return listbox->item(line)->data(Qt::UserRole).toString().toStdString();
}

int Tform_var_listing::selected_line() const
{
    return selected_row(*listbox);
}

void Tform_var_listing::FormShow()
{
    // Ok is first in the tab order: it has the focus, so Space presses it rather
    // than selecting a line.
    btn_ok_->setFocus(Qt::TabFocusReason);
    listbox->clear();
    editor_protocol::FormShow();
}
