// The protocol every editor follows, on the project details editor (a single-record
// editor) and on a small test case editor with its pre-conditions list (a list
// editor whose buttons change the record at once): what Ok, Cancel, Esc and the close
// box each do to the record and to the result, one snapshot per showing, nested
// editors, Enter, and the list base's line operations.

#include "record_editor.h"
#include "ui_steps.h"
#include "view_project_details.h"
#include "view_var_dialog.h"
#include "view_var_listing.h"

#include "Test_case.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

namespace {

// ---- Editors used only here ---------------------------------------------------------

// A list editor like the condition lists: Add, Edit and Remove change the test case's
// pre-conditions at once, so store_record has nothing to do.
class precondition_list : public record_editor<test_case, Tform_var_listing>
{
public:
    precondition_list()
    {
        Label1->setText(QStringLiteral("Pre-conditions"));
        connect(btn_add_, &QPushButton::clicked, this, [this] {
            condition entry;
            entry.set_brief("condition " + std::to_string(++added_));
            edited->add_precondition(entry);
            add_line(entry.get_brief());
        });
        connect(btn_edit_, &QPushButton::clicked, this, [this] {
            const int line = selected_line();
            if (line < 0)
                return;
            condition* entry = edited->get_precondition(line);
            entry->set_brief(entry->get_brief() + " (edited)");
            replace_selected_line(entry->get_brief());
        });
        connect(btn_remove_, &QPushButton::clicked, this, [this] {
            const int line = selected_line();
            if (line < 0)
                return;
            edited->remove_precondition(line);
            delete listbox->takeItem(line);
        });
    }

protected:
    void load_record() override
    {
        for (int i = 0; i < edited->precondition_count(); ++i)
            add_line(edited->get_precondition(i)->get_brief());
    }

private:
    int added_ = 0;
};

// A single-record editor like the test case editor: its own title edit, and a button
// that opens the pre-conditions list on the same record.
class case_editor : public record_editor<test_case, Tform_var_dialog>
{
public:
    explicit case_editor(precondition_list& conditions)
    {
        title = new QLineEdit(this);
        title->setGeometry(92, 96, 409, 19);
        btn_conditions = new QPushButton(QStringLiteral("Pre-conditions..."), this);
        btn_conditions->setGeometry(92, 140, 120, 25);
        btn_conditions->setAutoDefault(false);
        connect(btn_conditions, &QPushButton::clicked, this, [this, &conditions] {
            conditions.record = edited;
            conditions_result = conditions.exec();
        });
    }

