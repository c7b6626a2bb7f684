// The linkages dialog, opened as the user opens it (Linkage... in the pop-up menu of
// a list header): the lists of sources and destinations, Link, Unlink, the links of
// the selected source, View with the record's own editor, the ends of the dialog, and
// the editor windows it makes and releases.

#include "meeting_steps.h"
#include "prompts.h"
#include "test_case_steps.h"
#include "ui_steps.h"
#include "view_link_to_code.h"
#include "view_linkages.h"
#include "view_meeting_minutes.h"
#include "view_present_list.h"
#include "view_requirement.h"
#include "view_test_case.h"

#include "System_tracking.h"
#include "xml_document.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

using strings = std::vector<std::string>;

int selected_row(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

// Clicks a line, scrolled into view first, and checks that it is the one selected.
void select_line(QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    click_line(list, row);
    ASSERT_EQ(selected_row(list), row);
}

class linkages : public windows {
protected:
    void TearDown() override
    {
        modal_steps::close_all();
        windows::TearDown();
    }

    static system_tracking& project() { return form_main->tracking; }

    // Two meetings (the later one first, as the project holds them), a requirement R
    // and a test case T, as a load would give them.
    static void small_project()
    {
        meeting_minutes later, earlier;
        later.set_date(day(2026, 3, 5));
        earlier.set_date(day(2026, 1, 9));
        project().add_meeting(later);
        project().add_meeting(earlier);
        add_requirement(1, "R");
        add_test_case("T");
        form_main->rebuild_lists();
    }

    static implemented_requirement& add_requirement(int number, const std::string& heading)
    {
        implemented_requirement r;
        r.set_number(number);
        r.set_heading(heading);
        project().add_requirement(r);
        return project().requirement_list.back();
    }

    static test_case& add_test_case(const std::string& title)
    {
        test_case t;
        t.set_title(title);
        project().add_test_case(t);
        return project().test_case_list.back();
    }

    static meeting_minutes& meeting(int i) { return *std::next(project().meeting_list.begin(), i); }
    static implemented_requirement& requirement(int i) { return *std::next(project().requirement_list.begin(), i); }
    static test_case& test(int i) { return *std::next(project().test_case_list.begin(), i); }

    // The record the editor shown by View works on, or null when it is none of the
    // three editors.
    static linkable* record_in(QWidget* editor)
    {
        if (auto* e = qobject_cast<Tform_meeting_minutes*>(editor))
            return e->record;
        if (auto* e = qobject_cast<Tform_requirement*>(editor))
            return e->record;
        if (auto* e = qobject_cast<Tform_test_case*>(editor))
            return e->record;
        return nullptr;
    }

    // The editor windows alive (of either editor base).
    static int editors_alive()
    {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets())
            if (qobject_cast<Tform_var_dialog*>(widget) || qobject_cast<Tform_var_listing*>(widget))
                ++count;
        return count;
    }

    // Selects the source line and presses View.
    static void view(Tform_linkages& d, int source)
    {
        select_line(d.listbox_source, source);
        QTest::mouseClick(d.btn_view, Qt::LeftButton);
    }

    // A step for the editor View opens next, of any of the three kinds: closed with its
    // close box.
    static void close_next_editor(modal_steps& steps)
    {
        steps.on_modal<Tform_var_dialog>([](Tform_var_dialog* editor) { editor->close(); });
    }

    static std::vector<const linkable*> links_of(const linkable& record)
    {
        std::vector<const linkable*> targets;
        for (int i = 0; i < record.link_count(); ++i)
            targets.push_back(record.get_link(i));
        return targets;
    }

    // Linkage... from the pop-up menu of the requirements header; step runs while the
    // dialog is shown, more (when given) are the steps of windows it opens.
    static void with_linkages(const std::function<void(Tform_linkages&)>& step,
                              const std::function<void(modal_steps&)>& more = {})
    {
        ASSERT_NO_FATAL_FAILURE(activate_main_window());
        modal_steps steps;
        pick_menu_item(steps, form_main->menu_linkage, form_main->mo_linkage);
        steps.on_window(form_linkages, [step](QWidget*) { step(*form_linkages); });
        if (more)
            more(steps);
        EXPECT_TRUE(steps.run([] { right_click(form_main->Panel2); }));
        EXPECT_FALSE(form_linkages->isVisible());
    }

    static void ok(Tform_linkages& d) { QTest::mouseClick(d.btn_ok, Qt::LeftButton); }

    // Selects source and destination lines and presses Link.
    static void link(Tform_linkages& d, int source, int destination)
    {
        select_line(d.listbox_source, source);
        select_line(d.listbox_destination, destination);
        QTest::mouseClick(d.btn_link, Qt::LeftButton);
    }

    scripted_prompts answers;
};

