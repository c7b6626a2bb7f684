// The list of minutes and the meeting item editor: items added, edited and removed
// from the list, the item editor's fields, the completed flag with its date, "Goto
// today" on each picker, and what Ok, Cancel, Esc and the close box keep.

#include "application_main.h"
#include "date_picker.h"
#include "meeting_steps.h"
#include "view_list_of_minutes.h"
#include "view_main.h"
#include "view_meeting_item.h"
#include "view_meeting_minutes.h"

#include "Meeting_minutes.h"
#include "System_tracking.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

using texts = std::vector<std::string>;

// Collects the descriptions in index order, so comparing the result with one list checks the
// number of items, their order and their texts together.
texts descriptions_of(meeting_minutes& meeting)
{
    texts all;
    for (int i = 0; i < meeting.item_count(); ++i)
        all.push_back(meeting.get_item(i)->get_description());
    return all;
}

// Sets the description only; the other fields stay as the constructor leaves them.
// EditEndedEachWay counts on that, expecting an empty owner wherever the edit was not accepted.
meeting_item item_described(const std::string& description)
{
    meeting_item item;
    item.set_description(description);
    return item;
}

// Googletest builds a new fixture object for each test, so a test starts with freshly created
// windows and a meeting of its own holding three items. The windows are reached through the global
// form pointers, the meeting through the member below.
class Minutes : public ::testing::Test {
protected:
    void SetUp() override
    {
        create_windows();
        for (const char* description : {"first", "second", "third"})
            meeting.add_item(item_described(description));
    }
    void TearDown() override
    {
        // These checks read through the form pointers, so they have to come before
        // destroy_windows. They are EXPECT and not ASSERT so that a failed check still lets the
        // windows be destroyed.
        EXPECT_FALSE(form_list_of_minutes->isVisible());
        EXPECT_FALSE(form_meeting_item->isVisible());
        // Whichever way a test ended the list or the item editor, neither may still hold a backup
        // once it is closed.
        EXPECT_TRUE(form_list_of_minutes->backup.empty());
        EXPECT_TRUE(form_meeting_item->backup.empty());
        destroy_windows();
    }

    // Shows the list of minutes on meeting; the steps listed in with_steps follow the
    // one that runs first_step in the list. Returns the list's result.
    int show_list(const std::function<void(Tform_list_of_minutes&)>& first_step,
                  const std::function<void(modal_steps&)>& with_steps = {})
    {
        // The list works on the fixture's meeting through this pointer, so it must be set before
        // exec. What the list does can then be read from meeting as soon as show_list returns.
        form_list_of_minutes->record = &meeting;
        modal_steps steps;
        // Queued ahead of with_steps, so first_step gets the list as it first appears. The steps
        // have to be in place before exec, which does not return until the list is closed.
        steps.on_window(form_list_of_minutes, [first_step](QWidget*) { first_step(*form_list_of_minutes); });
        if (with_steps)
            with_steps(steps);
        // Neither 1 nor 2, the results the tests expect, so a list that never ran to its end
        // cannot pass for one that did.
        int result = -1;
        EXPECT_TRUE(steps.run([&] { result = form_list_of_minutes->exec(); }));
        return result;
    }

    // Steps: in the item editor run step, then end it; then end the list.
    static void in_item_editor(modal_steps& steps, const std::function<void(Tform_meeting_item&)>& step,
                               ending item_ending, ending list_ending)
    {
        // The step and its ending are captured by value because this lambda runs after
        // in_item_editor has returned, when references to its parameters would dangle.
        steps.on_window(form_meeting_item, [step, item_ending](QWidget*) {
            Tform_meeting_item& d = *form_meeting_item;
            // Runs while the editor is still open, so step can read or change the fields before
            // the chosen ending accepts or drops them.
            step(d);
            end_showing(&d, item_ending);
        });
        // Closing the item editor gives control back to the list, which needs a step of its own to
        // end; until then exec in show_list does not return.
        steps.on_window(form_list_of_minutes, [list_ending](QWidget*) {
            Tform_list_of_minutes& l = *form_list_of_minutes;
            end_showing(&l, list_ending);
        });
    }