    QLineEdit* title;
    QPushButton* btn_conditions;
    int conditions_result = 0;

protected:
    void load_record() override { title->setText(QString::fromStdString(edited->get_title())); }
    void store_record() override { edited->set_title(title->text().toStdString()); }
};

std::vector<std::string> preconditions_of(test_case& record)
{
    std::vector<std::string> briefs;
    for (int i = 0; i < record.precondition_count(); ++i)
        briefs.push_back(record.get_precondition(i)->get_brief());
    return briefs;
}

// ---- The single-record editor ----------------------------------------------------------

project_information details(const std::string& name, const std::string& problem, const std::string& solution)
{
    project_information record;
    record.set_name(name);
    record.set_problem(problem);
    record.set_solution(solution);
    return record;
}

struct single_ending_case {
    ending how;
    int result;
    std::string name, problem, solution;
};

// While shown, the user types into the name edit and something else (as a sub-editor
// would) changes the solution in the record itself. Ok stores the controls over it;
// Cancel and Esc put the whole record back; the close box stores nothing and undoes
// nothing.
TEST(EditorProtocol, SingleRecordEditorEndings)
{
    const std::vector<single_ending_case> cases = {
        {ending::ok_button, 1, "Kova console", "Problem", "Solution"},
        {ending::cancel_button, 2, "Kova", "Problem", "Solution"},
        {ending::escape, 2, "Kova", "Problem", "Solution"},
        {ending::close_box, 2, "Kova", "Problem", "Applied while shown"},
    };
    for (const single_ending_case& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        Tform_project_details dialog;
        project_information record = details("Kova", "Problem", "Solution");
        dialog.record = &record;

        const int result = show_modal(dialog, [&](Tform_project_details& d) {
            EXPECT_EQ(d.backup.size(), 1u);
            EXPECT_EQ(d.name->text(), QStringLiteral("Kova"));
            d.name->setFocus();
            QTest::keyClicks(d.name, QStringLiteral(" console"));
            record.set_solution("Applied while shown");
            end_showing(&d, c.how);
        });

        EXPECT_EQ(result, c.result);
        EXPECT_EQ(record.get_name(), c.name);
        EXPECT_EQ(record.get_problem(), c.problem);
        EXPECT_EQ(record.get_solution(), c.solution);
        EXPECT_TRUE(dialog.backup.empty());
        EXPECT_EQ(dialog.record, &record);
    }
}

// Each showing takes its own snapshot: Cancel in the second showing goes back to what
// the first showing's Ok stored, not to what the record held before.
TEST(EditorProtocol, OneSnapshotPerShowing)
{
    Tform_project_details dialog;
    project_information record = details("First", "", "");
    dialog.record = &record;

    EXPECT_EQ(show_modal(dialog, [](Tform_project_details& d) {
                  d.name->setText(QStringLiteral("Second"));
                  QTest::mouseClick(d.btn_ok, Qt::LeftButton);
              }),
              1);
    EXPECT_EQ(show_modal(dialog, [](Tform_project_details& d) {
                  EXPECT_EQ(d.name->text(), QStringLiteral("Second"));
                  d.name->setText(QStringLiteral("Third"));
                  QTest::mouseClick(d.btn_ok, Qt::LeftButton);
              }),
              1);
    EXPECT_EQ(show_modal(dialog, [&record](Tform_project_details& d) {
                  record.set_name("Changed while shown");
                  QTest::mouseClick(d.btn_cancel, Qt::LeftButton);
              }),
              2);
    EXPECT_EQ(record.get_name(), "Third");
    EXPECT_TRUE(dialog.backup.empty());
}

// Shown with no record: the controls keep what they showed, nothing is stored or
// restored, and the result is still given.
TEST(EditorProtocol, NoRecordFillsStoresAndRestoresNothing)
{
    Tform_project_details dialog;
    project_information record = details("Kova", "Problem", "Solution");
    dialog.record = &record;
    show_modal(dialog, [](Tform_project_details& d) {
        EXPECT_EQ(d.name->text(), QStringLiteral("Kova"));
        QTest::mouseClick(d.btn_cancel, Qt::LeftButton);
    });

    dialog.record = nullptr;
    for (ending how : {ending::ok_button, ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        dialog.name->setText(QStringLiteral("Left from before"));
        const int result = show_modal(dialog, [how](Tform_project_details& d) {
            EXPECT_EQ(d.name->text(), QStringLiteral("Left from before"));
            EXPECT_TRUE(d.backup.empty());
            QTest::keyClicks(d.name, QStringLiteral(" typed"));
            end_showing(&d, how);
        });
        EXPECT_EQ(result, how == ending::ok_button ? 1 : 2);
        EXPECT_EQ(record.get_name(), "Kova");
        EXPECT_TRUE(dialog.backup.empty());
    }
}

// A single-record editor has no default button: Enter in its one-line edit leaves it
// open; Enter on a button that has the focus presses that button.
TEST(EditorProtocol, EnterInSingleRecordEditor)
{
    Tform_project_details dialog;
    project_information record = details("Kova", "", "");
    dialog.record = &record;
    EXPECT_FALSE(dialog.btn_ok->isDefault() || dialog.btn_ok->autoDefault());
    EXPECT_FALSE(dialog.btn_cancel->isDefault() || dialog.btn_cancel->autoDefault());

    const int result = show_modal(dialog, [](Tform_project_details& d) {
        QTest::mouseClick(d.name, Qt::LeftButton);
        QTest::keyClicks(d.name, QStringLiteral(" typed"));
        QTest::keyClick(d.name, Qt::Key_Return);
        QTest::keyClick(d.name, Qt::Key_Enter, Qt::KeypadModifier);
        QApplication::processEvents();
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.btn_cancel, Qt::LeftButton);
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(record.get_name(), "Kova");

    struct focused_case {
        bool ok;
        int result;
        std::string name;
    };
    for (const focused_case& c : {focused_case{true, 1, "Kova typed"}, focused_case{false, 2, "Kova"}}) {
        SCOPED_TRACE(c.ok ? "Ok focused" : "Cancel focused");
        EXPECT_EQ(show_modal(dialog, [&c](Tform_project_details& d) {
                      QTest::keyClicks(d.name, QStringLiteral(" typed"));
                      QPushButton* button = c.ok ? d.btn_ok : d.btn_cancel;
                      button->setFocus(Qt::TabFocusReason);
                      QTest::keyClick(button, Qt::Key_Return);
                  }),
                  c.result);
        EXPECT_EQ(record.get_name(), c.name);
        record.set_name("Kova");
    }
}

// ---- The list editor -------------------------------------------------------------------

struct list_ending_case {
    ending how;
    int result;
    std::vector<std::string> kept;
};

// Add changes the record at once: Ok and the close box keep what was added, Cancel and
// Esc take it away again. The next showing lists the entries once each.
TEST(EditorProtocol, ListEditorEndings)
{
    const std::vector<std::string> added = {"old", "condition 1", "condition 2"};
    const std::vector<list_ending_case> cases = {
        {ending::ok_button, 1, added},
        {ending::cancel_button, 2, {"old"}},
        {ending::escape, 2, {"old"}},
        {ending::close_box, 2, added},
    };
    for (const list_ending_case& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        precondition_list dialog;
        test_case record;
        condition old;
        old.set_brief("old");
        record.add_precondition(old);
        dialog.record = &record;

        const int result = show_modal(dialog, [&c](precondition_list& d) {
            EXPECT_EQ(lines_of(d.listbox), std::vector<std::string>{"old"});
            EXPECT_EQ(d.backup.size(), 1u);
            QTest::mouseClick(d.btn_add_, Qt::LeftButton);
            QTest::mouseClick(d.btn_add_, Qt::LeftButton);
            end_showing(&d, c.how);
        });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(preconditions_of(record), c.kept);
        EXPECT_TRUE(dialog.backup.empty());

        show_modal(dialog, [&c](precondition_list& d) {
            EXPECT_EQ(lines_of(d.listbox), c.kept);
            QTest::mouseClick(d.btn_cancel_, Qt::LeftButton);
        });
        EXPECT_EQ(preconditions_of(record), c.kept);
    }
}

// Removing after a showing ended with Ok, then Cancel: both entries are back.
TEST(EditorProtocol, ListEditorCancelUndoesRemove)
{
    precondition_list dialog;
    test_case record;
    dialog.record = &record;
    show_modal(dialog, [](precondition_list& d) {
        QTest::mouseClick(d.btn_add_, Qt::LeftButton);
        QTest::mouseClick(d.btn_add_, Qt::LeftButton);
        QTest::mouseClick(d.btn_ok_, Qt::LeftButton);
    });
    ASSERT_EQ(preconditions_of(record), (std::vector<std::string>{"condition 1", "condition 2"}));

    show_modal(dialog, [&record](precondition_list& d) {
        click_line(d.listbox, 0);
        QTest::mouseClick(d.btn_remove_, Qt::LeftButton);
        EXPECT_EQ(preconditions_of(record), std::vector<std::string>{"condition 2"});
        QTest::mouseClick(d.btn_cancel_, Qt::LeftButton);
    });
    EXPECT_EQ(preconditions_of(record), (std::vector<std::string>{"condition 1", "condition 2"}));
    EXPECT_TRUE(dialog.backup.empty());
}

// Shown with no record, the list base still empties its list box first.
TEST(EditorProtocol, ListEditorWithoutRecordShowsNoLines)
{
    precondition_list dialog;
    test_case record;
    condition entry;
    entry.set_brief("one");
    record.add_precondition(entry);
    dialog.record = &record;
    show_modal(dialog, [](precondition_list& d) { QTest::mouseClick(d.btn_ok_, Qt::LeftButton); });

    dialog.record = nullptr;
    EXPECT_EQ(show_modal(dialog, [](precondition_list& d) {
                  EXPECT_EQ(d.listbox->count(), 0);
                  QTest::mouseClick(d.btn_cancel_, Qt::LeftButton);
              }),
              2);
    EXPECT_EQ(preconditions_of(record), std::vector<std::string>{"one"});
    EXPECT_TRUE(dialog.backup.empty());
}

// In a list editor Ok is the default button: Enter in the list box presses it. Enter
// on another button that has the focus presses that one instead.
TEST(EditorProtocol, EnterInListEditor)
{
    precondition_list dialog;
    test_case record;
    dialog.record = &record;
    EXPECT_TRUE(dialog.btn_ok_->isDefault());

    EXPECT_EQ(show_modal(dialog, [](precondition_list& d) {
                  QTest::mouseClick(d.btn_add_, Qt::LeftButton);
                  click_line(d.listbox, 0);
                  QTest::keyClick(d.listbox, Qt::Key_Return);
              }),
              1);
    EXPECT_EQ(preconditions_of(record), std::vector<std::string>{"condition 1"});

    EXPECT_EQ(show_modal(dialog, [](precondition_list& d) {
                  d.btn_add_->setFocus(Qt::TabFocusReason);
                  QTest::keyClick(d.btn_add_, Qt::Key_Return);
                  EXPECT_TRUE(d.isVisible());
                  d.btn_cancel_->setFocus(Qt::TabFocusReason);
                  QTest::keyClick(d.btn_cancel_, Qt::Key_Return);
              }),
              2);
    EXPECT_EQ(preconditions_of(record), std::vector<std::string>{"condition 1"});
}

// replace_selected_line changes only a selected line, which keeps its place and stays
// selected; add_line leaves the selection alone. A line that is merely current (the
// list box makes its first line current when it takes the focus) is not selected.
TEST(EditorProtocol, ReplaceSelectedLine)
{
    precondition_list dialog;
    show_modal(dialog, [](precondition_list& d) {
        for (const char* text : {"a", "b", "c"})
            d.add_line(text);
        EXPECT_EQ(d.selected_line(), -1);

        d.replace_selected_line("nothing selected");
        EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"a", "b", "c"}));

        d.listbox->setFocus(Qt::TabFocusReason);
        d.listbox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
        EXPECT_EQ(d.selected_line(), -1);
        d.replace_selected_line("only current");
        EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"a", "b", "c"}));

        click_line(d.listbox, 1);
        EXPECT_EQ(d.selected_line(), 1);
        d.replace_selected_line("B");
        EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"a", "B", "c"}));
        EXPECT_EQ(d.selected_line(), 1);

        d.add_line("d");
        EXPECT_EQ(d.selected_line(), 1);
        EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"a", "B", "c", "d"}));

        // One entry, one line: line breaks in an entry's text show as blanks.
        d.add_line("two\r\nlines\nand\rmore");
        d.replace_selected_line("B\r\nb");
        EXPECT_EQ(lines_of(d.listbox),
                  (std::vector<std::string>{"a", "B b", "c", "d", "two lines and more"}));
        QTest::mouseClick(d.btn_ok_, Qt::LeftButton);
    });
}

