// What the editors give back and how they look, across every editor: the texts of
// the memos, the dates of the pickers, the one-line edits' frame, the pickers' pop-up
// menus, where a list dialog has the focus, and the list lines that look selected.

#include "editor_window.h"
#include "ui_steps.h"
#include "view_condition_editor.h"
#include "view_link_to_code.h"
#include "view_linkages.h"
#include "view_list_of_minutes.h"
#include "view_meeting_item.h"
#include "view_meeting_minutes.h"
#include "view_absent_list.h"
#include "view_post_conditions.h"
#include "view_pre_conditions.h"
#include "view_present_list.h"
#include "view_project_details.h"
#include "view_requirement.h"
#include "view_test_case.h"
#include "view_test_steps.h"

#include "date_picker.h"
#include "prompts.h"

#include "Condition.h"
#include "Meeting_minutes.h"
#include "Project_information.h"
#include "Requirement.h"
#include "Test_case.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

class EditorTexts : public windows {};

// ---- Memos -------------------------------------------------------------------------

// One memo of one editor: shows the editor on a record whose memo text is text,
// runs step while it is shown, and gives back the memo's text in the record.
struct memo_case {
    const char* memo;
    std::function<std::string(const std::string& text, const std::function<void(QPlainTextEdit*)>& step)> edit;
};

template <class Dialog, class Record>
void edit_memo(Dialog& dialog, Record& record, QPlainTextEdit* memo, const std::function<void(QPlainTextEdit*)>& step)
{
    dialog.record = &record;
    EXPECT_EQ(show_modal(dialog, [memo, step](Dialog& d) {
                  step(memo);
                  QTest::mouseClick(d.btn_ok, Qt::LeftButton);
              }),
              1);
}

std::vector<memo_case> memo_cases()
{
    using step_fn = std::function<void(QPlainTextEdit*)>;
    return {
        {"project details: problem",
         [](const std::string& text, const step_fn& step) {
             project_information record;
             record.set_problem(text);
             edit_memo(*form_project_details, record, form_project_details->problem, step);
             return record.get_problem();
         }},
        {"project details: solution",
         [](const std::string& text, const step_fn& step) {
             project_information record;
             record.set_solution(text);
             edit_memo(*form_project_details, record, form_project_details->solution, step);
             return record.get_solution();
         }},
        {"requirement: description",
         [](const std::string& text, const step_fn& step) {
             implemented_requirement record;
             record.set_description(text);
             edit_memo(*form_requirement, record, form_requirement->description, step);
             return record.get_description();
         }},
        {"condition: description",
         [](const std::string& text, const step_fn& step) {
             condition record;
             record.set_description(text);
             edit_memo(*form_condition_editor, record, form_condition_editor->description, step);
             return record.get_description();
         }},
        {"meeting item: description",
         [](const std::string& text, const step_fn& step) {
             meeting_item record;
             record.set_description(text);
             edit_memo(*form_meeting_item, record, form_meeting_item->description, step);
             return record.get_description();
         }},
        {"meeting item: action",
         [](const std::string& text, const step_fn& step) {
             meeting_item record;
             record.set_action(text);
             edit_memo(*form_meeting_item, record, form_meeting_item->action_required, step);
             return record.get_action();
         }},
    };
}

struct text_case {
    const char* name;
    std::string text;
    std::string untouched;     // what an Ok with the memo untouched gives back
    std::string typed_at_end;  // the text after "!" is typed at its end; empty: not tried
};

const std::vector<text_case> text_cases = {
    {"no-break space", "a\xC2\xA0" "b", "a\xC2\xA0" "b", "a\xC2\xA0" "b!"},
    {"line separator", "a\xE2\x80\xA8" "b", "a\xE2\x80\xA8" "b", "a\xE2\x80\xA8" "b!"},
    {"CR LF between lines", "one\r\ntwo\r\n", "one\r\ntwo\r\n", "one\r\ntwo\r\n!"},
    {"no-break space on the second line", "one\r\n\xC2\xA0two", "one\r\n\xC2\xA0two", "one\r\n\xC2\xA0two!"},
    // An LF alone is a line break of the memo: CR LF as every other.
    {"LF alone", "a\nb\r\nc\n", "a\r\nb\r\nc\r\n", "a\r\nb\r\nc\r\n!"},
    // The memo holds these only as line breaks; unchanged, they come back as given.
    {"paragraph separator", "a\xE2\x80\xA9" "b", "a\xE2\x80\xA9" "b", "a\r\nb!"},
    {"CR alone", "a\rb", "a\rb", "a\r\nb!"},
    {"not UTF-8", "a\xFF" "b", "a\xFF" "b", ""},
};

