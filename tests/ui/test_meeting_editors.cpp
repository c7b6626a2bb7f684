// The meeting commands of the main window, the meeting editor and the lists of those
// present and absent, driven as the user drives them: Ctrl+M, Ctrl+Alt+M and the
// meeting list's pop-up menu, the editors' buttons, the name query and the date
// picker's "Goto today".

#include "application_main.h"
#include "date_picker.h"
#include "meeting_steps.h"
#include "prompts.h"
#include "view_absent_list.h"
#include "view_list_of_minutes.h"
#include "view_main.h"
#include "view_meeting_item.h"
#include "view_meeting_minutes.h"
#include "view_present_list.h"

#include "Meeting_minutes.h"
#include "System_tracking.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using names = std::vector<std::string>;

// Copies the names in list order into a vector, so that a whole attendance list can be compared
// with one EXPECT_EQ and a failure prints both lists. An empty list gives an empty vector.
names names_of(const attendance_list& list)
{
    names all;
    for (int i = 0; i < list.count(); ++i)
        all.push_back(list.get(i));
    return all;
}

// Replaces the whole contents of the list; names already in it are dropped first. Works on the
// list itself, so the meeting that owns it changes at once and an open list window would not be
// told.
void set_names(attendance_list& list, const names& all)
{
    // Removes from the front until nothing is left: the count is read again on each turn because
    // it shrinks with the removal, and index 0 stays valid as long as the count is above 0.
    while (list.count() > 0)
        list.remove(0);
    for (const std::string& name : all)
        list.add(name);
}

// Tests share the global form_* windows and write a script first: on_window and on_popup queue
// what to do in each window, in the order the windows come up, and only then does a key press or
// run() open the first of them. A step queued after that call comes too late for the modal windows
// it opens.
class MeetingEditors : public windows {
protected:
    void TearDown() override
    {
        // The casts give the braced list one element type, which the range-based for needs to
        // deduce it; the five window classes differ.
        for (QDialog* editor : {static_cast<QDialog*>(form_meeting_minutes), static_cast<QDialog*>(form_present_list),
                                static_cast<QDialog*>(form_absent_list), static_cast<QDialog*>(form_list_of_minutes),
                                static_cast<QDialog*>(form_meeting_item)})
            EXPECT_FALSE(editor->isVisible()) << editor->objectName().toStdString();
        // A backup is the snapshot a window takes when shown so that Cancel can put it back.
        // Whatever way a test ended its windows, none may keep a snapshot, or a later showing
        // could restore the data of an earlier one.
        EXPECT_TRUE(form_meeting_minutes->backup.empty());
        EXPECT_TRUE(form_present_list->backup.empty());
        EXPECT_TRUE(form_absent_list->backup.empty());
        EXPECT_TRUE(form_list_of_minutes->backup.empty());
        // The base class comes last, so the checks above see the windows as the test left them.
        windows::TearDown();
    }

    // The caller must have queued all steps before this call, since the shortcut opens the editor
    // modally and the script has to end it.
    static void new_meeting(modal_steps& steps) { press(steps, Qt::Key_M, Qt::ControlModifier); }
    static void edit_meeting(modal_steps& steps) { press(steps, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier); }

    // "Remove meeting" from the meeting list's pop-up menu.
    static void remove_meeting()
    {
        activate_main_window();
        modal_steps steps;
        // The menu runs its own event loop while it is open, so the click on its item has to be
        // queued before the right click that opens it.
        steps.on_popup([](QWidget* popup) {
            EXPECT_EQ(popup, form_main->menu_minutes);
            click_action(form_main->menu_minutes, form_main->mo_remove_meeting);
        });
        // The viewport is the target because a Qt item view receives its mouse events there and
        // not on the widget around it.
        EXPECT_TRUE(steps.run([] { right_click(form_main->tree_meetings->viewport()); }));
    }

    // This is the live list of the main window. Changing it directly, as the tests do with
    // clear(), leaves the lines of tree_meetings as they were until rebuild_lists runs, which
    // add_meeting below sees to.
    static std::list<meeting_minutes>& meetings() { return form_main->tracking.meeting_list; }

    // Returns the meeting stored in the list, not the local one it was made from. As the container
    // is a std::list, the reference stays valid while other meetings are added or removed, so
    // tests can hold it and compare its address with the editor's record. It ends with the removal
    // of that meeting or with clear().
    static meeting_minutes& add_meeting(TDateTime date, const names& present = {})
    {
        meeting_minutes meeting;
        meeting.set_date(date);
        set_names(meeting.get_present_list(), present);
        form_main->tracking.add_meeting(meeting);
        form_main->rebuild_lists();
        return meetings().back();
    }

    static names meeting_lines() { return lines_of(form_main->tree_meetings); }

    // Checks at once that the click did select the row, so that a later failure is not mistaken
    // for one of the editor. ASSERT_EQ returns from this helper only; the calling test goes on.
    static void select_meeting_line(int row)
    {
        QTreeWidget* list = form_main->tree_meetings;
        click_line(list, row);
        ASSERT_EQ(Tform_main::selected_line(list), list->topLevelItem(row));
    }

    // Gives the row of the selected line counted from 0, or -1 if no line is selected.
    static int selected_meeting_line()
    {
        QTreeWidgetItem* line = Tform_main::selected_line(form_main->tree_meetings);
        return line ? form_main->tree_meetings->indexOfTopLevelItem(line) : -1;
    }

    // Steps that open an attendance list from the meeting editor, run step in it and
    // end it with Ok.
    static void in_attendance_list(modal_steps& steps, bool present,
                                   const std::function<void(attendance_list_editor&)>& step,
                                   ending how = ending::ok_button)
    {
        // First step of two: the meeting editor must be the window on top when it runs. The
        // meeting editor is on top again after the list has ended, so callers queue a further step
        // for it.
        steps.on_window(form_meeting_minutes, [present](QWidget*) {
            QTest::mouseClick(present ? form_meeting_minutes->btn_present : form_meeting_minutes->btn_absent,
                              Qt::LeftButton);
        });
        // Both list windows are driven through their common base class, so one step function
        // serves the present and the absent list.
        attendance_list_editor* list = present ? static_cast<attendance_list_editor*>(form_present_list)
                                               : static_cast<attendance_list_editor*>(form_absent_list);
        // Captures by value, because the step runs after this function has returned. A reference
        // to the parameter step would then refer to a function object that may be gone.
        steps.on_window(list, [list, step, how](QWidget*) {
            step(*list);
            end_showing(list, how);
        });
    }

