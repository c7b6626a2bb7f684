#include "view_meeting_minutes.h"

#include "date_picker.h"
#include "editor_window.h"
#include "view_absent_list.h"
#include "view_list_of_minutes.h"
#include "view_present_list.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>

Tform_meeting_minutes* form_meeting_minutes = nullptr;

Tform_meeting_minutes::Tform_meeting_minutes(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_meeting_minutes"));
    setWindowTitle(QStringLiteral("Meeting minutes"));
    // Smaller than the base: the header spans the new width, Ok and Cancel move up.
    resize_window(723, 359, {632, 320}, {544, 320});

    TitleLabel->setText(QStringLiteral("Meeting editor"));
    TitleDescriptionLabel->setText(QStringLiteral(
        "Take minutes of a meeting, specify who was present/absent and write down the details of the meeting"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/meeting_minutes.xpm")));

    Label1 = add_label(*this, "Label1", QStringLiteral("Date of meeting"), 128, 133);
    date = add_date_picker(*this, "date", QRect(224, 125, 186, 21), quick_date, "quick_date", mo_today,
                           "mo_today");

    btn_present = add_editor_button(*this, QStringLiteral("btn_present"), QStringLiteral("Present..."),
                                    QRect(437, 124, 75, 25));
    btn_absent = add_editor_button(*this, QStringLiteral("btn_absent"), QStringLiteral("Absent..."),
                                   QRect(437, 164, 75, 25));
    btn_minutes = add_editor_button(*this, QStringLiteral("btn_minutes"), QStringLiteral("Minutes..."),
                                    QRect(437, 204, 75, 25));

    setTabOrder(btn_cancel, date);
    setTabOrder(date, btn_present);
    setTabOrder(btn_present, btn_absent);
    setTabOrder(btn_absent, btn_minutes);

    connect(btn_present, &QPushButton::clicked, this, as_command(this, &Tform_meeting_minutes::btn_presentClick));
    connect(btn_absent, &QPushButton::clicked, this, as_command(this, &Tform_meeting_minutes::btn_absentClick));
    connect(btn_minutes, &QPushButton::clicked, this, as_command(this, &Tform_meeting_minutes::btn_minutesClick));
    connect(mo_today, &QAction::triggered, this, as_command(this, &Tform_meeting_minutes::mo_todayClick));
}

void Tform_meeting_minutes::load_record()
{
    date->set_date(edited->get_date());
}

void Tform_meeting_minutes::store_record()
{
    // The names and items were changed in place by the sub-dialogs.
    edited->set_date(date->get_date());
}

// The picker is neither read nor refilled around the sub-dialogs: a date picked
// before is still pending and only Ok stores it. What a sub-dialog did to the meeting
// stays there, so its result does not matter.
void Tform_meeting_minutes::btn_presentClick()
{
    exec_on(*form_present_list, record);
}

void Tform_meeting_minutes::btn_absentClick()
{
    exec_on(*form_absent_list, record);
}

void Tform_meeting_minutes::btn_minutesClick()
{
    exec_on(*form_list_of_minutes, record);
}

void Tform_meeting_minutes::mo_todayClick()
{
    date->set_date(Date());
}