    // Outlives each show_list call, so items added or changed in one round of a test's loop are
    // still there in the next. The loops below either count on this or refill the meeting.
    meeting_minutes meeting;
};

// ---- The list of minutes ----------------------------------------------------------------

TEST_F(Minutes, ListShowsOneLinePerItem)
{
    // One step both checks the list and ends it, so no with_steps is passed.
    show_list([](Tform_list_of_minutes& l) {
        EXPECT_EQ(l.windowTitle(), QStringLiteral("List of minutes"));
        EXPECT_EQ(l.TitleHeadingLabel->text(), QStringLiteral("Minutes"));
        EXPECT_EQ(l.TitleDescriptionLabel->text(), QStringLiteral("Define the discussion points of the meeting"));
        EXPECT_EQ(l.Label1->text(), QStringLiteral("List of meeting minutes"));
        EXPECT_FALSE(l.Image1->pixmap().isNull());
        EXPECT_EQ(lines_of(l.listbox), (texts{"first", "second", "third"}));
        // -1 stands for no selected line: the list opens with nothing selected.
        EXPECT_EQ(l.selected_line(), -1);
        QTest::mouseClick(l.btn_ok_, Qt::LeftButton);
    });
}

// Untouched, a new item has empty texts, is not completed, and is due and completed
// on day 0; each Ok appends one, Cancel, Esc and the close box none.
TEST_F(Minutes, AddEndedEachWay)
{
    struct add_case {
        ending how;
        bool added;
    };
    // Ok comes first and last, with the three dropping endings between, so the item count runs 3,
    // 4, 4, 4, 4, 5. The last round shows that an Add still works after several were dropped.
    const std::vector<add_case> cases = {
        {ending::ok_button, true}, {ending::cancel_button, false}, {ending::escape, false},
        {ending::close_box, false}, {ending::ok_button, true},
    };
    texts expected = {"first", "second", "third"};
    for (const add_case& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        show_list([](Tform_list_of_minutes& l) { QTest::mouseClick(l.btn_add_, Qt::LeftButton); },
                  [&c, &expected](modal_steps& steps) {
                      in_item_editor(
                          steps,
                          [](Tform_meeting_item& d) {
                              // Checked anew in each round, so nothing left over from an earlier
                              // round may turn up in a new item.
                              EXPECT_EQ(d.description->toPlainText(), QString());
                              EXPECT_EQ(d.action_required->toPlainText(), QString());
                              EXPECT_EQ(d.responsibility->text(), QString());
                              EXPECT_FALSE(d.completed->isChecked());
                              // 12/30/1899 is the date of day 0 in TDateTime, which is why the
                              // stored values are compared with 0.0 at the end of the test.
                              EXPECT_EQ(d.due_by->text(), QStringLiteral("12/30/1899"));
                              EXPECT_EQ(d.completed_on->text(), QStringLiteral("12/30/1899"));
                          },
                          c.how, ending::ok_button);
                      // Runs while the steps are being queued, before the list is shown, so
                      // expected is already up to date when it is compared after show_list.
                      if (c.added)
                          expected.push_back("");
                  });
        EXPECT_EQ(descriptions_of(meeting), expected);
    }
    // Items 0 to 2 come from SetUp and item 3 from the first Ok, so index 4 is the item of the
    // last Ok, added after three rounds that dropped theirs.
    const meeting_item& added = *meeting.get_item(4);
    EXPECT_EQ(added.get_action(), "");
    EXPECT_EQ(added.get_owner(), "");
    EXPECT_FALSE(added.is_complete());
    EXPECT_EQ(added.get_due(), 0.0);
    EXPECT_EQ(added.get_completion(), 0.0);
    // The editor must let go of its item when it closes and not keep a pointer to one that may
    // later be removed.
    EXPECT_EQ(form_meeting_item->record, nullptr);
}