    // Queued as the last step, when the sub-dialogs have ended and the meeting editor is on top
    // again.
    static void end_meeting_editor(modal_steps& steps, ending how)
    {
        steps.on_window(form_meeting_minutes, [how](QWidget*) {
            end_showing(form_meeting_minutes, how);
        });
    }

    // Steps that add one item with this description through the list of minutes.
    static void add_minutes_item(modal_steps& steps, const char* description)
    {
        // Four steps follow the windows in and out: the meeting editor opens the list of minutes,
        // its Add opens the item editor, Ok there leads back to the list, and Ok in the list leads
        // back to the meeting editor, which stays open for the next step.
        steps.on_window(form_meeting_minutes,
                        [](QWidget*) { QTest::mouseClick(form_meeting_minutes->btn_minutes, Qt::LeftButton); });
        steps.on_window(form_list_of_minutes,
                        [](QWidget*) { QTest::mouseClick(form_list_of_minutes->btn_add_, Qt::LeftButton); });
        // Only the pointer to the text is captured, so the text must live until the script has
        // run; the string literals passed by the tests do.
        steps.on_window(form_meeting_item, [description](QWidget*) {
            QTest::mouseClick(form_meeting_item->description, Qt::LeftButton);
            QTest::keyClicks(form_meeting_item->description, QString::fromUtf8(description));
            QTest::mouseClick(form_meeting_item->btn_ok, Qt::LeftButton);
        });
        steps.on_window(form_list_of_minutes,
                        [](QWidget*) { QTest::mouseClick(form_list_of_minutes->btn_ok_, Qt::LeftButton); });
    }
};

// ---- New meeting ----------------------------------------------------------------------

// The new meeting is the last one, its line the last line, and the selected line stays
// selected. Untouched, the picker holds day 0.
TEST_F(MeetingEditors, NewMeetingWithOkIsAddedWithItsDateAsLine)
{
    struct new_case {
        const char* what;
        QDate picked;  // null: the picker is not touched
        TDateTime stored;
        const char* line;
    };
    // Day number 0 is 12/30/1899, which is why the untouched picker gives that line. The cases run
    // one after the other without clearing, so the second one finds the meeting of the first still
    // there.
    const std::vector<new_case> cases = {
        {"picker untouched", QDate(), 0.0, "12/30/1899"},
        {"picked day", QDate(2026, 3, 5), day(2026, 3, 5), "03/05/2026"},
    };
    // An older meeting with its line selected is there from the start, so that a new line that
    // took over the selection would show up as row 1 or 2 instead of 0.
    add_meeting(day(2020, 1, 2));
    select_meeting_line(0);
    for (const new_case& c : cases) {
        SCOPED_TRACE(c.what);
        modal_steps steps;
        steps.on_window(form_meeting_minutes, [&c](QWidget*) {
            Tform_meeting_minutes& d = *form_meeting_minutes;
            // Checked in the second pass too: a new showing starts from day 0 again.
            EXPECT_EQ(d.date->text(), QStringLiteral("12/30/1899"));
            if (c.picked.isValid())
                d.date->setDate(c.picked);
            QTest::mouseClick(d.btn_ok, Qt::LeftButton);
        });
        new_meeting(steps);
        const meeting_minutes& added = meetings().back();
        EXPECT_EQ(added.get_date(), c.stored);
        EXPECT_EQ(added.get_label(), c.line);
        EXPECT_EQ(meeting_lines().back(), c.line);
        EXPECT_EQ(selected_meeting_line(), 0);
        // The editor has let go of the meeting by the time the command returns, so nothing in it
        // refers to the entry just added.
        EXPECT_EQ(form_meeting_minutes->record, nullptr);
    }
    // Lines stand in the order of adding and not of date: 12/30/1899 comes after 01/02/2020.
    EXPECT_EQ(meeting_lines(), (names{"01/02/2020", "12/30/1899", "03/05/2026"}));
    EXPECT_EQ(meetings().size(), 3u);
}

