/*
 * Lays out the editor of one condition and carries its two texts between the record and the
 * fields. load_record fills the fields and store_record writes both back, so typing by itself
 * changes only the window.
 */
#include "view_condition_editor.h"

#include "editor_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

Tform_condition_editor* form_condition_editor = nullptr;


Tform_condition_editor::Tform_condition_editor(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_condition_editor"));
    setWindowTitle(QStringLiteral("Condition editor"));
    TitleLabel->setText(QStringLiteral("Condition"));
    TitleDescriptionLabel->setText(
        QStringLiteral("Provide a brief description of the condition and then describe it in detail"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/clipboard.xpm")));

    // The places are fixed numbers: the brief covers y 104 to 122, the next label starts at 152
    // and the memo at 176, so a taller brief has to push the others down.
    Label2 = add_label(*this, "Label2", QStringLiteral("Brief"), 104, 112);
    brief = add_edit(*this, "brief", QRect(144, 104, 425, 19));

    Label1 = add_label(*this, "Label1", QStringLiteral("Description"), 104, 152);
    description = add_memo(*this, "description", QRect(104, 176, 465, 193));

    // The description comes before the brief, although it is shown below it.
    setTabOrder(btn_cancel, description);
    setTabOrder(description, brief);
}

void Tform_condition_editor::load_record()
{
    brief->setText(QString::fromStdString(edited->get_brief()));
    set_memo_text(*description, edited->get_description());
}

void Tform_condition_editor::store_record()
{
    // Both texts are stored as they stand, empty ones included.
    edited->set_brief(brief->text().toStdString());
    edited->set_description(memo_text(*description));
}