TEST_F(Minutes, AddedItemLineShowsItsDescription)
{
    // The steps are written out instead of using in_item_editor, because the list has to be
    // inspected after the item editor closes and before the list itself is ended.
    show_list([](Tform_list_of_minutes& l) { QTest::mouseClick(l.btn_add_, Qt::LeftButton); },
              [](modal_steps& steps) {
                  steps.on_window(form_meeting_item, [](QWidget*) {
                      type_new_text(form_meeting_item->description, QStringLiteral("Budget"));
                      QTest::mouseClick(form_meeting_item->btn_ok, Qt::LeftButton);
                  });
                  steps.on_window(form_list_of_minutes, [](QWidget*) {
                      EXPECT_EQ(lines_of(form_list_of_minutes->listbox), (texts{"first", "second", "third", "Budget"}));
                      // Adding an item does not select its line, so an Edit or Remove straight
                      // afterwards would have nothing to work on.
                      EXPECT_EQ(form_list_of_minutes->selected_line(), -1);
                      QTest::mouseClick(form_list_of_minutes->btn_ok_, Qt::LeftButton);
                  });
              });
    EXPECT_EQ(descriptions_of(meeting), (texts{"first", "second", "third", "Budget"}));
}

// Edit works on the item in place: Ok renames the line, which stays selected; Cancel,
// Esc and the close box leave the item and its line.
TEST_F(Minutes, EditEndedEachWay)
{
    struct edit_case {
        ending how;
        // The description expected after this ending, both in the list's line and in the stored
        // item.
        const char* description;
    };
    // Ok has to be the last case. The rounds share one meeting and each expects the editor to open
    // with "second"; once Ok has stored "changed", a further round would fail that check.
    const std::vector<edit_case> cases = {
        {ending::cancel_button, "second"},
        {ending::escape, "second"},
        {ending::close_box, "second"},
        {ending::ok_button, "changed"},
    };
    for (const edit_case& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        show_list(
            [](Tform_list_of_minutes& l) {
                // Lines count from 0, so this selects "second". Edit acts on the selected line, so
                // the click on the line has to come first.
                click_line(l.listbox, 1);
                QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
            },
            [&c](modal_steps& steps) {
                steps.on_window(form_meeting_item, [&c](QWidget*) {
                    Tform_meeting_item& d = *form_meeting_item;
                    EXPECT_EQ(d.description->toPlainText(), QStringLiteral("second"));
                    // Two fields are changed, so a dropped edit has to leave both the description
                    // and the owner alone. The owner has no line in the list and is checked on the
                    // item after the list closes.
                    type_new_text(d.description, QStringLiteral("changed"));
                    type_new_text(d.responsibility, QStringLiteral("Ann"));
                    end_showing(&d, c.how);
                });
                steps.on_window(form_list_of_minutes, [&c](QWidget*) {
                    Tform_list_of_minutes& l = *form_list_of_minutes;
                    EXPECT_EQ(lines_of(l.listbox), (texts{"first", c.description, "third"}));
                    EXPECT_EQ(l.selected_line(), 1);
                    QTest::mouseClick(l.btn_ok_, Qt::LeftButton);
                });
            });
        EXPECT_EQ(descriptions_of(meeting), (texts{"first", c.description, "third"}));
        EXPECT_EQ(meeting.get_item(1)->get_owner(), c.how == ending::ok_button ? "Ann" : "");
    }
}

TEST_F(Minutes, RemoveFirstOfThree)
{
    // The line disappears at the click on Remove, before the list is ended, and the items behind
    // it move up by one; after Ok the meeting holds the same two.
    show_list([](Tform_list_of_minutes& l) {
        click_line(l.listbox, 0);
        QTest::mouseClick(l.btn_remove_, Qt::LeftButton);
        EXPECT_EQ(lines_of(l.listbox), (texts{"second", "third"}));
        QTest::mouseClick(l.btn_ok_, Qt::LeftButton);
    });
    EXPECT_EQ(descriptions_of(meeting), (texts{"second", "third"}));
}