// Whatever the sub-dialogs put into the new meeting goes with it.
TEST_F(MeetingEditors, NewMeetingEndedOtherwiseAddsNothing)
{
    // One object serves all three passes; each pass queues one answer and its single Add uses it
    // up.
    scripted_prompts answers;
    for (ending how : {ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        answers.answer_query("Ann");
        modal_steps steps;
        steps.on_window(form_meeting_minutes,
                        [](QWidget*) { form_meeting_minutes->date->setDate(QDate(2026, 3, 5)); });
        in_attendance_list(steps, true, [](attendance_list_editor& list) {
            QTest::mouseClick(list.btn_add_, Qt::LeftButton);
            // Exactly one name also shows that the pass before left nothing behind; a leftover
            // would make it Ann, Ann.
            EXPECT_EQ(lines_of(list.listbox), names{"Ann"});
        });
        add_minutes_item(steps, "Budget");
        // The sub-dialogs have been ended with Ok at this point, so what is thrown away here is
        // data they had already accepted.
        end_meeting_editor(steps, how);
        new_meeting(steps);
        EXPECT_TRUE(meetings().empty());
        EXPECT_TRUE(meeting_lines().empty());
    }
}

// The picker's pop-up menu has the one item "Goto today"; it sets the picker only, and
// Ok stores today.
TEST_F(MeetingEditors, GotoTodayInNewMeeting)
{
    const TDateTime today = Date();
    modal_steps steps;
    steps.on_window(form_meeting_minutes, [](QWidget*) { right_click(field_of(form_meeting_minutes->date)); });
    steps.on_popup([](QWidget* popup) {
        Tform_meeting_minutes& d = *form_meeting_minutes;
        EXPECT_EQ(popup, d.quick_date);
        // An ASSERT, because at(0) on the next line needs at least one action.
        ASSERT_EQ(d.quick_date->actions().size(), 1);
        EXPECT_EQ(d.quick_date->actions().at(0), d.mo_today);
        EXPECT_EQ(d.mo_today->text(), QStringLiteral("Goto today"));
        click_action(d.quick_date, d.mo_today);
    });
    // Runs when the pop-up menu has closed and the editor is on top again. The picker already
    // shows today here, while the meeting gets the date only through Ok.
    steps.on_window(form_meeting_minutes, [today](QWidget*) {
        EXPECT_EQ(form_meeting_minutes->date->get_date(), today);
        QTest::mouseClick(form_meeting_minutes->btn_ok, Qt::LeftButton);
    });
    new_meeting(steps);
    ASSERT_EQ(meetings().size(), 1u);
    EXPECT_EQ(meetings().back().get_date(), today);
    EXPECT_EQ(meeting_lines(), names{DateToStr(today)});
}

// ---- Edit meeting ---------------------------------------------------------------------

TEST_F(MeetingEditors, EditRedatesOnlyWithOk)
{
    struct edit_case {
        ending how;
        TDateTime stored;
        const char* line;
    };
    // The order matters: all four cases edit the same meeting, and each expects to find 05/06/2021
    // in the picker. Ok comes last because it leaves 07/08/2022 behind, with which another case
    // could not start.
    const std::vector<edit_case> cases = {
        {ending::cancel_button, day(2021, 5, 6), "05/06/2021"},
        {ending::escape, day(2021, 5, 6), "05/06/2021"},
        {ending::close_box, day(2021, 5, 6), "05/06/2021"},
        {ending::ok_button, day(2022, 7, 8), "07/08/2022"},
    };
    add_meeting(day(2020, 1, 2));
    // The meeting under test is the second of two, so that an editor that opened the first one, or
    // renamed row 0, would be noticed.
    meeting_minutes& second = add_meeting(day(2021, 5, 6));
    select_meeting_line(1);
    for (const edit_case& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        modal_steps steps;
        steps.on_window(form_meeting_minutes, [&c, &second](QWidget*) {
            Tform_meeting_minutes& d = *form_meeting_minutes;
            // The addresses are compared: the editor works on the stored meeting itself and not on
            // a copy of it.
            EXPECT_EQ(d.record, &second);
            EXPECT_EQ(d.date->text(), QStringLiteral("05/06/2021"));
            d.date->setDate(QDate(2022, 7, 8));
            end_showing(&d, c.how);
        });
        edit_meeting(steps);
        EXPECT_EQ(second.get_date(), c.stored);
        EXPECT_EQ(meeting_lines(), (names{"01/02/2020", c.line}));
        EXPECT_EQ(selected_meeting_line(), 1);
        // The editor keeps no pointer to the meeting, which a later Remove may take away.
        EXPECT_EQ(form_meeting_minutes->record, nullptr);
    }
}

// The menu item moves the picker to today, but the meeting keeps 05/06/2021, because a date in the
// picker is only stored by Ok.
TEST_F(MeetingEditors, GotoTodayThenCancelKeepsTheDate)
{
    meeting_minutes& meeting = add_meeting(day(2021, 5, 6));
    select_meeting_line(0);
    modal_steps steps;
    steps.on_window(form_meeting_minutes, [](QWidget*) { right_click(field_of(form_meeting_minutes->date)); });
    steps.on_popup([](QWidget*) { click_action(form_meeting_minutes->quick_date, form_meeting_minutes->mo_today); });
    steps.on_window(form_meeting_minutes, [](QWidget*) {
        EXPECT_EQ(form_meeting_minutes->date->get_date(), Date());
        QTest::mouseClick(form_meeting_minutes->btn_cancel, Qt::LeftButton);
    });
    edit_meeting(steps);
    EXPECT_EQ(meeting.get_date(), day(2021, 5, 6));
    EXPECT_EQ(meeting_lines(), names{"05/06/2021"});
}

// Both lines of one day stand for the first meeting of that day: Edit opens it and
// renames the line it was chosen on; Remove on the second line removes the first
// meeting and the second line, and the line left then finds the meeting left.
TEST_F(MeetingEditors, TwoMeetingsOnOneDay)
{
    // Date and line text of the two meetings are equal, so the names in their present lists are
    // what tells them apart.
    meeting_minutes& first = add_meeting(day(2020, 1, 2), {"first"});
    meeting_minutes& second = add_meeting(day(2020, 1, 2), {"second"});
    select_meeting_line(1);
    {
        modal_steps steps;
        steps.on_window(form_meeting_minutes, [&first](QWidget*) {
            EXPECT_EQ(form_meeting_minutes->record, &first);
            QTest::mouseClick(form_meeting_minutes->btn_ok, Qt::LeftButton);
        });
        edit_meeting(steps);
    }
    // Ok with an unchanged date writes the same text back on row 1, so both lines still read
    // alike.
    EXPECT_EQ(meeting_lines(), (names{"01/02/2020", "01/02/2020"}));

    // After this call the reference first refers to a removed meeting and must not be used any
    // more; second stays valid, since removing one entry of a std::list leaves the others in
    // place.
    remove_meeting();
    ASSERT_EQ(meetings().size(), 1u);
    EXPECT_EQ(&meetings().front(), &second);
    EXPECT_EQ(names_of(meetings().front().get_present_list()), names{"second"});
    EXPECT_EQ(meeting_lines(), names{"01/02/2020"});

    // Row 0 opened the first meeting before. With that one gone, the same text leads to the
    // second, and the new date must reach both the meeting and the line.
    select_meeting_line(0);
    modal_steps steps;
    steps.on_window(form_meeting_minutes, [&second](QWidget*) {
        EXPECT_EQ(form_meeting_minutes->record, &second);
        form_meeting_minutes->date->setDate(QDate(2023, 1, 1));
        QTest::mouseClick(form_meeting_minutes->btn_ok, Qt::LeftButton);
    });
    edit_meeting(steps);
    EXPECT_EQ(second.get_date(), day(2023, 1, 1));
    EXPECT_EQ(meeting_lines(), names{"01/01/2023"});
}

// Meeting and line can part here: with row 1 chosen, the first meeting gets 04/05/2023 and row 1
// gets that text, while row 0 keeps 01/02/2020, the date the second meeting still has.
TEST_F(MeetingEditors, EditOnTwoLinesOfOneDayRenamesTheChosenLine)
{
    meeting_minutes& first = add_meeting(day(2020, 1, 2));
    add_meeting(day(2020, 1, 2));
    select_meeting_line(1);
    modal_steps steps;
    steps.on_window(form_meeting_minutes, [](QWidget*) {
        form_meeting_minutes->date->setDate(QDate(2023, 4, 5));
        QTest::mouseClick(form_meeting_minutes->btn_ok, Qt::LeftButton);
    });
    edit_meeting(steps);
    EXPECT_EQ(first.get_date(), day(2023, 4, 5));
    EXPECT_EQ(meeting_lines(), (names{"01/02/2020", "04/05/2023"}));
}

// A line whose text no meeting has: Edit shows nothing, Remove deletes only the line.
TEST_F(MeetingEditors, LineWithoutMeeting)
{
    add_meeting(day(2020, 1, 2));
    // Adds a line to the tree alone; tracking knows of no meeting for it.
    form_main->add_tree_node(form_main->tree_meetings, "12/31/1999");
    select_meeting_line(1);
    // A script without steps: no window is expected to open, so there is nothing to do in one.
    modal_steps none;
    edit_meeting(none);
    EXPECT_FALSE(form_meeting_minutes->isVisible());

    // The line for 12/31/1999 goes, while the real meeting and its line on row 0 must be left
    // alone.
    remove_meeting();
    ASSERT_EQ(meetings().size(), 1u);
    EXPECT_EQ(meetings().front().get_date(), day(2020, 1, 2));
    EXPECT_EQ(meeting_lines(), names{"01/02/2020"});
}

TEST_F(MeetingEditors, EditAndRemoveWithoutSelectedLineDoNothing)
{
    add_meeting(day(2020, 1, 2));
    // States the starting point the test rests on: after add_meeting has rebuilt the lists no line
    // is selected.
    ASSERT_EQ(selected_meeting_line(), -1);
    modal_steps none;
    edit_meeting(none);
    EXPECT_FALSE(form_meeting_minutes->isVisible());
    // Triggers the action directly, without the pop-up menu, so no right click on the list comes
    // before it that might select a line.
    form_main->mo_system_remove_meeting->trigger();
    EXPECT_EQ(meetings().size(), 1u);
    EXPECT_EQ(meeting_lines(), names{"01/02/2020"});
}

// ---- Attendance lists ----------------------------------------------------------------------

struct attendance_case {
    // True stands for those present, false for those absent. in_attendance_list takes it to choose
    // the button and the window, and names_edited to choose the list in the meeting.
    bool present;
    const char* caption;
    const char* heading;
    const char* description;
    const char* list_caption;
    // Shown by the name query for Add and for Edit alike.
    const char* prompt;
};

// One entry for each of the two list windows. The tests that loop over it put both through the
// same steps, so a difference between the windows shows as a failure of one caption only.
const std::vector<attendance_case> attendance_cases = {
    {true, "Present list", "List of those present", "List the people that were present at the meeting",
     "List of members present at meeting", "Specify the name of the person present at the meeting"},
    {false, "Absent list", "List absent members",
     "Define the list of people that were supposed to attend the meeting but were absent",
     "Members absent from meeting", "Specify the name of the person absent from the meeting"},
};

// Gives a reference into the meeting, so it can be filled as well as read. With the flag negated
// it gives the other list, the one a test expects to stay as it was.
attendance_list& names_edited(meeting_minutes& meeting, bool present)
{
    return present ? meeting.get_present_list() : meeting.get_absent_list();
}

// Every name query asked, with its caption, prompt and starting text; the names are
// stored as entered (empty, with blanks, repeated); a cancelled query changes nothing;
// an edited line stays selected; the other list is left alone.
TEST_F(MeetingEditors, AttendanceListAddEditRemove)
{
    for (const attendance_case& c : attendance_cases) {
        SCOPED_TRACE(c.caption);
        // Drops the meeting of the pass before; add_meeting then rebuilds the lists, so row 0 is
        // the one new meeting. The clear must come before the reference is bound, as it ends all
        // references to earlier meetings.
        meetings().clear();
        meeting_minutes& meeting = add_meeting(day(2020, 1, 2));
        set_names(names_edited(meeting, c.present), {"Old", "Other"});
        set_names(names_edited(meeting, !c.present), {"Old"});
        select_meeting_line(0);

        scripted_prompts answers;
        // Answers are used in the order of the queries: the first four go to the four Adds and
        // Olga to the first Edit. The nullopt queued after the loop cancels the second Edit.
        for (const char* answer : {"Ann", "", " Bob ", "Ann", "Olga"})
            answers.answer_query(answer);
        answers.answer_query(std::nullopt);
        modal_steps steps;
        in_attendance_list(steps, c.present, [&c](attendance_list_editor& list) {
            EXPECT_EQ(list.windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(list.TitleHeadingLabel->text(), QString::fromUtf8(c.heading));
            EXPECT_EQ(list.TitleDescriptionLabel->text(), QString::fromUtf8(c.description));
            EXPECT_EQ(list.Label1->text(), QString::fromUtf8(c.list_caption));
            EXPECT_FALSE(list.Image1->pixmap().isNull());
            EXPECT_EQ(lines_of(list.listbox), (names{"Old", "Other"}));
            for (int i = 0; i < 4; ++i)
                QTest::mouseClick(list.btn_add_, Qt::LeftButton);
            click_line(list.listbox, 0);
            QTest::mouseClick(list.btn_edit_, Qt::LeftButton);
            EXPECT_EQ(list.selected_line(), 0);
            click_line(list.listbox, 1);
            QTest::mouseClick(list.btn_edit_, Qt::LeftButton);  // the query is cancelled
            click_line(list.listbox, 3);
            QTest::mouseClick(list.btn_remove_, Qt::LeftButton);
            EXPECT_EQ(lines_of(list.listbox), (names{"Olga", "Other", "Ann", " Bob ", "Ann"}));
        });
        end_meeting_editor(steps, ending::ok_button);
        edit_meeting(steps);

        EXPECT_EQ(names_of(names_edited(meeting, c.present)), (names{"Olga", "Other", "Ann", " Bob ", "Ann"}));
        EXPECT_EQ(names_of(names_edited(meeting, !c.present)), names{"Old"});
        // An ASSERT, because the loop below reads six entries of queries by index.
        ASSERT_EQ(answers.queries.size(), 6u);
        const std::vector<std::string> started = {"", "", "", "", "Old", "Other"};
        for (std::size_t i = 0; i < started.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(answers.queries[i].caption, "Name of person");
            EXPECT_EQ(answers.queries[i].prompt, c.prompt);
            EXPECT_EQ(answers.queries[i].value, started[i]);
        }
        EXPECT_EQ(answers.unanswered, 0);
    }
}

// Neither button is preceded by a click on a line. No answer is queued either, so a query that
// Edit did ask would show up in answers.queries, and a Remove that took some default line would
// shorten the list.
TEST_F(MeetingEditors, AttendanceListEditAndRemoveNeedASelectedLine)
{
    meeting_minutes& meeting = add_meeting(day(2020, 1, 2), {"A", "B"});
    select_meeting_line(0);
    scripted_prompts answers;
    modal_steps steps;
    in_attendance_list(steps, true, [](attendance_list_editor& list) {
        QTest::mouseClick(list.btn_edit_, Qt::LeftButton);
        QTest::mouseClick(list.btn_remove_, Qt::LeftButton);
        EXPECT_EQ(lines_of(list.listbox), (names{"A", "B"}));
    });
    end_meeting_editor(steps, ending::ok_button);
    edit_meeting(steps);
    EXPECT_TRUE(answers.queries.empty());
    EXPECT_EQ(names_of(meeting.get_present_list()), (names{"A", "B"}));
}

// Cancel and Esc put back the names as the list was shown; the close box keeps what
// the buttons did. Removing line 0 of three moves the others up.
TEST_F(MeetingEditors, AttendanceListEndings)
{
    struct list_case {
        ending how;
        names kept;
    };
    const std::vector<list_case> cases = {
        {ending::ok_button, {"X", "C", "D"}},
        {ending::cancel_button, {"A", "B", "C"}},
        {ending::escape, {"A", "B", "C"}},
        {ending::close_box, {"X", "C", "D"}},
    };
    for (const attendance_case& a : attendance_cases) {
        for (const list_case& c : cases) {
            SCOPED_TRACE(std::string(a.caption) + ", " + ending_name(c.how));
            meetings().clear();
            meeting_minutes& meeting = add_meeting(day(2020, 1, 2));
            set_names(names_edited(meeting, a.present), {"A", "B", "C"});
            select_meeting_line(0);
            scripted_prompts answers;
            // D is for the Add and X for the Edit that follows it.
            answers.answer_query("D");
            answers.answer_query("X");
            modal_steps steps;
            in_attendance_list(
                steps, a.present,
                [&meeting, &a](attendance_list_editor& list) {
                    click_line(list.listbox, 0);
                    QTest::mouseClick(list.btn_remove_, Qt::LeftButton);
                    EXPECT_EQ(lines_of(list.listbox), (names{"B", "C"}));
                    // The buttons change the meeting at once, while the list is still open. Cancel
                    // therefore has to restore the names and cannot simply leave them unsaved.
                    EXPECT_EQ(names_of(names_edited(meeting, a.present)), (names{"B", "C"}));
                    QTest::mouseClick(list.btn_add_, Qt::LeftButton);
                    click_line(list.listbox, 0);
                    QTest::mouseClick(list.btn_edit_, Qt::LeftButton);
                },
                c.how);
            // The meeting editor ends with Ok whatever the list's ending was, since its own Cancel
            // would undo the names too and hide what the list did.
            end_meeting_editor(steps, ending::ok_button);
            edit_meeting(steps);
            EXPECT_EQ(names_of(names_edited(meeting, a.present)), c.kept);
        }
    }
}

// The meeting editor's Cancel and Esc also undo what the sub-dialogs accepted; its
// close box keeps that but drops the picked date.
TEST_F(MeetingEditors, MeetingEditorEndingsAfterAcceptedSubDialogs)
{
    struct outer_case {
        ending how;
        TDateTime date;
        names present;
        names absent;
        // Number of minutes items expected afterwards: 1 if Budget was kept, 0 if it was undone.
        int items;
    };
    // The close box is the mixed case: it keeps Ann, Bob, Cy and the item, as Ok does, but leaves
    // the date at 01/02/2020, as Cancel does.
    const std::vector<outer_case> cases = {
        {ending::cancel_button, day(2020, 1, 2), {"Old"}, {}, 0},
        {ending::escape, day(2020, 1, 2), {"Old"}, {}, 0},
        {ending::close_box, day(2020, 1, 2), {"Old", "Ann", "Bob"}, {"Cy"}, 1},
        {ending::ok_button, day(2024, 2, 29), {"Old", "Ann", "Bob"}, {"Cy"}, 1},
    };
    for (const outer_case& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        meetings().clear();
        meeting_minutes& meeting = add_meeting(day(2020, 1, 2), {"Old"});
        select_meeting_line(0);
        scripted_prompts answers;
        // Ann and Bob are used by the two Adds in the present list, Cy by the one Add in the
        // absent list.
        for (const char* name : {"Ann", "Bob", "Cy"})
            answers.answer_query(name);
        modal_steps steps;
        steps.on_window(form_meeting_minutes,
                        [](QWidget*) { form_meeting_minutes->date->setDate(QDate(2024, 2, 29)); });
        in_attendance_list(steps, true, [](attendance_list_editor& list) {
            QTest::mouseClick(list.btn_add_, Qt::LeftButton);
            QTest::mouseClick(list.btn_add_, Qt::LeftButton);
        });
        in_attendance_list(steps, false,
                           [](attendance_list_editor& list) { QTest::mouseClick(list.btn_add_, Qt::LeftButton); });
        add_minutes_item(steps, "Budget");
        // This step only looks and does not end the editor, so the step queued next acts on the
        // same showing.
        steps.on_window(form_meeting_minutes, [](QWidget*) {
            // The date picked before the sub-dialogs is still pending.
            EXPECT_EQ(form_meeting_minutes->date->date(), QDate(2024, 2, 29));
        });
        end_meeting_editor(steps, c.how);
        edit_meeting(steps);
        EXPECT_EQ(meeting.get_date(), c.date);
        EXPECT_EQ(meeting.get_label(), DateToStr(c.date));
        EXPECT_EQ(names_of(meeting.get_present_list()), c.present);
        EXPECT_EQ(names_of(meeting.get_absent_list()), c.absent);
        // An ASSERT, because get_item(0) below is only meaningful if there is an item.
        ASSERT_EQ(meeting.item_count(), c.items);
        if (c.items) {
            EXPECT_EQ(meeting.get_item(0)->get_description(), "Budget");
        }
        EXPECT_EQ(meeting_lines(), names{DateToStr(c.date)});
    }
}

// A meeting editor of its own (as the linkages dialog makes them) works on the meeting
// it is given, with its own snapshot, and opens the same sub-dialogs.
TEST_F(MeetingEditors, SeparateMeetingEditorInstance)
{
    meeting_minutes& meeting = add_meeting(day(2020, 1, 2), {"Old"});
    auto* editor = new Tform_meeting_minutes;
    scripted_prompts answers;
    answers.answer_query("Ann");

    // The caller has to set the meeting before exec(), because the snapshot checked in the first
    // step is taken when the editor is shown.
    editor->record = &meeting;
    modal_steps steps;
    steps.on_window(editor, [editor](QWidget*) {
        // The snapshot belongs to the instance: this editor holds one meeting in its own backup
        // while the shared editor's stays empty.
        EXPECT_EQ(editor->backup.size(), 1u);
        EXPECT_TRUE(form_meeting_minutes->backup.empty());
        editor->date->setDate(QDate(2025, 12, 24));
        QTest::mouseClick(editor->btn_present, Qt::LeftButton);
    });
    // The editor is a separate one, but the list it opens is the shared form_present_list, which
    // must work on this editor's meeting.
    steps.on_window(form_present_list, [](QWidget*) {
        QTest::mouseClick(form_present_list->btn_add_, Qt::LeftButton);
        QTest::mouseClick(form_present_list->btn_ok_, Qt::LeftButton);
    });
    steps.on_window(editor, [editor](QWidget*) { QTest::mouseClick(editor->btn_ok, Qt::LeftButton); });
    int result = 0;
    EXPECT_TRUE(steps.run([&] { result = editor->exec(); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(meeting.get_date(), day(2025, 12, 24));
    EXPECT_EQ(names_of(meeting.get_present_list()), (names{"Old", "Ann"}));
    EXPECT_TRUE(editor->backup.empty());
    // The editor has no parent that would delete it. The checks in the test body are EXPECTs,
    // which do not return early, so a failed one still gets here.
    delete editor;
}

// Shown without a meeting, the editor and its sub-dialogs show nothing and their
// buttons change nothing (in particular not the meeting of an earlier showing).
TEST_F(MeetingEditors, ShownWithoutMeeting)
{
    meeting_minutes& meeting = add_meeting(day(2020, 1, 2), {"Old"});
    select_meeting_line(0);
    {
        modal_steps steps;
        end_meeting_editor(steps, ending::ok_button);
        edit_meeting(steps);  // the sub-dialogs have not been shown yet
    }
    {
        // Gives the shared present list a meeting and a selected line to remember. If it held on
        // to them, Old would appear, or Add would change this meeting, in the showing without a
        // meeting further down.
        scripted_prompts answers;
        answers.answer_query("Ann");
        modal_steps steps;
        steps.on_window(form_meeting_minutes, [](QWidget*) {
            QTest::mouseClick(form_meeting_minutes->btn_present, Qt::LeftButton);
        });
        steps.on_window(form_present_list, [](QWidget*) {
            click_line(form_present_list->listbox, 0);
            QTest::mouseClick(form_present_list->btn_ok_, Qt::LeftButton);
        });
        end_meeting_editor(steps, ending::ok_button);
        edit_meeting(steps);
    }

    scripted_prompts answers;
    // Queued although no query may come: if Add did ask for a name, Ann would be entered and the
    // checks at the end would find the query and the name.
    answers.answer_query("Ann");
    // Its record is left unset on purpose; that is the case under test.
    auto* editor = new Tform_meeting_minutes;
    modal_steps steps;
    steps.on_window(editor, [editor](QWidget*) { QTest::mouseClick(editor->btn_present, Qt::LeftButton); });
    steps.on_window(form_present_list, [](QWidget*) {
        Tform_present_list& list = *form_present_list;
        EXPECT_EQ(list.listbox->count(), 0);
        QTest::mouseClick(list.btn_add_, Qt::LeftButton);
        EXPECT_EQ(list.listbox->count(), 0);
        QTest::mouseClick(list.btn_ok_, Qt::LeftButton);
    });
    steps.on_window(editor, [editor](QWidget*) { QTest::mouseClick(editor->btn_minutes, Qt::LeftButton); });
    steps.on_window(form_list_of_minutes, [](QWidget*) {
        EXPECT_EQ(form_list_of_minutes->listbox->count(), 0);
        // Without a meeting Add must not open the item editor. No step is queued for that window,
        // and the Cancel click follows in this same step.
        QTest::mouseClick(form_list_of_minutes->btn_add_, Qt::LeftButton);
        QTest::mouseClick(form_list_of_minutes->btn_cancel_, Qt::LeftButton);
    });
    steps.on_window(editor, [editor](QWidget*) { QTest::mouseClick(editor->btn_cancel, Qt::LeftButton); });
    // Cancel ends the editor with 2, which is not QDialog's own Rejected (0); Ok gives 1, as
    // checked for the separate instance above.
    EXPECT_TRUE(steps.run([&] { EXPECT_EQ(editor->exec(), 2); }));
    delete editor;
    EXPECT_TRUE(answers.queries.empty());
    EXPECT_EQ(names_of(meeting.get_present_list()), names{"Old"});
    EXPECT_EQ(meeting.item_count(), 0);
    EXPECT_EQ(meeting.get_date(), day(2020, 1, 2));
}

// ---- The window --------------------------------------------------------------------------

TEST_F(MeetingEditors, MeetingEditorWindowAndTabOrder)
{
    modal_steps steps;
    steps.on_window(form_meeting_minutes, [](QWidget*) {
        Tform_meeting_minutes& d = *form_meeting_minutes;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Meeting minutes"));
        EXPECT_EQ(d.TitleLabel->text(), QStringLiteral("Meeting editor"));
        EXPECT_EQ(d.TitleDescriptionLabel->text(),
                  QStringLiteral("Take minutes of a meeting, specify who was present/absent and write down the "
                                 "details of the meeting"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Date of meeting"));
        EXPECT_FALSE(d.Image1->pixmap().isNull());
        EXPECT_EQ(d.size(), QSize(723, 359));
        EXPECT_EQ(d.Panel1->width(), 723);
        // QRect::right() is the last column inside the rectangle. In a width of 723 the columns
        // run from 0 to 722, so 721 leaves one column free at the right.
        EXPECT_EQ(d.Image1->geometry().right(), 723 - 2);
        EXPECT_EQ(d.btn_ok->geometry(), QRect(632, 320, 75, 25));
        EXPECT_EQ(d.btn_cancel->geometry(), QRect(544, 320, 75, 25));
        EXPECT_EQ(d.date->geometry(), QRect(224, 125, 186, 21));
        EXPECT_EQ(d.Label1->pos(), QPoint(128, 133));
        const std::vector<std::pair<QPushButton*, const char*>> buttons = {
            {d.btn_present, "Present..."}, {d.btn_absent, "Absent..."}, {d.btn_minutes, "Minutes..."}};
        // Top of the first button; with 40 pixels from one to the next the three tops are 124, 164
        // and 204.
        int top = 124;
        for (const auto& [button, text] : buttons) {
            EXPECT_EQ(button->text(), QString::fromUtf8(text));
            EXPECT_EQ(button->geometry(), QRect(437, top, 75, 25));
            // A push button in a QDialog is autoDefault unless told otherwise, and Enter could
            // then press it from the keyboard focus.
            EXPECT_FALSE(button->autoDefault());
            top += 40;
        }
        // The text must fit the width of its label in the font in use, or its end would be cut
        // off.
        for (QLabel* label : {d.TitleLabel, d.TitleDescriptionLabel, d.Label1}) {
            SCOPED_TRACE(label->objectName().toStdString());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
        }
        EXPECT_LT(d.Label1->geometry().right(), d.date->x());
        EXPECT_TRUE(d.date->calendarPopup());
        EXPECT_EQ(d.date->displayFormat(), QStringLiteral("MM/dd/yyyy"));

        // The Ok button stands at both ends of the list, so the step from the last button back to
        // the first is part of the expected order.
        const std::vector<QWidget*> order = {d.btn_ok, d.btn_cancel, d.date, d.btn_present,
                                             d.btn_absent, d.btn_minutes, d.btn_ok};
        expect_tab_order(order);
        // Enter in the picker does not end the editor.
        d.date->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(d.date, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.btn_cancel, Qt::LeftButton);
    });
    new_meeting(steps);
    EXPECT_TRUE(meetings().empty());
}

// ---- Keys of the date picker -----------------------------------------------------------

// Left and Right go to the previous or next field with one press; at the first or
// last field they stay there. Up then raises the field reached.
TEST_F(MeetingEditors, PickerArrowKeysMoveOneFieldPerPress)
{
    struct key_case {
        const char* name;
        std::vector<Qt::Key> keys;  // pressed with the month (the first field) selected
        // The date after one Up tells which field was selected: Up adds 1 to the month, the day or
        // the year.
        QDate after_up;
    };
    // All cases start from 03/05/2026, with the fields in the order month, day, year. No move
    // raises the month to 04/05, one Right the day to 03/06 and two the year to 2027. A third
    // Right stays on the year, and a Left from the month stays on the month.
    const std::vector<key_case> cases = {
        {"no move", {}, QDate(2026, 4, 5)},
        {"Right", {Qt::Key_Right}, QDate(2026, 3, 6)},
        {"Right, Right", {Qt::Key_Right, Qt::Key_Right}, QDate(2027, 3, 5)},
        {"Right, Right, Left", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Left}, QDate(2026, 3, 6)},
        {"Right past the last field", {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right}, QDate(2027, 3, 5)},
        {"Left before the first field", {Qt::Key_Left}, QDate(2026, 4, 5)},
    };
    for (const key_case& c : cases) {
        SCOPED_TRACE(c.name);
        modal_steps steps;
        steps.on_window(form_meeting_minutes, [&](QWidget*) {
            date_picker* picker = form_meeting_minutes->date;
            picker->setDate(QDate(2026, 3, 5));
            picker->setFocus(Qt::TabFocusReason);
            // Comes after setFocus, because taking the focus by Tab makes a QDateTimeEdit choose a
            // field by itself.
            picker->setSelectedSection(QDateTimeEdit::MonthSection);
            for (Qt::Key key : c.keys)
                QTest::keyClick(picker, key);
            // An arrow key at the first or last field must not carry the focus out of the picker;
            // the Up that follows is sent to it.
            EXPECT_TRUE(picker->hasFocus());
            QTest::keyClick(picker, Qt::Key_Up);
            EXPECT_EQ(picker->date(), c.after_up);
            QTest::mouseClick(form_meeting_minutes->btn_cancel, Qt::LeftButton);
        });
        new_meeting(steps);
    }
}

// F4 and Alt+Down open the drop-down calendar, as they open a drop-down list, and
// change no date; a day picked in it with the keys is the picker's date.
TEST_F(MeetingEditors, PickerCalendarOpensFromTheKeyboard)
{
    struct open_case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const open_case cases[] = {
        {"F4", Qt::Key_F4, Qt::NoModifier},
        {"Alt+Down", Qt::Key_Down, Qt::AltModifier},
    };
    for (const open_case& c : cases) {
        SCOPED_TRACE(c.name);
        date_picker* picker = form_meeting_minutes->date;
        // Starts as a null date and is filled in the pop-up step. If the calendar did not open, it
        // stays null and the comparison after the run fails.
        QDate opened_on;
        modal_steps steps;
        steps.on_window(form_meeting_minutes, [&](QWidget*) {
            picker->setDate(QDate(2026, 3, 5));
            picker->setFocus(Qt::TabFocusReason);
            QTest::keyClick(picker, c.key, c.modifiers);
        });
        steps.on_popup([&](QWidget* popup) {
            QCalendarWidget* calendar = picker->calendarWidget();
            // Makes sure that the pop-up on screen is the one holding this picker's calendar.
            EXPECT_EQ(calendar->window(), popup);
            opened_on = picker->date();
            EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 5));
            // The keys go to the widget that has the focus inside the pop-up, as a user's would,
            // so the test also shows that the calendar can be used without a click first. A null
            // here would leave nothing to send them to.
            QWidget* days = popup->focusWidget();
            ASSERT_NE(days, nullptr);
            // Right moves from March 5 to March 6 and Return takes that day, which the next step
            // finds in the picker.
            QTest::keyClick(days, Qt::Key_Right);
            QTest::keyClick(days, Qt::Key_Return);
        });
        steps.on_window(form_meeting_minutes, [&](QWidget*) {
            EXPECT_EQ(picker->date(), QDate(2026, 3, 6));
            QTest::mouseClick(form_meeting_minutes->btn_cancel, Qt::LeftButton);
        });
        new_meeting(steps);
        EXPECT_EQ(opened_on, QDate(2026, 3, 5));
    }
}

// ---- Short date formats --------------------------------------------------------------------

struct format_case {
    // The short date format as it is handed to set_short_date_format.
    const char* strftime;
    // The format string expected from qt_date_format() for it.
    const char* qt;
};

// Literal letters are put in quotes, since Qt would read some as fields: "de" becomes 'de'. A
// quote itself is doubled, so %d'%m'%Y gives dd''MM''yyyy. A two-digit %y still gives yyyy, %%
// gives a plain percent sign, and %Z, which is no part of a date, is kept as text with its letter
// quoted.
const std::vector<format_case> format_cases = {
    {"%m/%d/%y", "MM/dd/yyyy"},      {"%d.%m.%Y", "dd.MM.yyyy"}, {"%F", "yyyy-MM-dd"},
    {"%D", "MM/dd/yyyy"},            {"%e/%-m/%Y", "d/M/yyyy"},  {"%Y. %m. %d.", "yyyy. MM. dd."},
    {"%d de %m de %Y", "dd 'de' MM 'de' yyyy"}, {"%d'%m'%Y", "dd''MM''yyyy"},
    {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "yyyy'\xE5\xB9\xB4'MM'\xE6\x9C\x88'dd'\xE6\x97\xA5'"},
    {"%d'h'%m'%Y", "dd'''h'''MM''yyyy"},     {"%d%%%m%%%Y", "dd%MM%yyyy"},
    {"%d/%m/%Y %Z", "dd/MM/yyyy %'Z'"},
    // Not one day, month and year: the conversions' fallback, and the picker's.
    {"%d/%d/%Y", "MM/dd/yyyy"},
};

// The picker shows a day as the short-date text of the list lines: the same fields,
// separators and four-digit year, whatever the format.
TEST_F(MeetingEditors, PickerShowsTheShortDateFormat)
{
    for (const format_case& c : format_cases) {
        SCOPED_TRACE(c.strftime);
        // The format is global and is set before the pickers below are made.
        set_short_date_format(c.strftime);
        EXPECT_EQ(qt_date_format(), QString::fromUtf8(c.qt));
        // Day 0, a day and month of one digit, the last day of a year, and a year whose last two
        // digits are 00 while the picker must still show four.
        for (TDateTime value : {0.0, day(2026, 3, 5), day(1999, 12, 31), day(2000, 1, 9)}) {
            date_picker picker;
            picker.set_date(value);
            picker.show();
            EXPECT_EQ(picker.text().toStdString(), DateToStr(value));
            // The value must also come back unchanged, so that showing a day and storing it again
            // does not move it.
            EXPECT_EQ(picker.get_date(), value);
        }
    }
    // Puts back the format the other tests expect in their lines, such as 03/05/2026, since the
    // setting outlives the test.
    set_short_date_format("%m/%d/%y");
}

TEST_F(MeetingEditors, NewMeetingLineInAnotherFormat)
{
    // Set before the shared editor is shown; its picker has to follow the new format, with the day
    // first, as the line in the list does.
    set_short_date_format("%d.%m.%Y");
    modal_steps steps;
    steps.on_window(form_meeting_minutes, [](QWidget*) {
        EXPECT_EQ(form_meeting_minutes->date->text(), QStringLiteral("30.12.1899"));
        form_meeting_minutes->date->setDate(QDate(2026, 3, 5));
        EXPECT_EQ(form_meeting_minutes->date->text(), QStringLiteral("05.03.2026"));
        QTest::mouseClick(form_meeting_minutes->btn_ok, Qt::LeftButton);
    });
    new_meeting(steps);
    EXPECT_EQ(meeting_lines(), names{"05.03.2026"});
    // A line leads to its meeting by its text, so Edit must find the meeting from 05.03.2026 in
    // this format too and read it as March 5, not May 3.
    select_meeting_line(0);
    modal_steps again;
    again.on_window(form_meeting_minutes, [](QWidget*) {
        EXPECT_EQ(form_meeting_minutes->date->get_date(), day(2026, 3, 5));
        QTest::mouseClick(form_meeting_minutes->btn_cancel, Qt::LeftButton);
    });
    edit_meeting(again);
    // Comes after the last use of the line, whose text was written in the other format, and
    // restores the setting for the tests that follow.
    set_short_date_format("%m/%d/%y");
}

} // namespace