// An Ok with the memo untouched gives back the text it was shown with, byte for byte
// but for CR LF after an LF alone; typing keeps every character the memo holds and
// puts CR LF between its lines.
TEST_F(EditorTexts, MemosGiveBackTheirTextsExactly)
{
    for (const memo_case& m : memo_cases()) {
        for (const text_case& t : text_cases) {
            SCOPED_TRACE(std::string(m.memo) + ", " + t.name);
            EXPECT_EQ(m.edit(t.text, [](QPlainTextEdit*) {}), t.untouched);
            if (t.typed_at_end.empty())
                continue;
            EXPECT_EQ(m.edit(t.text,
                             [](QPlainTextEdit* memo) {
                                 QTest::mouseClick(memo->viewport(), Qt::LeftButton);
                                 QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
                                 QTest::keyClicks(memo, QStringLiteral("!"));
                             }),
                      t.typed_at_end);
        }
    }
}

// A memo shown with one text and then changed back to it gives it back; a memo shown
// after another text does not give back the earlier one.
TEST_F(EditorTexts, MemoTypedBackToItsTextAndShownAgain)
{
    const memo_case problem = memo_cases().front();
    const std::string text = "a\xE2\x80\xA9" "b";
    EXPECT_EQ(problem.edit(text,
                           [](QPlainTextEdit* memo) {
                               QTest::mouseClick(memo->viewport(), Qt::LeftButton);
                               QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
                               QTest::keyClicks(memo, QStringLiteral("!"));
                               QTest::keyClick(memo, Qt::Key_Backspace);
                           }),
              text);
    EXPECT_EQ(problem.edit("plain", [](QPlainTextEdit*) {}), "plain");
    EXPECT_EQ(problem.edit("", [](QPlainTextEdit*) {}), "");
}

// ---- Dates -------------------------------------------------------------------------

// Days the project file and the conversions hold, the picker's first and last
// included, and a time of day read with a date.
const std::vector<TDateTime> held_dates = {
    day(1, 1, 1), day(50, 6, 15), day(99, 12, 31), day(100, 1, 1), day(1899, 12, 30),
    day(2024, 5, 2) + 0.75, day(9999, 12, 31),
};

// The meeting editor and the item editor store every date they were shown with on an
// untouched Ok.
TEST_F(EditorTexts, UntouchedPickersKeepEveryDate)
{
    for (TDateTime value : held_dates) {
        SCOPED_TRACE(DateToStr(value));
        meeting_minutes meeting;
        meeting.set_date(value);
        form_meeting_minutes->record = &meeting;
        EXPECT_EQ(show_modal(*form_meeting_minutes,
                             [](Tform_meeting_minutes& d) { QTest::mouseClick(d.btn_ok, Qt::LeftButton); }),
                  1);
        EXPECT_EQ(meeting.get_date(), value);

        meeting_item item;
        item.set_due(value);
        item.set_completed(true, value);
        form_meeting_item->record = &item;
        EXPECT_EQ(show_modal(*form_meeting_item,
                             [](Tform_meeting_item& d) { QTest::mouseClick(d.btn_ok, Qt::LeftButton); }),
                  1);
        EXPECT_EQ(item.get_due(), value);
        EXPECT_EQ(item.get_completion(), value);
    }
}