TEST_F(Minutes, EditAndRemoveNeedASelectedLine)
{
    // No line is clicked first, so both buttons meet a selection of -1 and must leave the items
    // alone. No step for the item editor is queued either.
    show_list([](Tform_list_of_minutes& l) {
        QTest::mouseClick(l.btn_edit_, Qt::LeftButton);  // no item editor comes up
        QTest::mouseClick(l.btn_remove_, Qt::LeftButton);
        EXPECT_EQ(lines_of(l.listbox), (texts{"first", "second", "third"}));
        QTest::mouseClick(l.btn_ok_, Qt::LeftButton);
    });
    EXPECT_EQ(descriptions_of(meeting), (texts{"first", "second", "third"}));
}

// Cancel and Esc in the list put the items back as they were when it was shown, also
// an edit accepted in the item editor; Ok and the close box keep what was done.
TEST_F(Minutes, ListEndingsAfterAddEditRemove)
{
    struct list_case {
        ending how;
        // What exec returns: 1 for Ok, 2 for the other three endings. The close box shares its 2
        // with Cancel yet keeps the changes, so a caller cannot tell from the result whether the
        // items were put back.
        int result;
        texts kept;
    };
    const texts original = {"first", "second", "third"};
    const texts changed = {"edited", "third", "added"};
    const std::vector<list_case> cases = {
        {ending::cancel_button, 2, original},
        {ending::escape, 2, original},
        {ending::close_box, 2, changed},
        {ending::ok_button, 1, changed},
    };
    for (const list_case& c : cases) {
        SCOPED_TRACE(ending_name(c.how));
        // The close box round leaves the changed items in the meeting, so each round starts by
        // emptying and refilling it. Removing index 0 until the count is 0 works because the
        // remaining items move down.
        while (meeting.item_count() > 0)
            meeting.remove_item(0);
        for (const std::string& description : original)
            meeting.add_item(item_described(description));
        const int result = show_list(
            [](Tform_list_of_minutes& l) {
                // Remove comes before Edit, so the edit is made on a list that has already shrunk.
                // The step ends with the item editor open, which the next queued step takes over.
                click_line(l.listbox, 1);
                QTest::mouseClick(l.btn_remove_, Qt::LeftButton);
                click_line(l.listbox, 0);
                QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
            },
            [&c](modal_steps& steps) {
                steps.on_window(form_meeting_item, [](QWidget*) {
                    type_new_text(form_meeting_item->description, QStringLiteral("edited"));
                    QTest::mouseClick(form_meeting_item->btn_ok, Qt::LeftButton);
                });
                // Back in the list after the first item editor. Add opens the editor a second
                // time, so steps for the list and for the editor have to alternate in exactly this
                // order.
                steps.on_window(form_list_of_minutes, [](QWidget*) {
                    QTest::mouseClick(form_list_of_minutes->btn_add_, Qt::LeftButton);
                });
                steps.on_window(form_meeting_item, [](QWidget*) {
                    type_new_text(form_meeting_item->description, QStringLiteral("added"));
                    QTest::mouseClick(form_meeting_item->btn_ok, Qt::LeftButton);
                });
                steps.on_window(form_list_of_minutes, [&c](QWidget*) {
                    Tform_list_of_minutes& l = *form_list_of_minutes;
                    // Checked before each ending, Cancel and Esc included, so that the original
                    // items found afterwards prove a restore and not that the changes were never
                    // made.
                    EXPECT_EQ(lines_of(l.listbox), (texts{"edited", "third", "added"}));
                    end_showing(&l, c.how);
                });
            });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(descriptions_of(meeting), c.kept);
    }
}

// ---- The meeting item editor -----------------------------------------------------------------