// ---- The lists ---------------------------------------------------------------------------

TEST_F(linkages, empty_project_lists_nothing_and_buttons_do_nothing)
{
    with_linkages([](Tform_linkages& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Linkages"));
        EXPECT_EQ(d.record, &project());
        for (QListWidget* list : {d.listbox_source, d.listbox_destination, d.listbox_links})
            EXPECT_EQ(list->count(), 0);
        // No window may come up: the steps would fail on it.
        for (QPushButton* button : {d.btn_view, d.btn_link, d.btn_unlink})
            QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        ok(d);
    });
}

// Meetings, then requirements, then test cases, each in project order, in both lists;
// each line bound to its own record; nothing selected.
TEST_F(linkages, both_lists_hold_every_record_in_project_order)
{
    small_project();
    with_linkages([](Tform_linkages& d) {
        const strings expected = {DateToStr(day(2026, 3, 5)), DateToStr(day(2026, 1, 9)), "R", "T"};
        EXPECT_EQ(lines_of(d.listbox_source), expected);
        EXPECT_EQ(lines_of(d.listbox_destination), expected);
        EXPECT_EQ(d.listbox_links->count(), 0);
        for (QListWidget* list : {d.listbox_source, d.listbox_destination, d.listbox_links})
            EXPECT_EQ(selected_row(list), -1);

        const std::vector<const linkable*> records = {&meeting(0), &meeting(1), &requirement(0), &test(0)};
        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(d.line_record(row), records[static_cast<std::size_t>(row)]);
        }
        EXPECT_EQ(d.line_record(-1), nullptr);
        EXPECT_EQ(d.line_record(4), nullptr);
        ok(d);
    });
}

// The fill makes no window, however many records it lists: View makes the editor of
// the one record it shows, and only that one.
TEST_F(linkages, the_fill_makes_no_editor_window)
{
    for (int i = 0; i < 40; ++i) {
        meeting_minutes m;
        m.set_date(day(2026, 1, 1 + i % 28));
        project().add_meeting(m);
        add_requirement(i, "R" + std::to_string(i));
        add_test_case("T" + std::to_string(i));
    }
    const int editors_before = editors_alive();
    const qsizetype widgets_before = QApplication::allWidgets().size();
    with_linkages(
        [=](Tform_linkages& d) {
            ASSERT_EQ(d.listbox_source->count(), 120);
            EXPECT_EQ(editors_alive(), editors_before);
            EXPECT_EQ(QApplication::allWidgets().size(), widgets_before);
            for (int row = 0; row < 120; ++row)
                EXPECT_EQ(d.line_editor(row), nullptr) << row;

            view(d, 45);
            EXPECT_EQ(editors_alive(), editors_before + 1);
            EXPECT_NE(d.line_editor(45), nullptr);
            for (int row = 0; row < 120; ++row) {
                if (row != 45) {
                    EXPECT_EQ(d.line_editor(row), nullptr) << row;
                }
            }
            ok(d);
        },
        [](modal_steps& steps) { close_next_editor(steps); });
}

// ---- Link and Unlink -----------------------------------------------------------------------

// Link appends the destination to the source's links and lists its label last, with no
// links line selected; a repeat gives a second equal line; Unlink removes the link at
// the selected line's position and the rest stay in order.
TEST_F(linkages, link_appends_and_unlink_removes_by_position)
{
    small_project();
    with_linkages([](Tform_linkages& d) {
        link(d, 2, 3);  // R -> T
        EXPECT_EQ(lines_of(d.listbox_links), strings{"T"});
        link(d, 2, 0);  // R -> the later meeting
        link(d, 2, 3);  // R -> T again
        const std::string later = DateToStr(day(2026, 3, 5));
        EXPECT_EQ(lines_of(d.listbox_links), (strings{"T", later, "T"}));
        EXPECT_EQ(selected_row(d.listbox_links), -1);
        EXPECT_EQ(links_of(requirement(0)), (std::vector<const linkable*>{&test(0), &meeting(0), &test(0)}));

        select_line(d.listbox_links, 1);
        QTest::mouseClick(d.btn_unlink, Qt::LeftButton);
        EXPECT_EQ(lines_of(d.listbox_links), (strings{"T", "T"}));
        EXPECT_EQ(selected_row(d.listbox_links), -1);
        select_line(d.listbox_links, 1);
        QTest::mouseClick(d.btn_unlink, Qt::LeftButton);
        EXPECT_EQ(lines_of(d.listbox_links), strings{"T"});
        EXPECT_EQ(links_of(requirement(0)), std::vector<const linkable*>{&test(0)});
        ok(d);
    });
    EXPECT_EQ(links_of(requirement(0)), std::vector<const linkable*>{&test(0)});
    for (const linkable* other : {static_cast<const linkable*>(&test(0)), static_cast<const linkable*>(&meeting(0))})
        EXPECT_EQ(other->link_count(), 0);
}

