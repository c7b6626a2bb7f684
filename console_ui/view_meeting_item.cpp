/*
 * Builds the window for editing one meeting item and moves the item's values between the record
 * and the widgets. The constructor creates the controls at fixed positions, sets the tab order and
 * connects the two menu actions. load_record copies the record that edited points to into the
 * widgets, and store_record copies the widgets back. Between those two calls the user's changes
 * live only in the widgets, so a new field needs a line in both methods.
 */
#include "view_meeting_item.h"

#include "editor_window.h"

#include "date_picker.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

// Starts null and is not set by the constructor; code that uses it needs it assigned first.
Tform_meeting_item* form_meeting_item = nullptr;

Tform_meeting_item::Tform_meeting_item(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_meeting_item"));
    setWindowTitle(QStringLiteral("Meeting item"));
    // Larger than the base: the header spans the new width, Ok and Cancel move down.
    resize_window(801, 618, {712, 584}, {624, 584});

    TitleLabel->setText(QStringLiteral("Meeting item editor"));
    // 697 wide as designed; the text takes two lines in fonts wider than the designed one.
    TitleDescriptionLabel->setWordWrap(true);
    // Top alignment keeps a text that fits on one line at the upper edge of the two-line label.
    TitleDescriptionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The height follows the font in use: a line spacing of 16 gives a label 32 high.
    TitleDescriptionLabel->resize(697, 2 * TitleDescriptionLabel->fontMetrics().lineSpacing());
    TitleDescriptionLabel->setText(
        QStringLiteral("Define the item that was discussed, the required actions and who is responsible for it "
                       "and address it by indicating that it is complete "));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/minutes.xpm")));

    // Positions are absolute, so a label and its field must be moved together. Each memo starts 24
    // below its label: 136 to 160, then 272 to 296.
    Label1 = add_label(*this, "Label1", QStringLiteral("Description"), 111, 136);
    description = add_memo(*this, "description", QRect(111, 160, 545, 89));
    Label2 = add_label(*this, "Label2", QStringLiteral("Action required"), 111, 272);
    action_required = add_memo(*this, "action_required", QRect(111, 296, 545, 89));

    Label3 = add_label(*this, "Label3", QStringLiteral("Responsibility"), 111, 408);
    responsibility = add_edit(*this, "responsibility", QRect(199, 400, 121, 19));

    Label4 = add_label(*this, "Label4", QStringLiteral("Due by"), 343, 408);
    due_by = add_date_picker(*this, "due_by", QRect(471, 400, 186, 21), quick_date1, "quick_date1", mo_today,
                             "mo_today");

    completed = new QCheckBox(QStringLiteral("Completed"), this);
    completed->setObjectName(QStringLiteral("completed"));
    completed->setGeometry(111, 440, 97, 17);

    Label5 = add_label(*this, "Label5", QStringLiteral("Completed on"), 343, 440);
    completed_on = add_date_picker(*this, "completed_on", QRect(471, 432, 186, 21), quick_date2,
                                   "quick_date2", mo_today_2, "mo_today_2");

    // Each call places its second widget after its first, so the calls must run in chain order.
    // Completed comes before the two date pickers.
    setTabOrder(btn_cancel, description);
    setTabOrder(description, action_required);
    setTabOrder(action_required, responsibility);
    setTabOrder(responsibility, completed);
    setTabOrder(completed, due_by);
    setTabOrder(due_by, completed_on);

    // Must follow the add_date_picker calls, which supply mo_today and mo_today_2; before them
    // both pointers are uninitialised.
    connect(mo_today, &QAction::triggered, this, as_command(this, &Tform_meeting_item::mo_todayClick));
    connect(mo_today_2, &QAction::triggered, this, as_command(this, &Tform_meeting_item::mo_today_2Click));
}

// Needs edited to point to an item, as it is dereferenced unchecked.
void Tform_meeting_item::load_record()
{
    set_memo_text(*description, edited->get_description());
    set_memo_text(*action_required, edited->get_action());
    responsibility->setText(QString::fromStdString(edited->get_owner()));
    completed->setChecked(edited->is_complete());
    due_by->set_date(edited->get_due());
    completed_on->set_date(edited->get_completion());
}

void Tform_meeting_item::store_record()
{
    edited->set_description(memo_text(*description));
    edited->set_action(memo_text(*action_required));
    edited->set_owner(responsibility->text().toStdString());
    // The completion date is kept also while the item is not completed.
    edited->set_completed(completed->isChecked(), completed_on->get_date());
    edited->set_due(due_by->get_date());
}

// Changes the picker alone; the item keeps its old due date until store_record runs.
void Tform_meeting_item::mo_todayClick()
{
    due_by->set_date(Date());
}

void Tform_meeting_item::mo_today_2Click()
{
    completed_on->set_date(Date());
}
