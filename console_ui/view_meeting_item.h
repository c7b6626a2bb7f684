#pragma once
// The meeting item editor: what was discussed, the action required, who is
// responsible, when it is due, and whether and when it was completed.

#include "Meeting_item.h"
#include "record_editor.h"
#include "view_var_dialog.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class date_picker;

class Tform_meeting_item : public record_editor<meeting_item, Tform_var_dialog>
{
    Q_OBJECT

public:
    explicit Tform_meeting_item(QWidget* owner = nullptr);

    QLabel* Label1;
    QPlainTextEdit* description;
    QLabel* Label2;
    QPlainTextEdit* action_required;
    QLabel* Label3;
    QLineEdit* responsibility;
    QLabel* Label4;
    date_picker* due_by;
    QCheckBox* completed;
    QLabel* Label5;
    date_picker* completed_on;
    QMenu* quick_date1;   // the pop-up menu of due_by
    QAction* mo_today;    // its "Goto today"
    QMenu* quick_date2;   // the pop-up menu of completed_on
    QAction* mo_today_2;  // its "Goto today"

    void mo_todayClick();
    void mo_today_2Click();

protected:
    void load_record() override;
    void store_record() override;
};

extern Tform_meeting_item* form_meeting_item;