// Remove deletes the selected line and leaves no line selected: a second Remove, or
// an Edit, does nothing until a line is picked again.
TEST(EditorProtocol, ListEditorRemoveLeavesNoLineSelected)
{
    precondition_list dialog;
    test_case record;
    dialog.record = &record;
    show_modal(dialog, [&record](precondition_list& d) {
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(d.btn_add_, Qt::LeftButton);
        click_line(d.listbox, 1);
        QTest::mouseClick(d.btn_remove_, Qt::LeftButton);
        EXPECT_EQ(d.selected_line(), -1);
        QTest::mouseClick(d.btn_remove_, Qt::LeftButton);
        QTest::mouseClick(d.btn_edit_, Qt::LeftButton);
        const std::vector<std::string> expected = {"condition 1", "condition 3"};
        EXPECT_EQ(lines_of(d.listbox), expected);
        EXPECT_EQ(preconditions_of(record), expected);

        click_line(d.listbox, 1);
        QTest::mouseClick(d.btn_remove_, Qt::LeftButton);
        EXPECT_EQ(d.selected_line(), -1);
        EXPECT_EQ(preconditions_of(record), std::vector<std::string>{"condition 1"});
        QTest::mouseClick(d.btn_ok_, Qt::LeftButton);
    });
}

// Edit through the list editor: the selected entry and its line change together.
TEST(EditorProtocol, ListEditorEditChangesSelectedEntryAndLine)
{
    precondition_list dialog;
    test_case record;
    dialog.record = &record;
    show_modal(dialog, [&record](precondition_list& d) {
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(d.btn_add_, Qt::LeftButton);
        QTest::mouseClick(d.btn_edit_, Qt::LeftButton);
        EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"condition 1", "condition 2", "condition 3"}));
        click_line(d.listbox, 2);
        QTest::mouseClick(d.btn_edit_, Qt::LeftButton);
        const std::vector<std::string> expected = {"condition 1", "condition 2", "condition 3 (edited)"};
        EXPECT_EQ(lines_of(d.listbox), expected);
        EXPECT_EQ(preconditions_of(record), expected);
        EXPECT_EQ(d.selected_line(), 2);
        QTest::mouseClick(d.btn_ok_, Qt::LeftButton);
    });
}

