// The test case commands of the main window (New, Edit, Remove), the test case editor
// they open and the condition editor, driven as a user drives them: short-cuts, the
// pop-up menu, double-click, and real modal showings nested up to three deep.

#include "test_case_steps.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <functional>

using namespace test_case_steps;

namespace {

class TestCaseEditors : public windows {
protected:
    static system_tracking& project() { return form_main->tracking; }
    static QTreeWidget* tests() { return form_main->tree_tests; }

    static void add_to_project(const test_case& record)
    {
        project().add_test_case(record);
        form_main->add_tree_node(tests(), record.get_title());
    }

    static std::vector<std::string> titles()
    {
        std::vector<std::string> texts;
        for (const test_case& record : project().test_case_list)
            texts.push_back(record.get_title());
        return texts;
    }

    static test_case& nth_case(int index) { return *std::next(project().test_case_list.begin(), index); }

    // Runs action from the active main window while steps answer the windows it opens.
    static void run_from_main(modal_steps& steps, const std::function<void()>& action)
    {
        run_from_main_window(steps, action);
        EXPECT_FALSE(form_test_case->isVisible());
    }

    static void new_test_case() { QTest::keyClick(form_main, Qt::Key_T, Qt::ControlModifier); }
    static void edit_test_case() { QTest::keyClick(form_main, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier); }

    // Right-click in the empty part of the test case list (the selection stays), then
    // the pop-up menu's item.
    static void popup_command(modal_steps& steps, QAction* item)
    {
        steps.on_popup([item](QWidget* popup) {
            auto* menu = qobject_cast<QMenu*>(popup);
            ASSERT_NE(menu, nullptr);
            click_action(menu, item);
        });
    }
    static void open_popup()
    {
        QWidget* viewport = tests()->viewport();
        const QPoint at(10, viewport->height() - 3);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
    }
    static void remove_test_case()
    {
        modal_steps steps;
        popup_command(steps, form_main->mo_remove_test_case_);
        run_from_main(steps, open_popup);
    }