// A day picked in the picker is stored as that day, also when the record's day lay
// before the picker's first day; "Goto today" stores today.
TEST_F(EditorTexts, PickedDaysAreStored)
{
    meeting_item item;
    item.set_due(day(50, 6, 15));
    item.set_completed(false, day(2024, 5, 2) + 0.75);
    form_meeting_item->record = &item;
    modal_steps steps;
    steps.on_window(form_meeting_item, [](QWidget*) {
        form_meeting_item->due_by->setDate(QDate(2026, 3, 5));
        QTest::mouseClick(form_meeting_item->btn_ok, Qt::LeftButton);
    });
    EXPECT_TRUE(steps.run([] { form_meeting_item->exec(); }));
    EXPECT_EQ(item.get_due(), day(2026, 3, 5));
    EXPECT_EQ(item.get_completion(), day(2024, 5, 2) + 0.75);

    meeting_minutes meeting;
    meeting.set_date(day(50, 6, 15));
    form_meeting_minutes->record = &meeting;
    modal_steps today;
    today.on_window(form_meeting_minutes, [&today](QWidget*) {
        pick_menu_item(today, form_meeting_minutes->quick_date, form_meeting_minutes->mo_today);
        right_click(form_meeting_minutes->date);
        QTest::mouseClick(form_meeting_minutes->btn_ok, Qt::LeftButton);
    });
    EXPECT_TRUE(today.run([] { form_meeting_minutes->exec(); }));
    EXPECT_EQ(meeting.get_date(), Date());
}

// The pickers' pop-up menus are in the dialogs' font.
TEST_F(EditorTexts, GotoTodayMenusInTheDialogFont)
{
    const std::vector<std::pair<QMenu*, QWidget*>> menus = {
        {form_meeting_minutes->quick_date, form_meeting_minutes},
        {form_meeting_item->quick_date1, form_meeting_item},
        {form_meeting_item->quick_date2, form_meeting_item},
    };
    for (const auto& [menu, dialog] : menus) {
        SCOPED_TRACE(menu->objectName().toStdString());
        EXPECT_EQ(QFontInfo(menu->font()).pixelSize(), QFontInfo(dialog->font()).pixelSize());
        EXPECT_EQ(menu->font().family(), dialog->font().family());
    }
}

// ---- One-line edits ------------------------------------------------------------------

// An edit's frame is drawn as a memo's: a single line in one colour all round, and the
// white of the text area right inside it (no rounded corner, no shading).
TEST_F(EditorTexts, OneLineEditsHaveTheMemosFlatBorder)
{
    const std::vector<QLineEdit*> edits = {
        form_project_details->name, form_requirement->number,      form_requirement->heading,
        form_test_case->heading,    form_condition_editor->brief, form_meeting_item->responsibility,
    };
    QPlainTextEdit* memo = form_project_details->problem;
    form_project_details->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_project_details));
    const QImage memo_image = memo->grab().toImage();
    const QRgb line = memo_image.pixel(0, 0);
    const QRgb inside = memo_image.pixel(1, 1);
    form_project_details->hide();
    for (QLineEdit* edit : edits) {
        SCOPED_TRACE(edit->window()->objectName().toStdString() + "." + edit->objectName().toStdString());
        edit->window()->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(edit->window()));
        const QImage image = edit->grab().toImage();
        const int right = image.width() - 1, bottom = image.height() - 1;
        for (const QPoint border : {QPoint(0, 0), QPoint(right / 2, 0), QPoint(right, 0), QPoint(0, bottom / 2),
                                    QPoint(right, bottom), QPoint(right / 2, bottom)})
            EXPECT_EQ(image.pixel(border), line) << border.x() << "," << border.y();
        for (const QPoint in : {QPoint(1, 1), QPoint(right - 1, 1), QPoint(1, bottom - 1)})
            EXPECT_EQ(image.pixel(in), inside) << in.x() << "," << in.y();
        edit->window()->hide();
    }
}

// ---- List dialogs: the focus on Ok ----------------------------------------------------

struct list_dialog_case {
    const char* name;
    std::function<Tform_var_listing*()> show_on_record;  // sets the record, returns the dialog
};

// Records with three entries, kept for the test's life.
implemented_requirement requirement_record;
test_case test_record;
meeting_minutes meeting_record;

void fill_records()
{
    requirement_record = implemented_requirement();
    test_record = test_case();
    meeting_record = meeting_minutes();
    for (const char* text : {"first", "second", "third"}) {
        requirement_record.add_source_code(source_code(text));
        condition entry;
        entry.set_brief(text);
        test_record.add_precondition(entry);
        test_record.add_postcondition(entry);
        test_record.add_step(entry);
        meeting_record.get_present_list().add(text);
        meeting_record.get_absent_list().add(text);
        meeting_item item;
        item.set_description(text);
        meeting_record.add_item(item);
    }
}

