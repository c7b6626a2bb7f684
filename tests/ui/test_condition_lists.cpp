// The three condition list dialogs (pre-conditions, post-conditions, steps), opened as
// the user opens them, from the test case editor's buttons: Add, Edit and Remove
// change the test case at once, in the dialog's own list only; Ok keeps the changes,
// Cancel and Esc put the whole test case back as the dialog was shown, the close box
// keeps what the buttons did.

#include "test_case_steps.h"

#include <QLabel>
#include <QMouseEvent>

#include <functional>

using namespace test_case_steps;

namespace {

class ConditionLists : public windows {};

// The test case editor shown on record; its button opens kind's dialog, where
// list_step runs; the editor then ends with outer. Steps for the condition editor
// follow with then_condition.
class list_session {
public:
    list_session(test_case& record, const list_kind& kind, std::function<void(condition_list_editor&)> list_step,
                 ending outer = ending::ok_button)
        : record_(record)
    {
        steps_.on_window(form_test_case, [&kind, outer](QWidget*) {
            click(kind.button(*form_test_case));
            end_showing(form_test_case, outer);
        });
        condition_list_editor* dialog = kind.dialog();
        steps_.on_window(dialog, [dialog, list_step](QWidget*) { list_step(*dialog); });
    }

    list_session& then_condition(std::function<void(Tform_condition_editor&)> step)
    {
        steps_.on_window(form_condition_editor, [step](QWidget*) { step(*form_condition_editor); });
        return *this;
    }

    // A condition typed in the condition editor and accepted.
    list_session& then_typed(const char* brief)
    {
        return then_condition([brief](Tform_condition_editor& e) {
            type_new_text(e.brief, QString::fromUtf8(brief));
            click(e.btn_ok);
        });
    }

    void run()
    {
        EXPECT_TRUE(steps_.run([this] {
            form_test_case->record = &record_;
            form_test_case->exec();
            form_test_case->record = nullptr;
        }));
        EXPECT_EQ(form_condition_editor->record, nullptr);
        EXPECT_TRUE(form_condition_editor->backup.empty());
        for (const list_kind& kind : list_kinds()) {
            EXPECT_EQ(kind.dialog()->record, nullptr) << kind.name;
            EXPECT_TRUE(kind.dialog()->backup.empty()) << kind.name;
        }
    }

private:
    test_case& record_;
    modal_steps steps_;
};

// The test case of sample_case with its lists as plain values, after change changed
// the given kind's list.
case_state expected_after(test_case record, const list_kind& kind,
                          const std::function<void(std::vector<condition_state>&)>& change)
{
    case_state state = state_of(record);
    std::vector<condition_state>& list = &kind == &pre_conditions()    ? state.pre
                                         : &kind == &post_conditions() ? state.post
                                                                       : state.steps;
    change(list);
    return state;
}

condition_state plain(const std::string& brief) { return {brief, "", "", false, 0, ""}; }

struct dialog_texts {
    const char* caption;
    const char* heading;
    const char* description;
    const char* list_caption;
};

TEST_F(ConditionLists, EachDialogShowsItsTextsAndOnlyItsList)
{
    const std::vector<dialog_texts> texts = {
        {"Pre-conditions", "List of pre-conditions",
         "Define a list of pre-conditions that must be satisfied before the test steps may be executed",
         "List of test pre-conditions"},
        {"Post-conditions", "List of post-conditions",
         "Define a list of post-conditions that must be satisfied after test steps were completed",
         "List of post-conditions"},
        {"Test steps", "List of test steps", "Define the steps required for this test case",
         "List of steps for the test case"},
    };
    test_case record = sample_case("Login");
    const case_state before = state_of(record);
    for (std::size_t i = 0; i < list_kinds().size(); ++i) {
        const list_kind& kind = list_kinds()[i];
        const dialog_texts& t = texts[i];
        SCOPED_TRACE(kind.name);
        list_session session(record, kind, [&](condition_list_editor& d) {
            EXPECT_EQ(d.windowTitle(), QString::fromUtf8(t.caption));
            EXPECT_EQ(d.TitleHeadingLabel->text(), QString::fromUtf8(t.heading));
            EXPECT_EQ(d.TitleDescriptionLabel->text(), QString::fromUtf8(t.description));
            EXPECT_EQ(d.Label1->text(), QString::fromUtf8(t.list_caption));
            EXPECT_FALSE(d.Image1->pixmap().isNull());
            EXPECT_EQ(d.btn_add_->text(), QStringLiteral("Add..."));
            EXPECT_EQ(d.btn_edit_->text(), QStringLiteral("Edit..."));
            EXPECT_EQ(d.btn_remove_->text(), QStringLiteral("Remove"));
            for (QLabel* label : {d.TitleHeadingLabel, d.TitleDescriptionLabel, d.Label1}) {
                const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
                EXPECT_LE(needed.width(), label->width()) << label->objectName().toStdString();
            }
            EXPECT_EQ(lines_of(d.listbox), briefs(record, kind));
            EXPECT_EQ(d.selected_line(), -1);
            click(d.btn_ok_);
        });
        session.run();
    }
    EXPECT_EQ(state_of(record), before);
}

// Add with Ok and nothing typed: an empty line and an empty condition, passed false,
// at the end of the dialog's own list.
TEST_F(ConditionLists, AddWithNothingTyped)
{
    for (const list_kind& kind : list_kinds()) {
        SCOPED_TRACE(kind.name);
        test_case record = sample_case("Login");
        const case_state expected =
            expected_after(record, kind, [](std::vector<condition_state>& list) { list.push_back(plain("")); });
        list_session session(record, kind, [](condition_list_editor& d) {
            click(d.btn_add_);
            EXPECT_EQ(lines_of(d.listbox).back(), "");
            click(d.btn_ok_);
        });
        session.then_condition([](Tform_condition_editor& e) {
            EXPECT_EQ(e.brief->text(), QString());
            EXPECT_EQ(e.description->toPlainText(), QString());
            click(e.btn_ok);
        });
        session.run();
        EXPECT_EQ(state_of(record), expected);
    }
}

TEST_F(ConditionLists, AddEndedOtherwiseAddsNothing)
{
    for (ending how : {ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        test_case record = sample_case("Login");
        const case_state before = state_of(record);
        list_session session(record, steps_list(), [](condition_list_editor& d) {
            click(d.btn_add_);
            EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"Enter name", "Enter password"}));
            click(d.btn_ok_);
        });
        session.then_condition([how](Tform_condition_editor& e) {
            type_new_text(e.brief, QStringLiteral("Not wanted"));
            end_showing(&e, how);
        });
        session.run();
        EXPECT_EQ(state_of(record), before);
    }
}