    // No editor keeps a pointer to a record once its showing is over, and no snapshot
    // is left.
    static void expect_released()
    {
        EXPECT_EQ(form_test_case->record, nullptr);
        EXPECT_EQ(form_condition_editor->record, nullptr);
        for (const list_kind& kind : list_kinds()) {
            EXPECT_EQ(kind.dialog()->record, nullptr) << kind.name;
            EXPECT_TRUE(kind.dialog()->backup.empty()) << kind.name;
        }
        EXPECT_TRUE(form_test_case->backup.empty());
        EXPECT_TRUE(form_condition_editor->backup.empty());
    }
};

// ---- New -----------------------------------------------------------------------------

TEST_F(TestCaseEditors, NewWithOkAppendsTestCaseAndLine)
{
    add_to_project(sample_case("Existing"));
    click_line(tests(), 0);
    for (const char* heading : {"Login", "", "  Two  blanks  "}) {
        SCOPED_TRACE(heading);
        const std::size_t before = project().test_case_list.size();
        modal_steps steps;
        steps.on_window(form_test_case, [heading](QWidget*) {
            EXPECT_EQ(form_test_case->heading->text(), QString());
            type_new_text(form_test_case->heading, QString::fromUtf8(heading));
            click(form_test_case->btn_ok);
        });
        run_from_main(steps, new_test_case);

        ASSERT_EQ(project().test_case_list.size(), before + 1);
        const test_case& added = project().test_case_list.back();
        EXPECT_EQ(added.get_title(), heading);
        EXPECT_EQ(added.get_label(), heading);
        EXPECT_EQ(added.link_count(), 0);
        EXPECT_EQ(added.precondition_count() + added.postcondition_count() + added.step_count(), 0);
        EXPECT_EQ(lines_of(tests()).back(), heading);
        EXPECT_EQ(tests()->topLevelItemCount(), static_cast<int>(before + 1));
        // The new line is not selected: the selection stays on the first line.
        EXPECT_EQ(Tform_main::selected_line(tests()), tests()->topLevelItem(0));
        expect_released();
    }
}

// Whatever was added to the lists meanwhile goes with the test case that was never
// accepted.
TEST_F(TestCaseEditors, NewEndedOtherwiseAddsNothing)
{
    for (ending how : {ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        modal_steps steps;
        steps.on_window(form_test_case, [how](QWidget*) {
            type_new_text(form_test_case->heading, QStringLiteral("Discarded"));
            click(form_test_case->btn_pre_conditions_);
            end_showing(form_test_case, how);
        });
        add_pre_condition(steps, "Server up");
        run_from_main(steps, new_test_case);
        EXPECT_TRUE(project().test_case_list.empty());
        EXPECT_EQ(tests()->topLevelItemCount(), 0);
        expect_released();
    }
}

// The pop-up's "Add test case..." runs New; the three lists keep their conditions in
// the order they were added, each in its own list.
TEST_F(TestCaseEditors, NewFromPopupWithConditionsInEveryList)
{
    auto add_in = [](condition_list_editor* list, int count) {
        return [list, count](QWidget*) {
            for (int i = 0; i < count; ++i)
                click(list->btn_add_);
            click(list->btn_ok_);
        };
    };
    auto condition_typed = [](const char* brief) {
        return [brief](QWidget*) {
            type_new_text(form_condition_editor->brief, QString::fromUtf8(brief));
            click(form_condition_editor->btn_ok);
        };
    };
    modal_steps steps;
    popup_command(steps, form_main->mo_add_test_case_);
    steps.on_window(form_test_case, [](QWidget*) {
        type_new_text(form_test_case->heading, QStringLiteral("Login"));
        click(form_test_case->btn_pre_conditions_);
        click(form_test_case->btn_post_conditions_);
        click(form_test_case->btn_steps_);
        // The lists' showings leave the heading box as typed.
        EXPECT_EQ(form_test_case->heading->text(), QStringLiteral("Login"));
        click(form_test_case->btn_ok);
    });
    steps.on_window(form_pre_conditions, add_in(form_pre_conditions, 2));
    steps.on_window(form_condition_editor, condition_typed("Account exists"));
    steps.on_window(form_condition_editor, condition_typed("Logged out"));
    steps.on_window(form_post_conditions, add_in(form_post_conditions, 1));
    steps.on_window(form_condition_editor, condition_typed("Logged in"));
    steps.on_window(form_test_steps, add_in(form_test_steps, 1));
    steps.on_window(form_condition_editor, condition_typed("Enter the password"));
    run_from_main(steps, open_popup);

    ASSERT_EQ(titles(), std::vector<std::string>{"Login"});
    test_case& added = nth_case(0);
    EXPECT_EQ(briefs(added, pre_conditions()), (std::vector<std::string>{"Account exists", "Logged out"}));
    EXPECT_EQ(briefs(added, post_conditions()), std::vector<std::string>{"Logged in"});
    EXPECT_EQ(briefs(added, steps_list()), std::vector<std::string>{"Enter the password"});
    EXPECT_EQ(lines_of(tests()), std::vector<std::string>{"Login"});
    expect_released();
}

// Nothing typed in an earlier showing survives into the next; Enter in the heading
// does not end the editor.
TEST_F(TestCaseEditors, EachShowingStartsFromTheRecord)
{
    modal_steps first;
    first.on_window(form_test_case, [](QWidget*) {
        type_new_text(form_test_case->heading, QStringLiteral("Typed"));
        QTest::keyClick(form_test_case->heading, Qt::Key_Return);
        EXPECT_TRUE(form_test_case->isVisible());
        click(form_test_case->btn_cancel);
    });
    run_from_main(first, new_test_case);

    modal_steps second;
    second.on_window(form_test_case, [](QWidget*) {
        EXPECT_EQ(form_test_case->heading->text(), QString());
        click(form_test_case->btn_cancel);
    });
    run_from_main(second, new_test_case);
    EXPECT_TRUE(project().test_case_list.empty());
}

// ---- Edit ----------------------------------------------------------------------------

TEST_F(TestCaseEditors, EditShowsTheSelectedTestCaseAndOkRenamesItsLine)
{
    add_to_project(sample_case("Login"));
    add_to_project(sample_case("Logout"));
    click_line(tests(), 1);
    modal_steps steps;
    steps.on_window(form_test_case, [](QWidget*) {
        EXPECT_EQ(form_test_case->heading->text(), QStringLiteral("Logout"));
        type_new_text(form_test_case->heading, QStringLiteral("Sign out"));
        click(form_test_case->btn_ok);
    });
    run_from_main(steps, edit_test_case);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Login", "Sign out"}));
    EXPECT_EQ(nth_case(1).get_label(), "Sign out");
    EXPECT_EQ(lines_of(tests()), (std::vector<std::string>{"Login", "Sign out"}));
    expect_released();

    // A double-click on a line opens its test case too.
    modal_steps twice;
    twice.on_window(form_test_case, [](QWidget*) {
        EXPECT_EQ(form_test_case->heading->text(), QStringLiteral("Login"));
        click(form_test_case->btn_cancel);
    });
    run_from_main(twice, [] {
        QWidget* viewport = tests()->viewport();
        const QPoint at = tests()->visualItemRect(tests()->topLevelItem(0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    });
    EXPECT_EQ(twice.taken(), 1);
}

struct edit_ending_case {
    ending how;
    bool title_stored;
    bool step_kept;
};

// The heading is changed and a step is added and accepted in the steps list. Ok keeps
// both; Cancel and Esc put the whole test case back as it was shown, the accepted step
// too; the close box stores nothing and undoes nothing, so the step stays.
TEST_F(TestCaseEditors, EditEndings)
{
    const std::vector<edit_ending_case> cases = {
        {ending::ok_button, true, true},
        {ending::cancel_button, false, false},
        {ending::escape, false, false},
        {ending::close_box, false, true},
    };
    for (const edit_ending_case& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        project().test_case_list.clear();
        tests()->clear();
        add_to_project(sample_case("Login"));
        nth_case(0).add_link(&nth_case(0));
        const case_state before = state_of(nth_case(0));
        click_line(tests(), 0);

        modal_steps steps;
        steps.on_window(form_test_case, [&c](QWidget*) {
            type_new_text(form_test_case->heading, QStringLiteral("Changed"));
            click(form_test_case->btn_steps_);
            end_showing(form_test_case, c.how);
        });
        steps.on_window(form_test_steps, [](QWidget*) {
            click(form_test_steps->btn_add_);
            click(form_test_steps->btn_ok_);
        });
        steps.on_window(form_condition_editor, [](QWidget*) {
            type_new_text(form_condition_editor->brief, QStringLiteral("Log out again"));
            click(form_condition_editor->btn_ok);
        });
        run_from_main(steps, edit_test_case);

        case_state expected = before;
        if (c.title_stored)
            expected.title = expected.label = "Changed";
        if (c.step_kept)
            expected.steps.push_back({"Log out again", "", "", false, 0, ""});
        EXPECT_EQ(state_of(nth_case(0)), expected);
        EXPECT_EQ(lines_of(tests()), std::vector<std::string>{expected.title});
        expect_released();
    }
}

// With two test cases of one title, both lines edit and remove the first of them;
// Remove deletes the line that was selected.
TEST_F(TestCaseEditors, DuplicateTitlesActOnTheFirst)
{
    test_case first;
    first.set_title("Same");
    first.add_precondition(make_condition("first"));
    test_case second;
    second.set_title("Same");
    second.add_precondition(make_condition("second"));
    add_to_project(first);
    add_to_project(second);
    click_line(tests(), 1);

    modal_steps steps;
    steps.on_window(form_test_case, [](QWidget*) {
        EXPECT_EQ(form_test_case->heading->text(), QStringLiteral("Same"));
        click(form_test_case->btn_pre_conditions_);
        type_new_text(form_test_case->heading, QStringLiteral("Renamed"));
        click(form_test_case->btn_ok);
    });
    steps.on_window(form_pre_conditions, [](QWidget*) {
        EXPECT_EQ(lines_of(form_pre_conditions->listbox), std::vector<std::string>{"first"});
        click(form_pre_conditions->btn_ok_);
    });
    run_from_main(steps, edit_test_case);
    EXPECT_EQ(titles(), (std::vector<std::string>{"Renamed", "Same"}));
    EXPECT_EQ(lines_of(tests()), (std::vector<std::string>{"Same", "Renamed"}));

    // Now the first line's text names the second test case, the first one in the
    // project with that title.
    project().test_case_list.front().set_title("Same");
    click_line(tests(), 0);
    remove_test_case();
    ASSERT_EQ(project().test_case_list.size(), 1u);
    EXPECT_EQ(briefs(nth_case(0), pre_conditions()), std::vector<std::string>{"second"});
    EXPECT_EQ(lines_of(tests()), std::vector<std::string>{"Renamed"});
}

// ---- Remove, and lines without a test case ----------------------------------------------

TEST_F(TestCaseEditors, RemoveTakesTestCaseAndLine)
{
    add_to_project(sample_case("Login"));
    add_to_project(sample_case("Logout"));
    add_to_project(sample_case("Reset"));
    nth_case(2).add_link(&nth_case(1));
    click_line(tests(), 1);
    remove_test_case();
    EXPECT_EQ(titles(), (std::vector<std::string>{"Login", "Reset"}));
    EXPECT_EQ(lines_of(tests()), (std::vector<std::string>{"Login", "Reset"}));
    // The link to the removed test case went with it.
    EXPECT_EQ(nth_case(1).link_count(), 0);
}

// A line whose title no test case has any more: Edit shows nothing, Remove deletes
// only the line. With no line selected both do nothing.
TEST_F(TestCaseEditors, LineWithoutTestCaseAndNoSelection)
{
    add_to_project(sample_case("Login"));
    form_main->add_tree_node(tests(), "Renamed elsewhere");

    modal_steps none;
    run_from_main(none, [] {
        edit_test_case();
        QTest::qWait(50);
    });
    remove_test_case();
    EXPECT_EQ(lines_of(tests()), (std::vector<std::string>{"Login", "Renamed elsewhere"}));
    EXPECT_EQ(titles(), std::vector<std::string>{"Login"});

    click_line(tests(), 1);
    modal_steps no_dialog;
    run_from_main(no_dialog, [] {
        edit_test_case();
        QTest::qWait(50);
    });
    EXPECT_EQ(lines_of(tests()), (std::vector<std::string>{"Login", "Renamed elsewhere"}));
    remove_test_case();
    EXPECT_EQ(lines_of(tests()), std::vector<std::string>{"Login"});
    EXPECT_EQ(titles(), std::vector<std::string>{"Login"});
}

// ---- Test case editors of their own ---------------------------------------------------------

// An editor created apart from the one of start-up, as the linkages dialog creates
// them, works on its own record and snapshot through the same list dialogs.
TEST_F(TestCaseEditors, EditorOfItsOwn)
{
    test_case record = sample_case("Login");
    Tform_test_case own;
    own.record = &record;
    modal_steps steps;
    steps.on_window(&own, [&own](QWidget*) {
        EXPECT_EQ(own.heading->text(), QStringLiteral("Login"));
        type_new_text(own.heading, QStringLiteral("Login twice"));
        click(own.btn_post_conditions_);
        EXPECT_FALSE(own.backup.empty());
        EXPECT_TRUE(form_test_case->backup.empty());
        click(own.btn_ok);
    });
    steps.on_window(form_post_conditions, [](QWidget*) {
        click(form_post_conditions->btn_add_);
        click(form_post_conditions->btn_ok_);
    });
    steps.on_window(form_condition_editor, [](QWidget*) {
        type_new_text(form_condition_editor->brief, QStringLiteral("Two sessions"));
        click(form_condition_editor->btn_ok);
    });
    int result = 0;
    EXPECT_TRUE(steps.run([&] { result = own.exec(); }));
    EXPECT_EQ(result, 1);
    EXPECT_EQ(record.get_title(), "Login twice");
    EXPECT_EQ(briefs(record, post_conditions()), (std::vector<std::string>{"Logged in", "Two sessions"}));
    EXPECT_EQ(own.record, &record);
    EXPECT_TRUE(own.backup.empty());
    EXPECT_EQ(form_post_conditions->record, nullptr);
}

// ---- Condition editor ---------------------------------------------------------------------

// Opens the first pre-condition of the first test case in the condition editor
// (Edit test case, "Pre-conditions...", first line, "Edit..."), runs step there, then
// Ok in the list and in the test case editor.
void edit_first_precondition(const std::function<void()>& step, std::vector<std::string> lines_after)
{
    modal_steps steps;
    steps.on_window(form_test_case, [](QWidget*) {
        click(form_test_case->btn_pre_conditions_);
        click(form_test_case->btn_ok);
    });
    steps.on_window(form_pre_conditions, [lines_after](QWidget*) {
        click_line(form_pre_conditions->listbox, 0);
        click(form_pre_conditions->btn_edit_);
        EXPECT_EQ(lines_of(form_pre_conditions->listbox), lines_after);
        EXPECT_EQ(form_pre_conditions->selected_line(), 0);
        click(form_pre_conditions->btn_ok_);
    });
    steps.on_window(form_condition_editor, [step](QWidget*) { step(); });
    activate_main_window();
    click_line(form_main->tree_tests, 0);
    EXPECT_TRUE(steps.run([] { QTest::keyClick(form_main, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier); }));
}

// Ok stores the brief and the description (lines kept with CR LF) and leaves the
// comment, the passed flag and the links as they were.
TEST_F(TestCaseEditors, ConditionEditorOkKeepsCommentAndPassed)
{
    add_to_project(sample_case("Login"));
    nth_case(0).get_precondition(0)->add_link(&nth_case(0));
    edit_first_precondition([] {
        EXPECT_EQ(form_condition_editor->brief->text(), QStringLiteral("Logged out"));
        EXPECT_EQ(form_condition_editor->description->toPlainText(), QStringLiteral("No session"));
        type_new_text(form_condition_editor->brief, QStringLiteral("Signed out"));
        type_new_text(form_condition_editor->description, QStringLiteral("Line one"));
        QTest::keyClick(form_condition_editor->description, Qt::Key_Return);
        QTest::keyClicks(form_condition_editor->description, QStringLiteral("Line two"));
        click(form_condition_editor->btn_ok);
    }, {"Signed out", "Account exists"});
    EXPECT_EQ(state_of(*nth_case(0).get_precondition(0)),
              (condition_state{"Signed out", "Line one\r\nLine two", "checked", true, 1, ""}));
    expect_released();
}

// A description's CR LF shows as a line break; Cancel, Esc and the close box store
// nothing and leave the line as it was.
TEST_F(TestCaseEditors, ConditionEditorOtherEndingsChangeNothing)
{
    for (ending how : {ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        project().test_case_list.clear();
        tests()->clear();
        test_case record = sample_case("Login");
        record.get_precondition(0)->set_description("Line one\r\nLine two");
        add_to_project(record);
        const case_state before = state_of(nth_case(0));
        edit_first_precondition([how] {
            EXPECT_EQ(form_condition_editor->description->toPlainText(), QStringLiteral("Line one\nLine two"));
            type_new_text(form_condition_editor->brief, QStringLiteral("Other"));
            type_new_text(form_condition_editor->description, QStringLiteral("Other text"));
            end_showing(form_condition_editor, how);
        }, {"Logged out", "Account exists"});
        EXPECT_EQ(state_of(nth_case(0)), before);
        expect_released();
    }
}

// ---- Windows ---------------------------------------------------------------------------

TEST_F(TestCaseEditors, TestCaseEditorWindow)
{
    modal_steps steps;
    steps.on_window(form_test_case, [](QWidget*) {
        Tform_test_case& e = *form_test_case;
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Test cases"));
        EXPECT_EQ(e.TitleLabel->text(), QStringLiteral("Test case editor"));
        EXPECT_EQ(e.TitleDescriptionLabel->text(),
                  QStringLiteral("Create a test case that can be linked back to a requirement, setup the pre and "
                                 "post conditions as well as the steps to be followed"));
        EXPECT_EQ(e.Label1->text(), QStringLiteral("Heading"));
        EXPECT_FALSE(e.Image1->pixmap().isNull());
        EXPECT_EQ(e.size(), QSize(717, 390));
        EXPECT_EQ(e.Panel1->geometry(), QRect(0, 0, 717, 64));
        EXPECT_EQ(e.Image1->geometry().right(), 717 - 2);
        EXPECT_EQ(e.btn_ok->geometry(), QRect(632, 352, 75, 25));
        EXPECT_EQ(e.btn_cancel->geometry(), QRect(544, 352, 75, 25));
        EXPECT_EQ(e.Label1->pos(), QPoint(107, 162));
        EXPECT_EQ(e.heading->geometry(), QRect(171, 154, 478, 19));
        EXPECT_EQ(e.btn_pre_conditions_->geometry(), QRect(523, 182, 129, 25));
        EXPECT_EQ(e.btn_post_conditions_->geometry(), QRect(523, 214, 129, 25));
        EXPECT_EQ(e.btn_steps_->geometry(), QRect(523, 246, 129, 25));
        EXPECT_EQ(e.btn_pre_conditions_->text(), QStringLiteral("Pre-conditions..."));
        EXPECT_EQ(e.btn_post_conditions_->text(), QStringLiteral("Post-conditions..."));
        EXPECT_EQ(e.btn_steps_->text(), QStringLiteral("Steps..."));
        for (QPushButton* b : {e.btn_ok, e.btn_cancel, e.btn_pre_conditions_, e.btn_post_conditions_, e.btn_steps_})
            EXPECT_FALSE(b->isDefault() || b->autoDefault()) << b->objectName().toStdString();
        expect_labels_fit(e, {e.TitleLabel, e.Label1});
        // The long description wraps onto a second line inside the header, left of the picture.
        EXPECT_TRUE(e.TitleDescriptionLabel->wordWrap());
        EXPECT_LE(e.TitleDescriptionLabel->heightForWidth(e.TitleDescriptionLabel->width()),
                  e.TitleDescriptionLabel->height());
        EXPECT_LT(e.TitleDescriptionLabel->geometry().right(), e.Image1->x());
        EXPECT_LT(e.TitleDescriptionLabel->geometry().bottom(), e.Panel1->height() - 1);
        EXPECT_LT(e.Label1->geometry().right(), e.heading->x());
        expect_tab_order({e.heading, e.btn_pre_conditions_, e.btn_post_conditions_, e.btn_steps_, e.btn_ok,
                          e.btn_cancel, e.heading});
        click(e.btn_cancel);
    });
    run_from_main(steps, new_test_case);
}

TEST_F(TestCaseEditors, ConditionEditorWindow)
{
    add_to_project(sample_case("Login"));
    edit_first_precondition([] {
        Tform_condition_editor& e = *form_condition_editor;
        EXPECT_EQ(e.windowTitle(), QStringLiteral("Condition editor"));
        EXPECT_EQ(e.TitleLabel->text(), QStringLiteral("Condition"));
        EXPECT_EQ(e.TitleDescriptionLabel->text(),
                  QStringLiteral("Provide a brief description of the condition and then describe it in detail"));
        EXPECT_EQ(e.Label1->text(), QStringLiteral("Description"));
        EXPECT_EQ(e.Label2->text(), QStringLiteral("Brief"));
        EXPECT_FALSE(e.Image1->pixmap().isNull());
        EXPECT_EQ(e.size(), QSize(688, 472));
        EXPECT_EQ(e.btn_ok->geometry(), QRect(600, 432, 75, 25));
        EXPECT_EQ(e.btn_cancel->geometry(), QRect(512, 432, 75, 25));
        EXPECT_EQ(e.Label2->pos(), QPoint(104, 112));
        EXPECT_EQ(e.brief->geometry(), QRect(144, 104, 425, 19));
        EXPECT_EQ(e.Label1->pos(), QPoint(104, 152));
        EXPECT_EQ(e.description->geometry(), QRect(104, 176, 465, 193));
        expect_labels_fit(e, {e.TitleLabel, e.TitleDescriptionLabel, e.Label1, e.Label2});
        EXPECT_LT(e.Label2->geometry().right(), e.brief->x());
        // The description comes before the brief; Tab in the memo moves on.
        expect_tab_order({e.description, e.brief, e.btn_ok, e.btn_cancel, e.description});
        EXPECT_EQ(e.description->toPlainText(), QStringLiteral("No session"));
        // Enter in the brief does not end the editor.
        QTest::keyClick(e.brief, Qt::Key_Return);
        EXPECT_TRUE(e.isVisible());
        click(e.btn_cancel);
    }, {"Logged out", "Account exists"});
}

} // namespace