template <class Dialog, class Record>
std::function<Tform_var_listing*()> on(Dialog*& dialog, Record& record)
{
    return [&dialog, &record]() -> Tform_var_listing* {
        dialog->record = &record;
        return dialog;
    };
}

std::vector<list_dialog_case> list_dialogs()
{
    return {
        {"source files", on(form_link_to_code, requirement_record)},
        {"pre-conditions", on(form_pre_conditions, test_record)},
        {"post-conditions", on(form_post_conditions, test_record)},
        {"steps", on(form_test_steps, test_record)},
        {"present", on(form_present_list, meeting_record)},
        {"absent", on(form_absent_list, meeting_record)},
        {"minutes", on(form_list_of_minutes, meeting_record)},
    };
}

int show_list_dialog(Tform_var_listing* dialog, const std::function<void(Tform_var_listing&)>& step)
{
    int result = -1;
    modal_steps steps;
    steps.on_window(dialog, [dialog, step](QWidget*) { step(*dialog); });
    EXPECT_TRUE(steps.run([&] { result = dialog->exec(); }));
    return result;
}

// Every showing of a list dialog starts with the focus on Ok, so Space presses Ok.
TEST_F(EditorTexts, ListDialogsOpenWithTheFocusOnOk)
{
    fill_records();
    for (const list_dialog_case& c : list_dialogs()) {
        SCOPED_TRACE(c.name);
        Tform_var_listing* dialog = c.show_on_record();
        for (int showing = 0; showing < 2; ++showing) {
            EXPECT_EQ(show_list_dialog(dialog,
                                       [](Tform_var_listing& d) {
                                           EXPECT_EQ(QApplication::focusWidget(), d.btn_ok_);
                                           // Leaves the focus in the list for the next showing.
                                           click_line(d.listbox, 1);
                                           QTest::keyClick(d.btn_ok_, Qt::Key_Space);
                                       }),
                      1);
        }
        EXPECT_EQ(dialog->listbox->count(), 3);
    }
}

// ---- Lines that look selected --------------------------------------------------------

// A list that takes the focus, or loses its selection, has no current line: nothing
// looks selected, and the first Down selects the first line.
void expect_no_current_line(QAbstractItemView* list)
{
    EXPECT_FALSE(list->currentIndex().isValid());
    EXPECT_FALSE(list->selectionModel()->hasSelection());
}

TEST_F(EditorTexts, ListDialogsShowNoLineAsSelectedUntilOneIs)
{
    fill_records();
    for (const list_dialog_case& c : list_dialogs()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(show_list_dialog(c.show_on_record(),
                                   [](Tform_var_listing& d) {
                                       // Ok, Cancel, then the list.
                                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                                       QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                                       ASSERT_EQ(QApplication::focusWidget(), d.listbox);
                                       expect_no_current_line(d.listbox);
                                       QTest::keyClick(d.listbox, Qt::Key_Down);
                                       EXPECT_EQ(d.selected_line(), 0);
                                       QTest::keyClick(d.listbox, Qt::Key_Down);
                                       EXPECT_EQ(d.selected_line(), 1);
                                       QTest::mouseClick(d.btn_cancel_, Qt::LeftButton);
                                   }),
                  2);
    }
}

// With no line current, End selects the last line and Home the first, each with one
// press, in every list dialog and in the main window's lists.
TEST_F(EditorTexts, EndAndHomeGoToTheLastAndFirstLineAtOnce)
{
    struct key_case {
        Qt::Key key;
        bool last;
    };
    const key_case keys[] = {{Qt::Key_End, true}, {Qt::Key_Home, false}};
    fill_records();
    for (const list_dialog_case& c : list_dialogs()) {
        for (const key_case& k : keys) {
            SCOPED_TRACE(std::string(c.name) + (k.last ? ", End" : ", Home"));
            show_list_dialog(c.show_on_record(), [&k](Tform_var_listing& d) {
                d.listbox->setFocus(Qt::TabFocusReason);
                expect_no_current_line(d.listbox);
                QTest::keyClick(d.listbox, k.key);
                EXPECT_EQ(d.selected_line(), k.last ? d.listbox->count() - 1 : 0);
                QTest::mouseClick(d.btn_cancel_, Qt::LeftButton);
            });
        }
    }
    scripted_prompts answers;
    answers.answer_file(fixture("ui_project.kva"));
    press(Qt::Key_F3, Qt::NoModifier);
    ASSERT_TRUE(answers.messages.empty());
    for (QTreeWidget* list : {form_main->tree_meetings, form_main->tree_requirements, form_main->tree_tests}) {
        ASSERT_GE(list->topLevelItemCount(), 2);
        for (const key_case& k : keys) {
            SCOPED_TRACE(list->objectName().toStdString() + (k.last ? ", End" : ", Home"));
            list->clearSelection();
            list->setFocus(Qt::TabFocusReason);
            expect_no_current_line(list);
            QTest::keyClick(list, k.key);
            ASSERT_EQ(list->selectedItems().size(), 1);
            EXPECT_EQ(list->indexOfTopLevelItem(list->selectedItems().front()),
                      k.last ? list->topLevelItemCount() - 1 : 0);
        }
    }
}