// Every field is stored and shown again; the memos keep their lines with CR LF.
TEST_F(Minutes, ItemFieldsStoredAndShownAgain)
{
    // Edits the same item twice while the list stays open: the first visit fills the fields and
    // accepts, the second only reads them, so the values must have gone into the item and come
    // back from it.
    show_list(
        [](Tform_list_of_minutes& l) {
            click_line(l.listbox, 2);
            QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
        },
        [](modal_steps& steps) {
            steps.on_window(form_meeting_item, [](QWidget*) {
                Tform_meeting_item& d = *form_meeting_item;
                type_new_text(d.description, QStringLiteral("Heating"));
                QTest::keyClick(d.description, Qt::Key_Return);
                QTest::keyClicks(d.description, QStringLiteral("in winter"));
                type_new_text(d.action_required, QStringLiteral("Order a boiler"));
                type_new_text(d.responsibility, QStringLiteral("Bob"));
                // Clicks 6 pixels from the left edge at half height, on the box itself, where a
                // click without a position would go to the centre of the widget.
                QTest::mouseClick(d.completed, Qt::LeftButton, Qt::NoModifier, QPoint(6, d.completed->height() / 2));
                // The two dates differ, so a mix-up between due date and completion date would
                // show in the checks below.
                d.due_by->setDate(QDate(2026, 1, 15));
                d.completed_on->setDate(QDate(2026, 1, 20));
                QTest::mouseClick(d.btn_ok, Qt::LeftButton);
            });
            steps.on_window(form_list_of_minutes, [](QWidget*) {
                Tform_list_of_minutes& l = *form_list_of_minutes;
                click_line(l.listbox, 2);
                QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
            });
            steps.on_window(form_meeting_item, [](QWidget*) {
                Tform_meeting_item& d = *form_meeting_item;
                // The memo gives its line break as a single "\n", while the stored description
                // checked below has "\r\n". The text is therefore converted in both directions,
                // and no stray carriage return may show up here.
                EXPECT_EQ(d.description->toPlainText(), QStringLiteral("Heating\nin winter"));
                EXPECT_EQ(d.action_required->toPlainText(), QStringLiteral("Order a boiler"));
                EXPECT_EQ(d.responsibility->text(), QStringLiteral("Bob"));
                EXPECT_TRUE(d.completed->isChecked());
                EXPECT_EQ(d.due_by->date(), QDate(2026, 1, 15));
                EXPECT_EQ(d.completed_on->date(), QDate(2026, 1, 20));
                // Cancel, as nothing was changed on this visit; the values checked below come from
                // the first visit's Ok.
                QTest::mouseClick(d.btn_cancel, Qt::LeftButton);
            });
            steps.on_window(form_list_of_minutes,
                            [](QWidget*) { QTest::mouseClick(form_list_of_minutes->btn_ok_, Qt::LeftButton); });
        });
    const meeting_item& item = *meeting.get_item(2);
    EXPECT_EQ(item.get_description(), "Heating\r\nin winter");
    EXPECT_EQ(item.get_action(), "Order a boiler");
    EXPECT_EQ(item.get_owner(), "Bob");
    EXPECT_TRUE(item.is_complete());
    EXPECT_EQ(item.get_due(), day(2026, 1, 15));
    EXPECT_EQ(item.get_completion(), day(2026, 1, 20));
}

