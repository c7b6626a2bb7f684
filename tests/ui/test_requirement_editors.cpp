// The requirement commands of the main window (New, Ctrl+R; Edit, Ctrl+Alt+R; Remove
// from the list's pop-up menu), the requirement editor, and the source-file list that
// its "Link To Code" opens, driven as the user drives them.

#include "prompts.h"
#include "ui_steps.h"
#include "view_link_to_code.h"
#include "view_requirement.h"

#include "System_tracking.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace {

using strings = std::vector<std::string>;

strings files_of(const implemented_requirement& r)
{
    strings files;
    for (int i = 0; i < r.source_code_count(); ++i)
        files.push_back(r.get_source_code(i).get_filename());
    return files;
}

class requirement_editors : public windows {
protected:
    void TearDown() override
    {
        modal_steps::close_all();
        windows::TearDown();
    }

    static system_tracking& project() { return form_main->tracking; }
    static QTreeWidget* list() { return form_main->tree_requirements; }

    // Requirements as a load would give them: in the project and as lines.
    static void add_requirements(const std::vector<std::pair<int, std::string>>& numbers_and_headings,
                                 const strings& files = {})
    {
        for (const auto& [number, heading] : numbers_and_headings) {
            implemented_requirement r;
            r.set_number(number);
            r.set_heading(heading);
            r.set_description("About " + heading);
            for (const std::string& file : files)
                r.add_source_code(source_code(file));
            project().add_requirement(r);
        }
        form_main->rebuild_lists();
    }

    static implemented_requirement& requirement(int index)
    {
        auto it = project().requirement_list.begin();
        std::advance(it, index);
        return *it;
    }

    static strings headings()
    {
        strings texts;
        for (const implemented_requirement& r : project().requirement_list)
            texts.push_back(r.get_heading());
        return texts;
    }

    static void select_line(int row)
    {
        click_line(list(), row);
        ASSERT_EQ(Tform_main::selected_line(list()), list()->topLevelItem(row));
    }

    // Runs the command with the key; the steps answer the windows it opens (none when
    // empty: a window coming up then fails the run).
    static void command(Qt::Key key, Qt::KeyboardModifiers modifiers, modal_steps& steps)
    {
        EXPECT_TRUE(steps.run([&] { press(key, modifiers); }));
        EXPECT_FALSE(form_requirement->isVisible());
        EXPECT_FALSE(form_link_to_code->isVisible());
        EXPECT_TRUE(form_requirement->backup.empty());
        EXPECT_TRUE(form_link_to_code->backup.empty());
        // No pointer to the fresh requirement of New, or to one a later Remove may
        // take away, is left behind.
        EXPECT_EQ(form_requirement->record, nullptr);
        EXPECT_EQ(form_link_to_code->record, nullptr);
    }

    using editor_step = std::function<void(Tform_requirement&)>;
    using files_step = std::function<void(Tform_link_to_code&)>;

    // The command with the key: editor runs while the requirement editor is shown and,
    // when given, files while the source-file list is shown (opened by editor with
    // open_files).
    static void with_editor(Qt::Key key, Qt::KeyboardModifiers modifiers, const editor_step& editor,
                            const files_step& files)
    {
        modal_steps steps;
        steps.on_window(form_requirement, [editor](QWidget*) { editor(*form_requirement); });
        if (files)
            steps.on_window(form_link_to_code, [files](QWidget*) { files(*form_link_to_code); });
        command(key, modifiers, steps);
    }

    static void new_requirement(const editor_step& editor, const files_step& files = {})
    {
        with_editor(Qt::Key_R, Qt::ControlModifier, editor, files);
    }

    static void edit_requirement(const editor_step& editor, const files_step& files = {})
    {
        with_editor(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, editor, files);
    }

    // "Link To Code" in the shown requirement editor; returns when the list has closed.
    static void open_files(Tform_requirement& editor)
    {
        QTest::mouseClick(editor.btn_link_source_code_, Qt::LeftButton);
        EXPECT_FALSE(form_link_to_code->isVisible());
    }

    // Ctrl+Alt+R expected to open nothing.
    static void edit_opens_nothing()
    {
        modal_steps steps;
        command(Qt::Key_R, Qt::ControlModifier | Qt::AltModifier, steps);
    }