// The same record on both sides links it to itself.
TEST_F(linkages, self_link)
{
    small_project();
    with_linkages([](Tform_linkages& d) {
        link(d, 3, 3);
        EXPECT_EQ(lines_of(d.listbox_links), strings{"T"});
        ok(d);
    });
    EXPECT_EQ(links_of(test(0)), std::vector<const linkable*>{&test(0)});
}

// Without the selections they need, Link and Unlink change nothing.
TEST_F(linkages, link_and_unlink_need_their_selections)
{
    small_project();
    requirement(0).add_link(&test(0));
    with_linkages([](Tform_linkages& d) {
        select_line(d.listbox_destination, 3);
        QTest::mouseClick(d.btn_link, Qt::LeftButton);  // no source
        d.listbox_destination->clearSelection();
        select_line(d.listbox_source, 2);
        QTest::mouseClick(d.btn_link, Qt::LeftButton);  // no destination
        QTest::mouseClick(d.btn_unlink, Qt::LeftButton);  // no links line
        EXPECT_EQ(lines_of(d.listbox_links), strings{"T"});
        ok(d);
    });
    EXPECT_EQ(links_of(requirement(0)), std::vector<const linkable*>{&test(0)});
    EXPECT_EQ(test(0).link_count(), 0);
}

// Two lines with the same text stand for their own requirements, as sources and as
// destinations.
TEST_F(linkages, equal_headings_are_bound_to_their_own_records)
{
    add_requirement(1, "Same");
    add_requirement(2, "Same");
    add_test_case("T");
    with_linkages([](Tform_linkages& d) {
        ASSERT_EQ(lines_of(d.listbox_source), (strings{"Same", "Same", "T"}));
        link(d, 1, 2);  // the second requirement -> T
        link(d, 2, 1);  // T -> the second requirement
        link(d, 2, 0);  // T -> the first requirement
        link(d, 1, 0);  // the second requirement -> the first
        EXPECT_EQ(lines_of(d.listbox_links), (strings{"T", "Same"}));
        ok(d);
    });
    EXPECT_EQ(requirement(0).link_count(), 0);
    EXPECT_EQ(links_of(requirement(1)), (std::vector<const linkable*>{&test(0), &requirement(0)}));
    EXPECT_EQ(links_of(test(0)), (std::vector<const linkable*>{&requirement(1), &requirement(0)}));
}

// Unlink removes the link at the selected position, of the record of the selected
// source line, where the links and the sources have the same texts.
TEST_F(linkages, unlink_among_equal_labels_removes_the_selected_position)
{
    add_requirement(1, "Same");
    add_requirement(2, "Same");
    add_test_case("T");
    test(0).add_link(&requirement(0));
    test(0).add_link(&requirement(1));
    test(0).add_link(&requirement(0));
    requirement(0).add_link(&test(0));
    requirement(0).add_link(&requirement(1));
    requirement(1).add_link(&test(0));
    requirement(1).add_link(&requirement(0));
    with_linkages([](Tform_linkages& d) {
        select_line(d.listbox_source, 2);
        ASSERT_EQ(lines_of(d.listbox_links), (strings{"Same", "Same", "Same"}));
        select_line(d.listbox_links, 1);
        QTest::mouseClick(d.btn_unlink, Qt::LeftButton);
        EXPECT_EQ(lines_of(d.listbox_links), (strings{"Same", "Same"}));

        select_line(d.listbox_source, 1);  // the second "Same"
        ASSERT_EQ(lines_of(d.listbox_links), (strings{"T", "Same"}));
        select_line(d.listbox_links, 1);
        QTest::mouseClick(d.btn_unlink, Qt::LeftButton);
        EXPECT_EQ(lines_of(d.listbox_links), strings{"T"});
        ok(d);
    });
    EXPECT_EQ(links_of(test(0)), (std::vector<const linkable*>{&requirement(0), &requirement(0)}));
    EXPECT_EQ(links_of(requirement(0)), (std::vector<const linkable*>{&test(0), &requirement(1)}));
    EXPECT_EQ(links_of(requirement(1)), std::vector<const linkable*>{&test(0)});
}