// The completion date is kept with the box unchecked, shown by the next Edit, and
// unchecking a completed item keeps its date too.
TEST_F(Minutes, CompletionDateKeptWithoutTheFlag)
{
    // The pointer is taken before the list is shown and read after it has closed, so the test
    // relies on Edit changing this very item and not putting another in its place.
    meeting_item* item = meeting.get_item(0);
    item->set_completed(true, day(2025, 6, 1));
    show_list(
        [](Tform_list_of_minutes& l) {
            click_line(l.listbox, 0);
            QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
        },
        [](modal_steps& steps) {
            steps.on_window(form_meeting_item, [](QWidget*) {
                Tform_meeting_item& d = *form_meeting_item;
                EXPECT_TRUE(d.completed->isChecked());
                // Space toggles a check box from the keyboard, so this takes the flag off the
                // completed item.
                QTest::keyClick(d.completed, Qt::Key_Space);
                EXPECT_FALSE(d.completed->isChecked());
                // The date picker does not depend on the check box, so a completion date can still
                // be changed while the item counts as not completed.
                EXPECT_TRUE(d.completed_on->isEnabled());
                d.completed_on->setDate(QDate(2025, 7, 2));
                QTest::mouseClick(d.btn_ok, Qt::LeftButton);
            });
            steps.on_window(form_list_of_minutes, [](QWidget*) {
                click_line(form_list_of_minutes->listbox, 0);
                QTest::mouseClick(form_list_of_minutes->btn_edit_, Qt::LeftButton);
            });
            steps.on_window(form_meeting_item, [](QWidget*) {
                EXPECT_FALSE(form_meeting_item->completed->isChecked());
                EXPECT_EQ(form_meeting_item->completed_on->date(), QDate(2025, 7, 2));
                // Accepts a second time with the box still unchecked: storing the item again must
                // not reset the date, which the check after the list closes confirms.
                QTest::mouseClick(form_meeting_item->btn_ok, Qt::LeftButton);
            });
            steps.on_window(form_list_of_minutes,
                            [](QWidget*) { QTest::mouseClick(form_list_of_minutes->btn_ok_, Qt::LeftButton); });
        });
    EXPECT_FALSE(item->is_complete());
    EXPECT_EQ(item->get_completion(), day(2025, 7, 2));
}

// Each picker's "Goto today" sets that picker only; the box stays unchecked, and the
// item changes only with Ok.
TEST_F(Minutes, GotoTodayOnEachPicker)
{
    // Read once ahead of the loop, so that the three cases compare against one value.
    const TDateTime today = Date();
    meeting_item* item = meeting.get_item(0);
    // Two different dates in the past, so that a menu acting on the wrong picker, or on both,
    // would be noticed.
    item->set_due(day(2020, 2, 2));
    item->set_completed(false, day(2020, 3, 3));
    struct today_case {
        bool due;  // due_by's menu, or completed_on's
        ending how;
        // The values in the item after the round, not those shown in the editor. After Cancel the
        // two differ: the picker shows today while the item still has 2 February 2020.
        TDateTime due_stored;
        TDateTime completion_stored;
    };
    // The order matters, since the item carries over from round to round. Cancel leaves both
    // dates, the next round stores today as the due date, and the last one therefore expects today
    // for both although it only uses the completion picker.
    const std::vector<today_case> cases = {
        {true, ending::cancel_button, day(2020, 2, 2), day(2020, 3, 3)},
        {true, ending::ok_button, today, day(2020, 3, 3)},
        {false, ending::ok_button, today, today},
    };
    for (const today_case& c : cases) {
        SCOPED_TRACE(std::string(c.due ? "due_by, " : "completed_on, ") + ending_name(c.how));
        show_list(
            [](Tform_list_of_minutes& l) {
                click_line(l.listbox, 0);
                QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
            },
            [&c, today](modal_steps& steps) {
                // The right click brings up the picker's menu while the editor stays open, so the
                // editor is not ended in this step; the popup step follows.
                steps.on_window(form_meeting_item, [&c](QWidget*) {
                    Tform_meeting_item& d = *form_meeting_item;
                    right_click(field_of(c.due ? d.due_by : d.completed_on));
                });
                steps.on_popup([&c](QWidget* popup) {
                    Tform_meeting_item& d = *form_meeting_item;
                    QMenu* menu = c.due ? d.quick_date1 : d.quick_date2;
                    QAction* action = c.due ? d.mo_today : d.mo_today_2;
                    EXPECT_EQ(popup, menu);
                    // ASSERT, because the next check reads the first action, which an empty menu
                    // does not have.
                    ASSERT_EQ(menu->actions().size(), 1);
                    EXPECT_EQ(menu->actions().at(0), action);
                    EXPECT_EQ(action->text(), QStringLiteral("Goto today"));
                    click_action(menu, action);
                });
                // Once the menu has closed, a further step on the same editor reads both pickers
                // and then ends it.
                in_item_editor(
                    steps,
                    [&c, today](Tform_meeting_item& d) {
                        // With due_by's menu the picker shows today even in the round that ends
                        // with Cancel. With the other menu it shows what the item already held,
                        // which by the third case is also today.
                        const TDateTime due_shown = c.due ? today : c.due_stored;
                        EXPECT_EQ(d.due_by->get_date(), due_shown);
                        EXPECT_EQ(d.completed_on->get_date(), c.due ? day(2020, 3, 3) : today);
                        EXPECT_FALSE(d.completed->isChecked());
                    },
                    c.how, ending::ok_button);
            });
        EXPECT_EQ(item->get_due(), c.due_stored);
        EXPECT_EQ(item->get_completion(), c.completion_stored);
        EXPECT_FALSE(item->is_complete());
    }
}