    // "Remove requirement" from the list's pop-up menu (the command has no short-cut).
    static void remove_requirement()
    {
        modal_steps steps;
        pick_menu_item(steps, form_main->menu_requirements, form_main->mo_remove_requirement_);
        EXPECT_TRUE(steps.run([] {
            QWidget* viewport = list()->viewport();
            const QPoint at(10, 5);
            QContextMenuEvent menu_event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
            QApplication::sendEvent(viewport, &menu_event);
        }));
    }

    scripted_prompts answers;
};

// ---- New -------------------------------------------------------------------------------

// The offered number is the count plus 1, also when that number is taken.
TEST_F(requirement_editors, new_offers_the_count_plus_one)
{
    new_requirement([](Tform_requirement& d) {
        EXPECT_EQ(d.number->text(), QStringLiteral("1"));
        EXPECT_EQ(d.heading->text(), QString());
        EXPECT_EQ(d.description->toPlainText(), QString());
        end_showing(&d, ending::cancel_button);
    });
    add_requirements({{1, "R1"}, {2, "R2"}, {3, "R3"}});
    new_requirement([](Tform_requirement& d) {
        EXPECT_EQ(d.number->text(), QStringLiteral("4"));
        end_showing(&d, ending::ok_button);
    });
    select_line(1);
    remove_requirement();
    ASSERT_EQ(headings(), (strings{"R1", "R3", ""}));
    new_requirement([](Tform_requirement& d) {
        EXPECT_EQ(d.number->text(), QStringLiteral("4"));
        end_showing(&d, ending::cancel_button);
    });
}

// Ok adds a copy as the last requirement and appends its heading as the last line,
// leaving the selection where it was.
TEST_F(requirement_editors, new_with_ok_adds_the_requirement_and_its_line)
{
    add_requirements({{1, "Existing"}});
    select_line(0);
    new_requirement([](Tform_requirement& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Requirement"));
        EXPECT_EQ(d.TitleLabel->text(), QStringLiteral("Requirement editor"));
        EXPECT_EQ(d.TitleDescriptionLabel->text(),
                  QStringLiteral("Edit the requirement and link it to source code to indicate completion of "
                                 "the requirement"));
        EXPECT_FALSE(d.Image1->pixmap().isNull());
        select_all_and_type(d.number, QStringLiteral("7"));
        select_all_and_type(d.heading, QStringLiteral("Login"));
        QTest::keyClick(d.heading, Qt::Key_Return);  // no default button: Enter does not end it
        EXPECT_TRUE(d.isVisible());
        select_all_and_type(d.description, QStringLiteral("Line one"));
        QTest::keyClick(d.description, Qt::Key_Return);
        QTest::keyClicks(d.description, QStringLiteral("Line two"));
        end_showing(&d, ending::ok_button);
    });
    ASSERT_EQ(project().requirement_list.size(), 2u);
    const implemented_requirement& added = requirement(1);
    EXPECT_EQ(added.get_number(), 7);
    EXPECT_EQ(added.get_heading(), "Login");
    EXPECT_EQ(added.get_label(), "Login");
    EXPECT_EQ(added.get_description(), "Line one\r\nLine two");
    EXPECT_EQ(lines_of(list()), (strings{"Existing", "Login"}));
    EXPECT_EQ(Tform_main::selected_line(list()), list()->topLevelItem(0));
    EXPECT_EQ(project().find_requirement("Login"), &added);
}