// A heading or title with line breaks (as a file may hold it) is one line, its breaks
// shown as blanks, in the source, destination and links lists; the line still stands
// for its record.
TEST_F(linkages, line_breaks_in_a_text_show_as_blanks)
{
    add_requirement(1, "Two\r\nlines");
    add_test_case("A\nB\rC");
    with_linkages([](Tform_linkages& d) {
        const strings expected = {"Two lines", "A B C"};
        EXPECT_EQ(lines_of(d.listbox_source), expected);
        EXPECT_EQ(lines_of(d.listbox_destination), expected);
        link(d, 1, 0);
        EXPECT_EQ(lines_of(d.listbox_links), strings{"Two lines"});
        ok(d);
    });
    EXPECT_EQ(links_of(test(0)), std::vector<const linkable*>{&requirement(0)});
    EXPECT_EQ(requirement(0).get_heading(), "Two\r\nlines");
}

// The links list always shows the links of the selected source: by mouse, by the
// arrow keys (Unlink then acts on that source), and empty with no source selected.
TEST_F(linkages, links_list_follows_the_source_selection)
{
    small_project();
    requirement(0).add_link(&test(0));
    requirement(0).add_link(&meeting(1));
    test(0).add_link(&requirement(0));
    with_linkages([](Tform_linkages& d) {
        select_line(d.listbox_source, 2);
        EXPECT_EQ(lines_of(d.listbox_links), (strings{"T", DateToStr(day(2026, 1, 9))}));
        select_line(d.listbox_source, 0);
        EXPECT_EQ(lines_of(d.listbox_links), strings{});
        select_line(d.listbox_source, 2);
        select_line(d.listbox_links, 0);

        QTest::keyClick(d.listbox_source, Qt::Key_Down);
        ASSERT_EQ(selected_row(d.listbox_source), 3);
        EXPECT_EQ(lines_of(d.listbox_links), strings{"R"});
        select_line(d.listbox_links, 0);
        QTest::mouseClick(d.btn_unlink, Qt::LeftButton);
        EXPECT_EQ(lines_of(d.listbox_links), strings{});

        d.listbox_source->clearSelection();
        EXPECT_EQ(d.listbox_links->count(), 0);
        ok(d);
    });
    EXPECT_EQ(links_of(requirement(0)), (std::vector<const linkable*>{&test(0), &meeting(1)}));
    EXPECT_EQ(test(0).link_count(), 0);
}

// ---- View ----------------------------------------------------------------------------------

// View opens the selected source's own editor window; a new heading accepted there
// shows in the links list (labels) at its next refresh, but not in the source and
// destination lines, nor in the main window.
TEST_F(linkages, view_with_ok_changes_the_record_but_not_the_lines)
{
    small_project();
    test(0).add_link(&requirement(0));
    with_linkages(
        [](Tform_linkages& d) {
            select_line(d.listbox_destination, 3);  // plays no part
            select_line(d.listbox_source, 2);
            QTest::mouseClick(d.btn_view, Qt::LeftButton);
            EXPECT_EQ(requirement(0).get_heading(), "R2");
            EXPECT_EQ(lines_of(d.listbox_source)[2], "R");
            EXPECT_EQ(lines_of(d.listbox_destination)[2], "R");
            select_line(d.listbox_source, 3);
            EXPECT_EQ(lines_of(d.listbox_links), strings{"R2"});
            ok(d);
        },
        [](modal_steps& steps) {
            steps.on_modal<Tform_requirement>([](Tform_requirement* editor) {
                EXPECT_NE(editor, form_requirement);
                EXPECT_EQ(editor->record, &requirement(0));
                EXPECT_EQ(editor->heading->text(), QStringLiteral("R"));
                select_all_and_type(editor->heading, QStringLiteral("R2"));
                QTest::mouseClick(editor->btn_ok, Qt::LeftButton);
            });
        });
    EXPECT_EQ(lines_of(form_main->tree_requirements), strings{"R"});
}