TEST_F(Minutes, ItemEditorWindowAndTabOrder)
{
    show_list(
        [](Tform_list_of_minutes& l) {
            click_line(l.listbox, 0);
            QTest::mouseClick(l.btn_edit_, Qt::LeftButton);
        },
        [](modal_steps& steps) {
            in_item_editor(
                steps,
                [](Tform_meeting_item& d) {
                    EXPECT_EQ(d.windowTitle(), QStringLiteral("Meeting item"));
                    EXPECT_EQ(d.TitleLabel->text(), QStringLiteral("Meeting item editor"));
                    EXPECT_EQ(d.TitleDescriptionLabel->text(),
                              QStringLiteral("Define the item that was discussed, the required actions and who is "
                                             "responsible for it and address it by indicating that it is complete "));
                    EXPECT_FALSE(d.Image1->pixmap().isNull());
                    // The sizes and positions are exact pixels, so moving or resizing one of these
                    // controls means changing its numbers here as well.
                    EXPECT_EQ(d.TitleDescriptionLabel->width(), 697);
                    EXPECT_EQ(d.size(), QSize(801, 618));
                    EXPECT_EQ(d.Panel1->width(), 801);
                    // Ok ends at 712 + 75 = 787, 14 pixels short of the window's width of 801;
                    // Cancel ends at 624 + 75 = 699, 13 pixels before Ok.
                    EXPECT_EQ(d.btn_ok->geometry(), QRect(712, 584, 75, 25));
                    EXPECT_EQ(d.btn_cancel->geometry(), QRect(624, 584, 75, 25));
                    EXPECT_EQ(d.description->geometry(), QRect(111, 160, 545, 89));
                    EXPECT_EQ(d.action_required->geometry(), QRect(111, 296, 545, 89));
                    EXPECT_EQ(d.responsibility->geometry(), QRect(199, 400, 121, 19));
                    EXPECT_EQ(d.due_by->geometry(), QRect(471, 400, 186, 21));
                    EXPECT_EQ(d.completed->geometry(), QRect(111, 440, 97, 17));
                    EXPECT_EQ(d.completed_on->geometry(), QRect(471, 432, 186, 21));
                    EXPECT_EQ(d.completed->text(), QStringLiteral("Completed"));
                    const std::vector<std::pair<QLabel*, const char*>> labels = {
                        {d.Label1, "Description"}, {d.Label2, "Action required"}, {d.Label3, "Responsibility"},
                        {d.Label4, "Due by"}, {d.Label5, "Completed on"}};
                    for (const auto& [label, text] : labels) {
                        SCOPED_TRACE(text);
                        EXPECT_EQ(label->text(), QString::fromUtf8(text));
                    }
                    for (QLabel* label : {d.TitleLabel, d.TitleDescriptionLabel, d.Label1, d.Label2, d.Label3,
                                          d.Label4, d.Label5}) {
                        SCOPED_TRACE(label->objectName().toStdString());
                        // A wrapped label has to be tall enough for its text at its present width;
                        // a label on one line has to be wide enough for it. Otherwise part of the
                        // text would be cut off.
                        if (label->wordWrap())
                            EXPECT_LE(label->heightForWidth(label->width()), label->height());
                        else
                            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
                        EXPECT_FALSE(label->geometry().intersects(d.Image1->geometry()));
                        // mapTo turns the corner into the editor's own coordinates, so the check
                        // also holds for a label that sits inside a panel.
                        EXPECT_TRUE(d.rect().contains(label->mapTo(&d, label->rect().bottomRight())));
                    }
                    // QRect::right() is the last column inside the rectangle, x + width - 1, so a
                    // label that touches its field still passes: with due_by at 471, Label4 may
                    // reach column 470.
                    EXPECT_LT(d.Label3->geometry().right(), d.responsibility->x());
                    EXPECT_LT(d.Label4->geometry().right(), d.due_by->x());
                    EXPECT_LT(d.Label5->geometry().right(), d.completed_on->x());
                    // The size hint covers the box and its caption together, so "Completed" has to
                    // fit into the fixed width of 97.
                    EXPECT_LE(d.completed->sizeHint().width(), d.completed->width());

                    // Starts and ends with Ok, so the step from the last field back to the first
                    // is part of the order. The check box comes before due_by although it sits
                    // lower in the window, at 440 against 400.
                    const std::vector<QWidget*> order = {d.btn_ok,         d.btn_cancel, d.description,
                                                         d.action_required, d.responsibility, d.completed,
                                                         d.due_by,         d.completed_on, d.btn_ok};
                    expect_tab_order(order);
                    // A memo that took Tab as text would have altered the description while the
                    // focus moved through it.
                    EXPECT_EQ(d.description->toPlainText(), QStringLiteral("first"));
                },
                ending::cancel_button, ending::ok_button);
        });
}