// Cancel, Esc and the close box add nothing, also not the source files linked to the
// fresh requirement meanwhile.
TEST_F(requirement_editors, new_cancelled_adds_nothing)
{
    add_requirements({{1, "Existing"}});
    for (ending how : {ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        answers.answer_file("/src/login.cpp");
        new_requirement(
            [how](Tform_requirement& d) {
                select_all_and_type(d.heading, QStringLiteral("Dropped"));
                open_files(d);
                EXPECT_EQ(files_of(*d.edited), strings{"/src/login.cpp"});
                end_showing(&d, how);
            },
            [](Tform_link_to_code& l) {
                QTest::mouseClick(l.btn_add_, Qt::LeftButton);
                end_showing(&l, ending::ok_button);
            });
        EXPECT_EQ(headings(), strings{"Existing"});
        EXPECT_EQ(lines_of(list()), strings{"Existing"});
        EXPECT_EQ(files_of(requirement(0)), strings{});
    }
}

TEST_F(requirement_editors, new_with_an_empty_heading_appends_an_empty_line)
{
    add_requirements({{1, "Existing"}});
    new_requirement([](Tform_requirement& d) { end_showing(&d, ending::ok_button); });
    EXPECT_EQ(headings(), (strings{"Existing", ""}));
    EXPECT_EQ(requirement(1).get_number(), 2);
    EXPECT_EQ(lines_of(list()), (strings{"Existing", ""}));
}

// New, Link To Code with two files and Ok, then Ok: the files come with the copy.
TEST_F(requirement_editors, new_keeps_the_files_linked_before_ok)
{
    answers.answer_file("/src/b.cpp");
    answers.answer_file("/src/a.cpp");
    new_requirement(
        [](Tform_requirement& d) {
            select_all_and_type(d.heading, QStringLiteral("Files"));
            open_files(d);
            // What was typed before is still there to be stored.
            EXPECT_EQ(d.heading->text(), QStringLiteral("Files"));
            end_showing(&d, ending::ok_button);
        },
        [](Tform_link_to_code& l) {
            EXPECT_EQ(lines_of(l.listbox), strings{});
            QTest::mouseClick(l.btn_add_, Qt::LeftButton);
            QTest::mouseClick(l.btn_add_, Qt::LeftButton);
            end_showing(&l, ending::ok_button);
        });
    ASSERT_EQ(headings(), strings{"Files"});
    EXPECT_EQ(files_of(requirement(0)), (strings{"/src/b.cpp", "/src/a.cpp"}));
}

// ---- The number ---------------------------------------------------------------------------

// Text that is not an integer (also one out of range) is stored as 0, and no message
// comes up: the conversion never reaches the exception display.
TEST_F(requirement_editors, number_text_that_is_not_an_integer_is_stored_as_zero)
{
    const std::vector<std::pair<const char*, int>> cases = {
        {"12", 12}, {"-5", -5}, {"  8", 8}, {"12a", 0}, {"", 0}, {"1.5", 0}, {"2147483648", 0}, {"x", 0},
    };
    add_requirements({{3, "Numbered"}});
    select_line(0);
    for (const auto& [text, stored] : cases) {
        SCOPED_TRACE(text);
        edit_requirement([text = text](Tform_requirement& d) {
            type_new_text(d.number, QString::fromLatin1(text));
            EXPECT_EQ(d.number->text(), QString::fromLatin1(text));
            end_showing(&d, ending::ok_button);
        });
        EXPECT_EQ(requirement(0).get_number(), stored);
        EXPECT_TRUE(answers.messages.empty());
        edit_requirement([stored = stored](Tform_requirement& d) {
            EXPECT_EQ(d.number->text(), QString::number(stored));
            end_showing(&d, ending::cancel_button);
        });
    }
}

// ---- Edit -----------------------------------------------------------------------------------

TEST_F(requirement_editors, edit_shows_the_requirement_and_ok_renames_the_line)
{
    add_requirements({{1, "First"}, {2, "Second"}});
    requirement(1).set_description("Two\r\nlines");
    select_line(1);
    edit_requirement([](Tform_requirement& d) {
        EXPECT_EQ(d.number->text(), QStringLiteral("2"));
        EXPECT_EQ(d.heading->text(), QStringLiteral("Second"));
        EXPECT_EQ(d.description->toPlainText(), QStringLiteral("Two\nlines"));
        select_all_and_type(d.heading, QStringLiteral("Renamed"));
        end_showing(&d, ending::ok_button);
    });
    EXPECT_EQ(headings(), (strings{"First", "Renamed"}));
    EXPECT_EQ(requirement(1).get_label(), "Renamed");
    EXPECT_EQ(requirement(1).get_description(), "Two\r\nlines");
    EXPECT_EQ(lines_of(list()), (strings{"First", "Renamed"}));
    EXPECT_EQ(Tform_main::selected_line(list()), list()->topLevelItem(1));
}

// Cancel and Esc put everything back; the close box stores nothing from the controls.
// The line keeps its text in each case.
TEST_F(requirement_editors, edit_not_accepted_changes_neither_record_nor_line)
{
    add_requirements({{1, "First"}});
    select_line(0);
    for (ending how : {ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        edit_requirement([how](Tform_requirement& d) {
            select_all_and_type(d.number, QStringLiteral("9"));
            select_all_and_type(d.heading, QStringLiteral("Other"));
            select_all_and_type(d.description, QStringLiteral("Other text"));
            end_showing(&d, how);
        });
        EXPECT_EQ(requirement(0).get_number(), 1);
        EXPECT_EQ(requirement(0).get_heading(), "First");
        EXPECT_EQ(requirement(0).get_description(), "About First");
        EXPECT_EQ(lines_of(list()), strings{"First"});
    }
}

// No selected line, or a line whose text no requirement has: the editor does not come.
TEST_F(requirement_editors, edit_without_a_matching_line_does_nothing)
{
    edit_opens_nothing();
    add_requirements({{1, "First"}});
    edit_opens_nothing();
    select_line(0);
    list()->topLevelItem(0)->setText(0, QStringLiteral("first"));  // byte for byte
    edit_opens_nothing();
    EXPECT_EQ(headings(), strings{"First"});
}

// Both lines of two equal headings stand for the first requirement: Edit on the
// second line opens it and the second line takes its new heading.
TEST_F(requirement_editors, duplicate_headings_edit_the_first)
{
    add_requirements({{1, "Same"}, {2, "Same"}});
    select_line(1);
    edit_requirement([](Tform_requirement& d) {
        EXPECT_EQ(d.number->text(), QStringLiteral("1"));
        select_all_and_type(d.heading, QStringLiteral("Changed"));
        end_showing(&d, ending::ok_button);
    });
    EXPECT_EQ(headings(), (strings{"Changed", "Same"}));
    EXPECT_EQ(lines_of(list()), (strings{"Same", "Changed"}));
}

// Remove on the second of two equal lines removes the first requirement and deletes
// the second line; the remaining line stands for the remaining requirement.
TEST_F(requirement_editors, duplicate_headings_remove_the_first)
{
    add_requirements({{1, "Same"}, {2, "Same"}});
    select_line(1);
    remove_requirement();
    ASSERT_EQ(project().requirement_list.size(), 1u);
    EXPECT_EQ(requirement(0).get_number(), 2);
    EXPECT_EQ(lines_of(list()), strings{"Same"});
    EXPECT_EQ(list()->topLevelItem(0)->text(0), QStringLiteral("Same"));
    select_line(0);
    edit_requirement([](Tform_requirement& d) {
        EXPECT_EQ(d.number->text(), QStringLiteral("2"));
        end_showing(&d, ending::cancel_button);
    });
}

// ---- Remove ----------------------------------------------------------------------------------

TEST_F(requirement_editors, remove_deletes_the_requirement_its_line_and_links_to_it)
{
    add_requirements({{1, "Kept"}, {2, "Removed"}});
    requirement(0).add_link(&requirement(1));
    requirement(0).add_link(&requirement(0));
    select_line(1);
    remove_requirement();
    EXPECT_EQ(headings(), strings{"Kept"});
    EXPECT_EQ(lines_of(list()), strings{"Kept"});
    ASSERT_EQ(requirement(0).link_count(), 1);
    EXPECT_EQ(requirement(0).get_link(0), &requirement(0));
}

TEST_F(requirement_editors, remove_without_a_match_deletes_only_the_line)
{
    remove_requirement();  // nothing selected, nothing listed
    add_requirements({{1, "First"}, {2, "Second"}});
    remove_requirement();  // nothing selected
    EXPECT_EQ(lines_of(list()), (strings{"First", "Second"}));
    select_line(0);
    list()->topLevelItem(0)->setText(0, QStringLiteral("Stale"));
    remove_requirement();
    EXPECT_EQ(headings(), (strings{"First", "Second"}));
    EXPECT_EQ(lines_of(list()), strings{"Second"});
}

// ---- The source-file list ----------------------------------------------------------------

// Add, Edit and Remove change only the lines; the requirement's files change on Ok,
// and Cancel, Esc and the close box leave them as they were.
TEST_F(requirement_editors, source_file_buttons_change_only_lines_until_ok)
{
    add_requirements({{1, "Linked"}}, {"/src/a.cpp", "/src/b.cpp"});
    select_line(0);
    for (ending how : {ending::ok_button, ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        requirement(0).clear_source_codes();
        requirement(0).add_source_code(source_code("/src/a.cpp"));
        requirement(0).add_source_code(source_code("/src/b.cpp"));
        answers.answer_file("/src/x.cpp");  // Add
        answers.answer_file("/src/y.cpp");  // Edit of the first line
        edit_requirement(
            [](Tform_requirement& d) {
                open_files(d);
                end_showing(&d, ending::ok_button);
            },
            [how](Tform_link_to_code& l) {
                EXPECT_EQ(lines_of(l.listbox), (strings{"/src/a.cpp", "/src/b.cpp"}));
                QTest::mouseClick(l.btn_add_, Qt::LeftButton);
                click_line(l.listbox, 0);
                QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
                EXPECT_EQ(l.selected_line(), 0);
                click_line(l.listbox, 1);
                QTest::mouseClick(l.btn_remove_, Qt::LeftButton);
                EXPECT_EQ(lines_of(l.listbox), (strings{"/src/y.cpp", "/src/x.cpp"}));
                EXPECT_EQ(files_of(*l.edited), (strings{"/src/a.cpp", "/src/b.cpp"}));
                end_showing(&l, how);
            });
        const strings expected = how == ending::ok_button ? strings{"/src/y.cpp", "/src/x.cpp"}
                                                   : strings{"/src/a.cpp", "/src/b.cpp"};
        EXPECT_EQ(files_of(requirement(0)), expected);
    }
    EXPECT_EQ(answers.unanswered, 0);
}

// The prompt for Add and Edit: its title and filter, no default extension, no initial
// folder, an open prompt, and an empty name also when Edit has a line selected.
TEST_F(requirement_editors, source_file_prompt)
{
    add_requirements({{1, "Linked"}}, {"/src/a.cpp"});
    select_line(0);
    answers.answer_file("/src/x.cpp");
    answers.answer_file("/src/y.cpp");
    edit_requirement(
        [](Tform_requirement& d) {
            open_files(d);
            end_showing(&d, ending::ok_button);
        },
        [](Tform_link_to_code& l) {
            QTest::mouseClick(l.btn_add_, Qt::LeftButton);
            click_line(l.listbox, 0);
            QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
            end_showing(&l, ending::ok_button);
        });
    ASSERT_EQ(answers.file_prompts.size(), 2u);
    for (const scripted_prompts::file_prompt& p : answers.file_prompts) {
        EXPECT_EQ(p.title, "Select a source code file");
        EXPECT_EQ(p.filter, "Any file (*.*)|*.*");
        EXPECT_EQ(p.default_extension, "");
        EXPECT_EQ(p.initial_folder, "");
        EXPECT_EQ(p.file_name, "");
        EXPECT_FALSE(p.save);
    }
    EXPECT_EQ(files_of(requirement(0)), (strings{"/src/y.cpp", "/src/x.cpp"}));
}

// Edit and Remove with no line selected do nothing (Edit asks nothing); a cancelled
// prompt changes nothing; a path already listed gives a second entry.
TEST_F(requirement_editors, source_file_buttons_without_selection_cancelled_or_repeated)
{
    add_requirements({{1, "Linked"}}, {"/src/a.cpp"});
    select_line(0);
    answers.answer_file(std::nullopt);  // Add, cancelled
    answers.answer_file(std::nullopt);  // Edit, cancelled
    answers.answer_file("/src/a.cpp");  // Add, the same path again
    edit_requirement(
        [](Tform_requirement& d) {
            open_files(d);
            end_showing(&d, ending::ok_button);
        },
        [this](Tform_link_to_code& l) {
            QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
            QTest::mouseClick(l.btn_remove_, Qt::LeftButton);
            EXPECT_EQ(answers.file_prompts.size(), 0u);
            EXPECT_EQ(lines_of(l.listbox), strings{"/src/a.cpp"});

            QTest::mouseClick(l.btn_add_, Qt::LeftButton);
            click_line(l.listbox, 0);
            QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
            EXPECT_EQ(lines_of(l.listbox), strings{"/src/a.cpp"});
            EXPECT_EQ(l.selected_line(), 0);

            QTest::mouseClick(l.btn_add_, Qt::LeftButton);
            EXPECT_EQ(lines_of(l.listbox), (strings{"/src/a.cpp", "/src/a.cpp"}));
            end_showing(&l, ending::ok_button);
        });
    EXPECT_EQ(answers.file_prompts.size(), 3u);
    EXPECT_EQ(files_of(requirement(0)), (strings{"/src/a.cpp", "/src/a.cpp"}));
}

// A path with line breaks shows them as blanks, but Ok writes every path back whole:
// the one kept, the one an Edit gave.
TEST_F(requirement_editors, source_file_paths_with_line_breaks_come_back_whole)
{
    add_requirements({{1, "Linked"}}, {"/src/two\r\nlines.cpp", "/src/b.cpp"});
    select_line(0);
    answers.answer_file("/src/new\nline.cpp");  // Edit of the second line
    edit_requirement(
        [](Tform_requirement& d) {
            open_files(d);
            end_showing(&d, ending::ok_button);
        },
        [](Tform_link_to_code& l) {
            EXPECT_EQ(lines_of(l.listbox), (strings{"/src/two lines.cpp", "/src/b.cpp"}));
            click_line(l.listbox, 1);
            QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
            EXPECT_EQ(lines_of(l.listbox), (strings{"/src/two lines.cpp", "/src/new line.cpp"}));
            end_showing(&l, ending::ok_button);
        });
    EXPECT_EQ(files_of(requirement(0)), (strings{"/src/two\r\nlines.cpp", "/src/new\nline.cpp"}));
}

// Shown without a requirement, Add, Edit and Remove do nothing: no prompt, no line.
TEST_F(requirement_editors, source_file_list_without_a_record_changes_nothing)
{
    answers.answer_file("/src/a.cpp");
    modal_steps steps;
    steps.on_window(form_link_to_code, [](QWidget*) {
        Tform_link_to_code& l = *form_link_to_code;
        QTest::mouseClick(l.btn_add_, Qt::LeftButton);
        EXPECT_EQ(lines_of(l.listbox), strings{});
        l.add_line("/src/b.cpp");
        click_line(l.listbox, 0);
        QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
        QTest::mouseClick(l.btn_remove_, Qt::LeftButton);
        EXPECT_EQ(lines_of(l.listbox), strings{"/src/b.cpp"});
        end_showing(&l, ending::ok_button);
    });
    EXPECT_TRUE(steps.run([] { EXPECT_EQ(form_link_to_code->exec(), 1); }));
    EXPECT_EQ(answers.file_prompts.size(), 0u);
}

// ---- The two dialogs together --------------------------------------------------------------

// The source-file list's Ok writes into the requirement at once; the requirement
// editor's Cancel (and Esc) takes that back too, its close box keeps it but drops what
// was typed into its own controls.
TEST_F(requirement_editors, outer_editor_ending_after_files_were_accepted)
{
    struct expectation {
        ending how;
        strings files;
        std::string heading;
    };
    const std::vector<expectation> cases = {
        {ending::cancel_button, {"/src/a.cpp"}, "Linked"},
        {ending::escape, {"/src/a.cpp"}, "Linked"},
        {ending::close_box, {"/src/a.cpp", "/src/x.cpp", "/src/y.cpp"}, "Linked"},
        {ending::ok_button, {"/src/a.cpp", "/src/x.cpp", "/src/y.cpp"}, "Typed"},
    };
    add_requirements({{1, "Linked"}}, {"/src/a.cpp"});
    select_line(0);
    for (const expectation& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        requirement(0).clear_source_codes();
        requirement(0).add_source_code(source_code("/src/a.cpp"));
        requirement(0).set_heading("Linked");
        list()->topLevelItem(0)->setText(0, QStringLiteral("Linked"));
        answers.answer_file("/src/x.cpp");
        answers.answer_file("/src/y.cpp");
        edit_requirement(
            [&c](Tform_requirement& d) {
                select_all_and_type(d.heading, QStringLiteral("Typed"));
                open_files(d);
                EXPECT_EQ(files_of(*d.edited), (strings{"/src/a.cpp", "/src/x.cpp", "/src/y.cpp"}));
                end_showing(&d, c.how);
            },
            [](Tform_link_to_code& l) {
                QTest::mouseClick(l.btn_add_, Qt::LeftButton);
                QTest::mouseClick(l.btn_add_, Qt::LeftButton);
                end_showing(&l, ending::ok_button);
            });
        EXPECT_EQ(files_of(requirement(0)), c.files);
        EXPECT_EQ(requirement(0).get_heading(), c.heading);
        EXPECT_EQ(lines_of(list()), strings{c.heading});
    }
}

// The requirement editor shown without a record passes none on to the source-file
// list, also after a New whose fresh requirement (its last edited) is gone.
TEST_F(requirement_editors, link_to_code_without_a_record_passes_none_on)
{
    new_requirement([](Tform_requirement& d) { end_showing(&d, ending::ok_button); });
    ASSERT_EQ(form_requirement->record, nullptr);

    modal_steps steps;
    steps.on_window(form_requirement, [](QWidget*) {
        open_files(*form_requirement);
        end_showing(form_requirement, ending::ok_button);
    });
    steps.on_window(form_link_to_code, [](QWidget*) {
        EXPECT_EQ(form_link_to_code->record, nullptr);
        EXPECT_EQ(lines_of(form_link_to_code->listbox), strings{});
        end_showing(form_link_to_code, ending::ok_button);
    });
    EXPECT_TRUE(steps.run([] { EXPECT_EQ(form_requirement->exec(), 1); }));
    EXPECT_EQ(form_link_to_code->record, nullptr);
    EXPECT_EQ(files_of(requirement(0)), strings{});
}

// ---- Layout ---------------------------------------------------------------------------------

// The places of the controls, every text fitting its label, and the tab order Ok,
// Cancel, number, heading, description, Link To Code.
TEST_F(requirement_editors, layout_and_tab_order)
{
    add_requirements({{1, "First"}});
    select_line(0);
    edit_requirement(
        [](Tform_requirement& d) {
            EXPECT_EQ(d.size(), QSize(762, 592));
            EXPECT_EQ(d.Panel1->width(), 762);
            EXPECT_EQ(d.Image1->geometry().right(), 762 - 2);
            EXPECT_EQ(d.btn_ok->geometry(), QRect(664, 552, 75, 25));
            EXPECT_EQ(d.btn_cancel->geometry(), QRect(576, 552, 75, 25));
            EXPECT_EQ(d.number->geometry(), QRect(176, 144, 57, 19));
            EXPECT_EQ(d.heading->geometry(), QRect(176, 184, 505, 19));
            EXPECT_EQ(d.description->geometry(), QRect(96, 256, 585, 241));
            EXPECT_EQ(d.btn_link_source_code_->geometry(), QRect(576, 216, 107, 25));
            EXPECT_EQ(d.Label1->pos(), QPoint(96, 152));
            EXPECT_EQ(d.Label2->pos(), QPoint(96, 192));
            EXPECT_EQ(d.Label3->pos(), QPoint(96, 232));
            expect_labels_fit(d, {d.TitleLabel, d.TitleDescriptionLabel, d.Label1, d.Label2, d.Label3});
            EXPECT_LT(d.Label2->geometry().right(), d.heading->x());

            const std::vector<QWidget*> order = {d.number, d.heading, d.description, d.btn_link_source_code_,
                                                 d.btn_ok, d.btn_cancel, d.number};
            QTest::mouseClick(d.number, Qt::LeftButton);
            expect_tab_order_from_focus(order);

            open_files(d);
            end_showing(&d, ending::cancel_button);
        },
        [](Tform_link_to_code& l) {
            EXPECT_EQ(l.windowTitle(), QStringLiteral("Link requirement to source code"));
            EXPECT_EQ(l.TitleHeadingLabel->text(), QStringLiteral("Source code linkage"));
            EXPECT_EQ(l.TitleDescriptionLabel->text(),
                      QStringLiteral("Linking to various source files serves as a trace that a particular "
                                     "requirement has been implemented"));
            EXPECT_EQ(l.Label1->text(), QStringLiteral("Source code items linked to this requirement"));
            EXPECT_FALSE(l.Image1->pixmap().isNull());
            expect_labels_fit(l, {l.TitleHeadingLabel, l.TitleDescriptionLabel, l.Label1});
            // Enter with the focus in the list presses Ok, the default button.
            l.listbox->setFocus();
            QTest::keyClick(l.listbox, Qt::Key_Return);
            EXPECT_FALSE(l.isVisible());
        });
}

} // namespace
