#pragma once
// The meeting editor: the meeting's date, and the buttons that open the lists of
// those present and absent and the list of minutes on the same meeting. Besides the
// global instance used by the main window, other windows may create their own
// (new Tform_meeting_minutes, record set, exec()); all of them open the same global
// sub-dialogs.

#include "Meeting_minutes.h"
#include "record_editor.h"
#include "view_var_dialog.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class date_picker;

class Tform_meeting_minutes : public record_editor<meeting_minutes, Tform_var_dialog>
{
    Q_OBJECT

public:
    explicit Tform_meeting_minutes(QWidget* owner = nullptr);

    QLabel* Label1;
    date_picker* date;
    QPushButton* btn_present;
    QPushButton* btn_absent;
    QPushButton* btn_minutes;
    QMenu* quick_date;  // the pop-up menu of date
    QAction* mo_today;  // "Goto today"

    void btn_presentClick();
    void btn_absentClick();
    void btn_minutesClick();
    void mo_todayClick();

protected:
    void load_record() override;
    void store_record() override;
};

extern Tform_meeting_minutes* form_meeting_minutes;