// ---- Through the meeting editor ------------------------------------------------------------------

// New meeting, Minutes, an item added: stored with the meeting on the meeting editor's
// Ok, gone with its Cancel.
TEST_F(Minutes, NewMeetingKeepsItsItemsOnlyWithOk)
{
    // The main window has to be shown and active, because the round below starts from a keyboard
    // shortcut, and Qt runs a window's shortcuts only while that window is active.
    form_main->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_main));
    // Cancel goes first, so the single meeting found at the end shows that the cancelled one was
    // not stored.
    for (ending how : {ending::cancel_button, ending::ok_button}) {
        SCOPED_TRACE(ending_name(how));
        // The previous round's dialogs took the activation, so the main window is made active
        // again before the next shortcut.
        form_main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_main));
        modal_steps steps;
        // Ctrl+M opens the meeting editor, whose Minutes button opens the list, whose Add opens
        // the item editor. The steps go down that chain and back up it, so each window that opens
        // another gets a second step to end it.
        steps.on_window(form_meeting_minutes, [](QWidget*) {
            form_meeting_minutes->date->setDate(QDate(2026, 4, 1));
            QTest::mouseClick(form_meeting_minutes->btn_minutes, Qt::LeftButton);
        });
        steps.on_window(form_list_of_minutes, [](QWidget*) {
            // In the second round this also shows that the item added to the cancelled meeting has
            // not found its way into the new one.
            EXPECT_EQ(form_list_of_minutes->listbox->count(), 0);
            QTest::mouseClick(form_list_of_minutes->btn_add_, Qt::LeftButton);
        });
        // The item editor and the list end with Ok in both rounds, so only the meeting editor's
        // ending decides whether the item is kept.
        in_item_editor(
            steps, [](Tform_meeting_item& d) { type_new_text(d.description, QStringLiteral("Roof")); },
            ending::ok_button, ending::ok_button);
        steps.on_window(form_meeting_minutes, [how](QWidget*) {
            end_showing(form_meeting_minutes, how);
        });
        EXPECT_TRUE(steps.run([] { QTest::keyClick(form_main, Qt::Key_M, Qt::ControlModifier); }));
    }
    std::list<meeting_minutes>& meetings = form_main->tracking.meeting_list;
    // ASSERT, because front() on an empty list is undefined behaviour.
    ASSERT_EQ(meetings.size(), 1u);
    EXPECT_EQ(meetings.front().get_date(), day(2026, 4, 1));
    EXPECT_EQ(descriptions_of(meetings.front()), texts{"Roof"});
}

} // namespace