// A, B and C added, B removed: the lines read A, C and the second line edits C.
// Edit's Ok replaces the selected line, which stays selected; Edit's Cancel leaves
// line and condition alone.
TEST_F(ConditionLists, AddRemoveThenEditTheLaterLine)
{
    test_case record;
    list_session session(record, pre_conditions(), [&record](condition_list_editor& d) {
        for (int i = 0; i < 3; ++i)
            click(d.btn_add_);
        click_line(d.listbox, 1);
        click(d.btn_remove_);
        EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"A", "C"}));
        EXPECT_EQ(briefs(record, pre_conditions()), (std::vector<std::string>{"A", "C"}));
        click_line(d.listbox, 1);
        click(d.btn_edit_);
        EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"A", "C2"}));
        EXPECT_EQ(d.selected_line(), 1);
        click(d.btn_edit_);
        EXPECT_EQ(lines_of(d.listbox), (std::vector<std::string>{"A", "C2"}));
        click(d.btn_ok_);
    });
    session.then_typed("A").then_typed("B").then_typed("C");
    session.then_condition([](Tform_condition_editor& e) {
        EXPECT_EQ(e.brief->text(), QStringLiteral("C"));
        type_new_text(e.brief, QStringLiteral("C2"));
        type_new_text(e.description, QStringLiteral("Third"));
        click(e.btn_ok);
    });
    session.then_condition([](Tform_condition_editor& e) {
        EXPECT_EQ(e.brief->text(), QStringLiteral("C2"));
        type_new_text(e.brief, QStringLiteral("Not kept"));
        click(e.btn_cancel);
    });
    session.run();
    ASSERT_EQ(record.precondition_count(), 2);
    EXPECT_EQ(state_of(*record.get_precondition(1)), (condition_state{"C2", "Third", "", false, 0, ""}));
    EXPECT_EQ(record.postcondition_count() + record.step_count(), 0);
}

struct list_ending_case {
    ending how;
    bool changes_kept;
};