// After Remove no line is selected, and none looks it.
TEST_F(EditorTexts, NoLineLooksSelectedAfterRemove)
{
    fill_records();
    form_present_list->record = &meeting_record;
    EXPECT_EQ(show_list_dialog(form_present_list,
                               [](Tform_var_listing& d) {
                                   click_line(d.listbox, 1);
                                   QTest::mouseClick(d.btn_remove_, Qt::LeftButton);
                                   expect_no_current_line(d.listbox);
                                   d.listbox->setFocus(Qt::TabFocusReason);
                                   QTest::keyClick(d.listbox, Qt::Key_Down);
                                   EXPECT_EQ(d.selected_line(), 0);
                                   QTest::mouseClick(d.btn_ok_, Qt::LeftButton);
                               }),
              1);
    EXPECT_EQ(meeting_record.get_present_list().count(), 2);
    EXPECT_EQ(meeting_record.get_present_list().get(1), "third");
}

// After a load, the main window's lists show no line as selected, whether they had
// the focus during the load or take it afterwards; the first Down selects line 0.
TEST_F(EditorTexts, MainWindowListsAfterALoad)
{
    scripted_prompts answers;
    QTreeWidget* const lists[] = {form_main->tree_meetings, form_main->tree_requirements, form_main->tree_tests};
    for (QTreeWidget* list : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        list->setFocus(Qt::TabFocusReason);
        answers.answer_file(fixture("ui_project.kva"));
        press(Qt::Key_F3, Qt::NoModifier);
        ASSERT_GE(list->topLevelItemCount(), 2);
        ASSERT_TRUE(list->hasFocus());
        expect_no_current_line(list);
        QTreeWidget* other = list == lists[0] ? lists[1] : lists[0];
        other->setFocus(Qt::TabFocusReason);
        list->setFocus(Qt::TabFocusReason);
        expect_no_current_line(list);
        QTest::keyClick(list, Qt::Key_Down);
        ASSERT_EQ(list->selectedItems().size(), 1);
        EXPECT_EQ(list->indexOfTopLevelItem(list->selectedItems().front()), 0);
    }
    EXPECT_TRUE(answers.messages.empty());
}

// The linkages dialog's list boxes, filled as it is shown, show no line as selected
// when they take the focus; the first Down selects line 0.
TEST_F(EditorTexts, LinkagesListsShowNoLineAsSelectedUntilOneIs)
{
    scripted_prompts answers;
    answers.answer_file(fixture("ui_project.kva"));
    press(Qt::Key_F3, Qt::NoModifier);
    ASSERT_TRUE(answers.messages.empty());
    ASSERT_NO_FATAL_FAILURE(activate_main_window());
    modal_steps steps;
    pick_menu_item(steps, form_main->menu_linkage, form_main->mo_linkage);
    steps.on_window(form_linkages, [](QWidget*) {
        for (QListWidget* list : {form_linkages->listbox_source, form_linkages->listbox_destination}) {
            SCOPED_TRACE(list->objectName().toStdString());
            ASSERT_GE(list->count(), 2);
            list->setFocus(Qt::TabFocusReason);
            expect_no_current_line(list);
            QTest::keyClick(list, Qt::Key_Down);
            EXPECT_EQ(selected_row(*list), 0);
        }
        QTest::mouseClick(form_linkages->btn_ok, Qt::LeftButton);
    });
    EXPECT_TRUE(steps.run([] { right_click(form_main->Panel2); }));
    EXPECT_FALSE(form_linkages->isVisible());
}

} // namespace