// ---- Nested editors --------------------------------------------------------------------

struct nested_case {
    ending outer;
    int outer_result;
    std::string title;
    std::vector<std::string> kept;
};

// The pre-conditions list, opened from the test case editor and ended with Ok, changes
// the test case at once but does not store the outer editor's title. How the outer
// editor then ends decides: its Cancel and Esc undo the accepted conditions too.
TEST(EditorProtocol, OuterCancelUndoesAcceptedSubEditor)
{
    const std::vector<std::string> added = {"condition 1", "condition 2"};
    const std::vector<nested_case> cases = {
        {ending::ok_button, 1, "Login typed", added},
        {ending::cancel_button, 2, "Login", {}},
        {ending::escape, 2, "Login", {}},
        {ending::close_box, 2, "Login", added},
    };
    for (const nested_case& c : cases) {
        SCOPED_TRACE(ending_name(c.outer));
        precondition_list conditions;
        case_editor editor(conditions);
        test_case record;
        record.set_title("Login");
        editor.record = &record;

        int result = -1;
        modal_steps steps;
        steps.on_window(&editor, [&](QWidget*) {
            QTest::keyClicks(editor.title, QStringLiteral(" typed"));
            QTest::mouseClick(editor.btn_conditions, Qt::LeftButton);
            // Back from the list: its work is in the record, the title is not.
            EXPECT_EQ(editor.conditions_result, 1);
            EXPECT_EQ(preconditions_of(record), added);
            EXPECT_EQ(record.get_title(), "Login");
            EXPECT_TRUE(conditions.backup.empty());
            EXPECT_EQ(editor.backup.size(), 1u);
            end_showing(&editor, c.outer);
        });
        steps.on_window(&conditions, [&](QWidget*) {
            EXPECT_EQ(conditions.backup.size(), 1u);
            QTest::mouseClick(conditions.btn_add_, Qt::LeftButton);
            QTest::mouseClick(conditions.btn_add_, Qt::LeftButton);
            QTest::mouseClick(conditions.btn_ok_, Qt::LeftButton);
        });
        EXPECT_TRUE(steps.run([&] { result = editor.exec(); }));

        EXPECT_EQ(result, c.outer_result);
        EXPECT_EQ(record.get_title(), c.title);
        EXPECT_EQ(preconditions_of(record), c.kept);
        EXPECT_TRUE(editor.backup.empty());
        EXPECT_TRUE(conditions.backup.empty());
    }
}