// A click on the source line that is already selected lists its links afresh: a
// record linked to itself shows the heading it was given through View.
TEST_F(linkages, click_on_the_selected_source_refreshes_its_links)
{
    small_project();
    requirement(0).add_link(&requirement(0));
    with_linkages(
        [](Tform_linkages& d) {
            select_line(d.listbox_source, 2);
            EXPECT_EQ(lines_of(d.listbox_links), strings{"R"});
            QTest::mouseClick(d.btn_view, Qt::LeftButton);
            EXPECT_EQ(lines_of(d.listbox_links), strings{"R"});  // nothing refreshed after View
            select_line(d.listbox_source, 2);
            EXPECT_EQ(lines_of(d.listbox_links), strings{"R2"});
            ok(d);
        },
        [](modal_steps& steps) {
            steps.on_modal<Tform_requirement>([](Tform_requirement* editor) {
                select_all_and_type(editor->heading, QStringLiteral("R2"));
                QTest::mouseClick(editor->btn_ok, Qt::LeftButton);
            });
        });
}

// View's editor is complete: its Cancel puts the record back, also what its shared
// sub-dialog (the source-file list) accepted.
TEST_F(linkages, view_then_cancel_leaves_the_record)
{
    small_project();
    answers.answer_file("/src/r.cpp");
    with_linkages(
        [](Tform_linkages& d) {
            select_line(d.listbox_source, 2);
            QTest::mouseClick(d.btn_view, Qt::LeftButton);
            ok(d);
        },
        [](modal_steps& steps) {
            steps.on_modal<Tform_requirement>([](Tform_requirement* editor) {
                select_all_and_type(editor->heading, QStringLiteral("Other"));
                QTest::mouseClick(editor->btn_link_source_code_, Qt::LeftButton);
                EXPECT_EQ(requirement(0).source_code_count(), 1);
                QTest::mouseClick(editor->btn_cancel, Qt::LeftButton);
            });
            steps.on_window(form_link_to_code, [](QWidget*) {
                QTest::mouseClick(form_link_to_code->btn_add_, Qt::LeftButton);
                QTest::mouseClick(form_link_to_code->btn_ok_, Qt::LeftButton);
            });
        });
    EXPECT_EQ(requirement(0).get_heading(), "R");
    EXPECT_EQ(requirement(0).source_code_count(), 0);
}

// View's editors of the other kinds are complete too: Cancel puts a meeting back (its
// date, and the name its present list accepted) and a test case (its title, and the
// pre-condition its list accepted).
TEST_F(linkages, view_then_cancel_restores_a_meeting_and_a_test_case)
{
    small_project();
    answers.answer_query("Ann");
    with_linkages(
        [](Tform_linkages& d) {
            view(d, 1);  // the earlier meeting
            view(d, 3);  // T
            ok(d);
        },
        [](modal_steps& steps) {
            steps.on_modal<Tform_meeting_minutes>([](Tform_meeting_minutes* editor) {
                EXPECT_EQ(editor->record, &meeting(1));
                editor->date->setDate(QDate(2030, 6, 7));
                QTest::mouseClick(editor->btn_present, Qt::LeftButton);
            });
            steps.on_window(form_present_list, [](QWidget*) {
                QTest::mouseClick(form_present_list->btn_add_, Qt::LeftButton);
                QTest::mouseClick(form_present_list->btn_ok_, Qt::LeftButton);
            });
            steps.on_modal<Tform_meeting_minutes>([](Tform_meeting_minutes* editor) {
                EXPECT_EQ(meeting(1).get_present_list().count(), 1);
                QTest::mouseClick(editor->btn_cancel, Qt::LeftButton);
            });
            steps.on_modal<Tform_test_case>([](Tform_test_case* editor) {
                EXPECT_EQ(editor->record, &test(0));
                select_all_and_type(editor->heading, QStringLiteral("Other"));
                QTest::mouseClick(editor->btn_pre_conditions_, Qt::LeftButton);
            });
            test_case_steps::add_pre_condition(steps, "Given");
            steps.on_modal<Tform_test_case>([](Tform_test_case* editor) {
                EXPECT_EQ(test(0).precondition_count(), 1);
                QTest::mouseClick(editor->btn_cancel, Qt::LeftButton);
            });
        });
    EXPECT_EQ(meeting(1).get_date(), day(2026, 1, 9));
    EXPECT_EQ(meeting(1).get_present_list().count(), 0);
    EXPECT_EQ(meeting(0).get_date(), day(2026, 3, 5));
    EXPECT_EQ(test(0).get_title(), "T");
    EXPECT_EQ(test(0).precondition_count(), 0);
}

