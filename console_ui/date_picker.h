#pragma once
// The date picker of the editors: a date only, shown in the machine's short date
// format, picked in a drop-down calendar or changed field by field in place (no free
// text). A right click opens the pop-up menu the editor gives it ("Goto today").

#include "conversions.h"

#include <QDate>
#include <QDateEdit>
#include <QRect>
#include <QString>

#include <string>

class QAction;
class QContextMenuEvent;
class QKeyEvent;
class QMenu;
class QShowEvent;

class date_picker : public QDateEdit
{
    Q_OBJECT

public:
    explicit date_picker(QWidget* parent = nullptr);

    // The picked date as a date-time value (midnight of that day); the value last
    // given to set_date while the picker still shows that value's day.
    TDateTime get_date() const;
    // Shows the date part of value (1 January 100 for an earlier day).
    void set_date(TDateTime value);

    // Opened by a right click; not owned (the editor's own menu).
    QMenu* pop_up_menu = nullptr;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Tab leaves the picker, as it leaves any other control; the arrow keys move
    // between the day, month and year.
    bool focusNextPrevChild(bool next) override;
    // F4 and Alt+Down open the calendar, as they open a drop-down list; Left and
    // Right go to the previous and next field at once.
    void keyPressEvent(QKeyEvent* event) override;
    // The short date format may have changed since the picker was built.
    void showEvent(QShowEvent* event) override;

private:
    // Opens the drop-down calendar as a click on the picker's arrow does.
    void open_calendar();

    TDateTime given_value_ = 0;
    QDate given_day_;
};

// A picker named component at place, with its pop-up menu (named menu_name, owned by
// parent) holding the one item "Goto today" (named today_name); the editor binds the
// item's action.
date_picker* add_date_picker(QWidget& parent, const char* component, const QRect& place, QMenu*& menu,
                             const char* menu_name, QAction*& today, const char* today_name);

// The short date format that the conversions use (short_date_parts), in the
// notation of QDate's display formats. The year has four digits, as DateToStr
// writes it.
QString qt_date_format();