// Add, Edit and Remove in one showing. Ok and the close box keep all three; Cancel and
// Esc put the whole test case back as it was when the list was shown, condition edits
// accepted in the condition editor included.
TEST_F(ConditionLists, ListEndings)
{
    const std::vector<list_ending_case> cases = {
        {ending::ok_button, true},
        {ending::cancel_button, false},
        {ending::escape, false},
        {ending::close_box, true},
    };
    for (const list_kind& kind : list_kinds()) {
        for (const list_ending_case& c : cases) {
            SCOPED_TRACE(std::string(kind.name) + ", " + ending_name(c.how));
            test_case record = sample_case("Login");
            (record.*kind.append)(make_condition("Third", "", "kept", true));
            case_state expected = state_of(record);
            if (c.changes_kept)
                expected = expected_after(record, kind, [](std::vector<condition_state>& list) {
                    list[0].brief = "Edited";
                    list.erase(list.begin() + 1);
                    list.push_back(plain("Added"));
                });
            list_session session(record, kind, [&c, &kind, &record](condition_list_editor& d) {
                click(d.btn_add_);
                click_line(d.listbox, 0);
                click(d.btn_edit_);
                click_line(d.listbox, 1);
                click(d.btn_remove_);
                // Between showing and closing the test case holds what the lines show.
                EXPECT_EQ(lines_of(d.listbox), briefs(record, kind));
                EXPECT_EQ(lines_of(d.listbox).front(), "Edited");
                end_showing(&d, c.how);
            });
            session.then_typed("Added").then_typed("Edited");
            session.run();
            EXPECT_EQ(state_of(record), expected);
        }
    }
}

// Cancel in the test case editor also undoes what a list accepted; opened again in
// the same showing, a list shows what it accepted before, and its own Cancel keeps it.
TEST_F(ConditionLists, OuterCancelUndoesAcceptedList)
{
    test_case record = sample_case("Login");
    const case_state before = state_of(record);
    modal_steps steps;
    steps.on_window(form_test_case, [](QWidget*) {
        type_new_text(form_test_case->heading, QStringLiteral("Changed"));
        click(form_test_case->btn_pre_conditions_);
        click(form_test_case->btn_pre_conditions_);
        EXPECT_EQ(form_test_case->heading->text(), QStringLiteral("Changed"));
        click(form_test_case->btn_cancel);
    });
    add_pre_condition(steps, "Server up");
    steps.on_window(form_pre_conditions, [&record](QWidget*) {
        EXPECT_EQ(lines_of(form_pre_conditions->listbox),
                  (std::vector<std::string>{"Logged out", "Account exists", "Server up"}));
        // The list's snapshots never touch the title.
        EXPECT_EQ(record.get_title(), "Login");
        click(form_pre_conditions->btn_cancel_);
    });
    int result = 0;
    EXPECT_TRUE(steps.run([&] {
        form_test_case->record = &record;
        result = form_test_case->exec();
    }));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(state_of(record), before);
}

// Edit and Remove with no line selected, and a double-click on a line, do nothing.
TEST_F(ConditionLists, NoSelectionAndDoubleClickDoNothing)
{
    test_case record = sample_case("Login");
    const case_state before = state_of(record);
    list_session session(record, post_conditions(), [](condition_list_editor& d) {
        ASSERT_EQ(d.selected_line(), -1);
        click(d.btn_edit_);
        click(d.btn_remove_);
        QWidget* viewport = d.listbox->viewport();
        const QPoint at = d.listbox->visualItemRect(d.listbox->item(0)).center();
        QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
        QTest::qWait(50);
        EXPECT_EQ(QApplication::activeModalWidget(), &d);
        EXPECT_EQ(lines_of(d.listbox), std::vector<std::string>{"Logged in"});
        click(d.btn_ok_);
    });
    session.run();
    EXPECT_EQ(state_of(record), before);
}

// A list shown without a test case shows no lines, and its buttons open nothing.
TEST_F(ConditionLists, ShownWithoutRecord)
{
    for (const list_kind& kind : list_kinds()) {
        SCOPED_TRACE(kind.name);
        condition_list_editor* dialog = kind.dialog();
        modal_steps steps;
        steps.on_window(dialog, [dialog](QWidget*) {
            EXPECT_EQ(dialog->listbox->count(), 0);
            click(dialog->btn_add_);
            click(dialog->btn_edit_);
            click(dialog->btn_remove_);
            EXPECT_EQ(dialog->listbox->count(), 0);
            click(dialog->btn_ok_);
        });
        int result = 0;
        EXPECT_TRUE(steps.run([&] { result = dialog->exec(); }));
        EXPECT_EQ(result, 1);
    }
}

} // namespace