// Each line opens an editor of its record's kind on its own record (not the shared
// editor of the main window's commands), also among lines with equal texts; viewing a
// record again in the same showing shows the editor made for it.
TEST_F(linkages, view_opens_the_record_of_its_line_among_equal_texts)
{
    meeting_minutes same_day;
    same_day.set_date(day(2026, 2, 2));
    project().add_meeting(same_day);
    project().add_meeting(same_day);
    add_requirement(1, "Same");
    add_requirement(2, "Same");
    add_test_case("Same");
    add_test_case("Same");
    struct expected_editor {
        const char* kind;
        const QWidget* shared;
        const linkable* record;
    };
    const std::vector<expected_editor> expected = {
        {"Tform_meeting_minutes", form_meeting_minutes, &meeting(0)},
        {"Tform_meeting_minutes", form_meeting_minutes, &meeting(1)},
        {"Tform_requirement", form_requirement, &requirement(0)},
        {"Tform_requirement", form_requirement, &requirement(1)},
        {"Tform_test_case", form_test_case, &test(0)},
        {"Tform_test_case", form_test_case, &test(1)},
    };
    std::vector<QWidget*> shown;  // in the order viewed: the last line first
    with_linkages(
        [&shown](Tform_linkages& d) {
            const std::string date = DateToStr(day(2026, 2, 2));
            ASSERT_EQ(lines_of(d.listbox_source), (strings{date, date, "Same", "Same", "Same", "Same"}));
            for (int row = 5; row >= 0; --row)
                view(d, row);
            ASSERT_EQ(shown.size(), 6u);
            for (int row = 0; row < 6; ++row)
                EXPECT_EQ(d.line_editor(row), shown[static_cast<std::size_t>(5 - row)]) << row;
            view(d, 3);
            ok(d);
        },
        [&expected, &shown](modal_steps& steps) {
            for (int row = 5; row >= 0; --row)
                steps.on_modal<Tform_var_dialog>([&expected, &shown, row](Tform_var_dialog* editor) {
                    SCOPED_TRACE(row);
                    const expected_editor& e = expected[static_cast<std::size_t>(row)];
                    EXPECT_STREQ(editor->metaObject()->className(), e.kind);
                    EXPECT_NE(editor, e.shared);
                    EXPECT_EQ(record_in(editor), e.record);
                    shown.push_back(editor);
                    editor->close();
                });
            steps.on_modal<Tform_var_dialog>([&shown](Tform_var_dialog* editor) {
                EXPECT_EQ(editor, shown.at(2));  // line 3, viewed third
                EXPECT_EQ(record_in(editor), &requirement(1));
                editor->close();
            });
        });
}

// The meeting and test case lines open their own kinds of editor on their records.
TEST_F(linkages, view_opens_the_editor_of_each_kind)
{
    small_project();
    with_linkages(
        [](Tform_linkages& d) {
            select_line(d.listbox_source, 1);
            QTest::mouseClick(d.btn_view, Qt::LeftButton);
            select_line(d.listbox_source, 3);
            QTest::mouseClick(d.btn_view, Qt::LeftButton);
            d.listbox_source->clearSelection();
            QTest::mouseClick(d.btn_view, Qt::LeftButton);  // nothing selected: nothing comes
            ok(d);
        },
        [](modal_steps& steps) {
            steps.on_modal<Tform_meeting_minutes>([](Tform_meeting_minutes* editor) {
                EXPECT_NE(editor, form_meeting_minutes);
                EXPECT_EQ(editor->record, &meeting(1));
                editor->close();
            });
            steps.on_modal<Tform_test_case>([](Tform_test_case* editor) {
                EXPECT_NE(editor, form_test_case);
                EXPECT_EQ(editor->record, &test(0));
                editor->close();
            });
        });
}

// ---- Ending, showing again, and the windows' lifetime -----------------------------------------