// The sub-editor's own Cancel puts back only what it was given when it was shown.
TEST(EditorProtocol, SubEditorCancelUndoesOnlyItsOwnShowing)
{
    precondition_list conditions;
    case_editor editor(conditions);
    test_case record;
    editor.record = &record;

    int result = -1;
    modal_steps steps;
    steps.on_window(&editor, [&](QWidget*) {
        QTest::mouseClick(editor.btn_conditions, Qt::LeftButton);
        EXPECT_EQ(preconditions_of(record), std::vector<std::string>{"condition 1"});
        QTest::mouseClick(editor.btn_conditions, Qt::LeftButton);
        EXPECT_EQ(editor.conditions_result, 2);
        EXPECT_EQ(preconditions_of(record), std::vector<std::string>{"condition 1"});
        QTest::mouseClick(editor.btn_ok, Qt::LeftButton);
    });
    steps.on_window(&conditions, [&](QWidget*) {
        QTest::mouseClick(conditions.btn_add_, Qt::LeftButton);
        QTest::mouseClick(conditions.btn_ok_, Qt::LeftButton);
    });
    steps.on_window(&conditions, [&](QWidget*) {
        EXPECT_EQ(lines_of(conditions.listbox), std::vector<std::string>{"condition 1"});
        QTest::mouseClick(conditions.btn_add_, Qt::LeftButton);
        QTest::keyClick(conditions.listbox, Qt::Key_Escape);
    });
    EXPECT_TRUE(steps.run([&] { result = editor.exec(); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(preconditions_of(record), std::vector<std::string>{"condition 1"});
}

// ---- The base windows ------------------------------------------------------------------

// Fixed size, only a close box, Ok and Cancel in their places and first in tab order.
TEST(EditorProtocol, BaseWindows)
{
    Tform_var_dialog single;
    Tform_var_listing list;
    for (QDialog* dialog : {static_cast<QDialog*>(&single), static_cast<QDialog*>(&list)}) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        const Qt::WindowFlags flags = dialog->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & (Qt::WindowContextHelpButtonHint | Qt::WindowMinimizeButtonHint
                              | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    }
    EXPECT_EQ(single.size(), QSize(688, 472));
    EXPECT_EQ(list.size(), QSize(837, 437));
    EXPECT_EQ(single.btn_ok->geometry(), QRect(600, 432, 75, 25));
    EXPECT_EQ(single.btn_cancel->geometry(), QRect(512, 432, 75, 25));
    EXPECT_EQ(list.btn_ok_->geometry(), QRect(744, 400, 75, 25));
    EXPECT_EQ(list.btn_cancel_->geometry(), QRect(656, 400, 75, 25));
    EXPECT_EQ(list.listbox->geometry(), QRect(96, 128, 473, 225));
    // The list box is flat (a single-line border) with 13-pixel lines.
    EXPECT_EQ(list.listbox->frameShape(), QFrame::Box);
    EXPECT_EQ(list.listbox->frameShadow(), QFrame::Plain);
    list.add_line("one");
    list.add_line("two");
    EXPECT_EQ(list.listbox->sizeHintForRow(0), 13);
    EXPECT_EQ(single.btn_ok->nextInFocusChain(), single.btn_cancel);
    EXPECT_EQ(list.btn_ok_->nextInFocusChain(), list.btn_cancel_);
    for (const char* name : {"Panel1", "Image1", "TitleLabel", "TitleDescriptionLabel", "btn_ok", "btn_cancel"})
        EXPECT_NE(single.findChild<QWidget*>(name), nullptr) << name;
    for (const char* name : {"Panel1", "Image1", "TitleHeadingLabel", "TitleDescriptionLabel", "Label1", "listbox",
                             "btn_add_", "btn_edit_", "btn_remove_", "btn_ok_", "btn_cancel_"})
        EXPECT_NE(list.findChild<QWidget*>(name), nullptr) << name;
}

} // namespace