// Esc does nothing (there is no Cancel); the close box keeps every link change, as Ok
// does; Enter in a list presses Ok.
TEST_F(linkages, link_changes_stay_however_the_dialog_ends)
{
    small_project();
    with_linkages([](Tform_linkages& d) {
        link(d, 2, 3);
        QTest::keyClick(d.listbox_links, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    with_linkages([](Tform_linkages& d) {
        link(d, 3, 2);
        d.listbox_source->setFocus();
        QTest::keyClick(d.listbox_source, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(links_of(requirement(0)), std::vector<const linkable*>{&test(0)});
    EXPECT_EQ(links_of(test(0)), std::vector<const linkable*>{&requirement(0)});
}

// A second Linkage command lists the project afresh, with nothing selected and no
// editor of the first showing (View made one; it is released by the new fill, and
// View makes a new one); the links made before are there. Records added and removed
// in between are listed as they now are.
TEST_F(linkages, second_showing_has_new_lines_and_windows)
{
    small_project();
    QPointer<QDialog> first_editor;
    with_linkages(
        [&first_editor](Tform_linkages& d) {
            link(d, 2, 3);
            view(d, 2);
            first_editor = d.line_editor(2);
            ok(d);
        },
        close_next_editor);
    ASSERT_FALSE(first_editor.isNull());  // kept until the next fill

    project().remove_meeting(DateToStr(day(2026, 3, 5)));
    add_requirement(2, "S");
    with_linkages(
        [&first_editor](Tform_linkages& d) {
            EXPECT_TRUE(first_editor.isNull());
            EXPECT_EQ(lines_of(d.listbox_source), (strings{DateToStr(day(2026, 1, 9)), "R", "S", "T"}));
            EXPECT_EQ(lines_of(d.listbox_destination), lines_of(d.listbox_source));
            for (QListWidget* list : {d.listbox_source, d.listbox_destination})
                EXPECT_EQ(selected_row(list), -1);
            EXPECT_EQ(d.listbox_links->count(), 0);
            for (int row = 0; row < 4; ++row)
                EXPECT_EQ(d.line_editor(row), nullptr) << row;
            EXPECT_EQ(d.line_record(2), &requirement(1));
            select_line(d.listbox_source, 1);
            EXPECT_EQ(lines_of(d.listbox_links), strings{"T"});
            view(d, 1);
            EXPECT_NE(d.line_editor(1), nullptr);
            ok(d);
        },
        [](modal_steps& steps) {
            steps.on_modal<Tform_requirement>([](Tform_requirement* editor) {
                EXPECT_EQ(editor->record, &requirement(0));
                EXPECT_EQ(editor->heading->text(), QStringLiteral("R"));
                editor->close();
            });
        });
}

// The editors View made go with the dialog at exit.
TEST_F(linkages, windows_released_with_the_dialog)
{
    small_project();
    std::vector<QPointer<QDialog>> windows;
    with_linkages(
        [&windows](Tform_linkages& d) {
            for (int row : {0, 2, 3}) {
                view(d, row);
                windows.emplace_back(d.line_editor(row));
            }
            ok(d);
        },
        [](modal_steps& steps) {
            for (int i = 0; i < 3; ++i)
                close_next_editor(steps);
        });
    ASSERT_EQ(windows.size(), 3u);
    for (const QPointer<QDialog>& window : windows)
        ASSERT_FALSE(window.isNull());
    destroy_windows();
    for (const QPointer<QDialog>& window : windows)
        EXPECT_TRUE(window.isNull());
}

// Shown without a project, the dialog lists nothing, and the editors of an earlier
// showing (whose records may be gone) are released rather than kept usable.
TEST_F(linkages, shown_without_a_project_lists_nothing)
{
    small_project();
    QPointer<QDialog> earlier;
    with_linkages(
        [&earlier](Tform_linkages& d) {
            view(d, 2);
            earlier = d.line_editor(2);
            ok(d);
        },
        close_next_editor);
    ASSERT_FALSE(earlier.isNull());
    form_linkages->record = nullptr;
    modal_steps steps;
    steps.on_window(form_linkages, [](QWidget*) {
        for (QListWidget* list : {form_linkages->listbox_source, form_linkages->listbox_destination})
            EXPECT_EQ(list->count(), 0);
        QTest::mouseClick(form_linkages->btn_view, Qt::LeftButton);
        QTest::mouseClick(form_linkages->btn_ok, Qt::LeftButton);
    });
    int result = 0;
    EXPECT_TRUE(steps.run([&result] { result = form_linkages->exec(); }));
    EXPECT_EQ(result, 1);
    EXPECT_TRUE(earlier.isNull());
}

// Links made here reach the project file with the next save (F2).
TEST_F(linkages, links_reach_the_file_with_the_next_save)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    small_project();
    form_main->file_name = folder.filePath(QStringLiteral("project.kva")).toStdString();
    with_linkages([](Tform_linkages& d) {
        link(d, 1, 2);  // the earlier meeting -> R
        ok(d);
    });
    form_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_main));
    QTest::keyClick(form_main, Qt::Key_F2);

    xml_document saved;
    saved.load_from_file(form_main->file_name);
    system_tracking reread;
    reread.project_document = &saved;
    reread.read_xml();
    ASSERT_EQ(reread.meeting_list.size(), 2u);
    const meeting_minutes& earlier = *std::next(reread.meeting_list.begin());
    ASSERT_EQ(earlier.link_count(), 1);
    EXPECT_EQ(earlier.get_link(0), &reread.requirement_list.front());
    EXPECT_EQ(reread.meeting_list.front().link_count(), 0);
}

// ---- Layout ----------------------------------------------------------------------------------

// The places of the controls, every text fitting its label, and the tab order source,
// destination, links, Unlink, View, Link, Ok.
TEST_F(linkages, layout_and_tab_order)
{
    small_project();
    with_linkages([](Tform_linkages& d) {
        EXPECT_EQ(d.size(), QSize(904, 613));
        EXPECT_EQ(d.Panel1->geometry(), QRect(0, 0, 904, 64));
        EXPECT_EQ(d.TitleHeadingLabel->text(), QStringLiteral("Links"));
        EXPECT_EQ(d.TitleDescriptionLabel->text(),
                  QStringLiteral("Create traces of what led to what such as which requirement is tested by what "
                                 "test case and which requirement came from which meeting discussion etc."));
        EXPECT_FALSE(d.Image1->pixmap().isNull());
        EXPECT_TRUE(d.TitleHeadingLabel->font().bold());
        EXPECT_LE(d.TitleDescriptionLabel->geometry().bottom(), d.Panel1->height() - 2);
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Source"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("Destination"));
        EXPECT_EQ(d.Label3->text(), QStringLiteral("Links"));
        EXPECT_EQ(d.Label1->pos(), QPoint(32, 112));
        EXPECT_EQ(d.Label2->pos(), QPoint(472, 112));
        EXPECT_EQ(d.Label3->pos(), QPoint(32, 368));
        EXPECT_EQ(d.listbox_source->geometry(), QRect(32, 136, 313, 201));
        EXPECT_EQ(d.listbox_destination->geometry(), QRect(472, 136, 313, 201));
        EXPECT_EQ(d.listbox_links->geometry(), QRect(32, 392, 313, 153));
        EXPECT_EQ(d.btn_unlink->geometry(), QRect(368, 392, 75, 25));
        EXPECT_EQ(d.btn_view->geometry(), QRect(368, 136, 75, 25));
        EXPECT_EQ(d.btn_link->geometry(), QRect(808, 136, 75, 25));
        EXPECT_EQ(d.btn_ok->geometry(), QRect(816, 568, 75, 25));
        EXPECT_TRUE(d.btn_ok->isDefault());
        // Flat lists, 13 pixels per line, lines one under the other.
        link(d, 2, 3);
        link(d, 2, 0);
        for (QListWidget* list : {d.listbox_source, d.listbox_destination, d.listbox_links}) {
            SCOPED_TRACE(list->objectName().toStdString());
            EXPECT_EQ(list->frameShadow(), QFrame::Plain);
            EXPECT_EQ(list->frameShape(), QFrame::Box);
            ASSERT_GE(list->count(), 2);
            const QRect first = list->visualItemRect(list->item(0));
            const QRect second = list->visualItemRect(list->item(1));
            EXPECT_EQ(first.height(), 13);
            EXPECT_EQ(second.top(), first.bottom() + 1);
        }
        d.listbox_source->clearSelection();
        // The long description wraps onto a second line.
        for (QLabel* label : {d.TitleHeadingLabel, d.TitleDescriptionLabel, d.Label1, d.Label2, d.Label3}) {
            SCOPED_TRACE(label->objectName().toStdString());
            const int flags = label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
            const QSize needed = label->fontMetrics().boundingRect(label->rect(), flags, label->text()).size();
            EXPECT_LE(needed.width(), label->width());
            EXPECT_LE(needed.height(), label->height());
            EXPECT_LT(label->mapTo(&d, label->rect().topRight()).x(), d.Image1->mapTo(&d, QPoint(0, 0)).x());
        }

        const std::vector<QWidget*> order = {d.listbox_source, d.listbox_destination, d.listbox_links,
                                             d.btn_unlink,     d.btn_view,            d.btn_link,
                                             d.btn_ok,         d.listbox_source};
        select_line(d.listbox_source, 0);
        expect_tab_order_from_focus(order);
        ok(d);
    });
}

} // namespace
