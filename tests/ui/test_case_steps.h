#pragma once
// What the tests of the test case editor, the condition editor and the three
// condition lists share besides ui_steps.h: how a user presses a button or fills a
// box, and the state of a test case read back as plain values.

#include "ui_steps.h"
#include "view_condition_editor.h"
#include "view_post_conditions.h"
#include "view_pre_conditions.h"
#include "view_test_case.h"
#include "view_test_steps.h"

#include "Test_case.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace test_case_steps {

inline void click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Steps: in the pre-conditions list, Add; the brief typed in the condition editor and
// accepted; then the list ended with Ok.
inline void add_pre_condition(modal_steps& steps, const char* brief)
{
    steps.on_window(form_pre_conditions, [](QWidget*) {
        click(form_pre_conditions->btn_add_);
        click(form_pre_conditions->btn_ok_);
    });
    steps.on_window(form_condition_editor, [brief](QWidget*) {
        type_new_text(form_condition_editor->brief, QString::fromUtf8(brief));
        click(form_condition_editor->btn_ok);
    });
}

// One of the three lists of a test case, with the button of the test case editor that
// opens its dialog.
struct list_kind {
    const char* name;
    condition_list_editor* (*dialog)();
    QPushButton* (*button)(Tform_test_case&);
    int (test_case::*count)() const;
    condition* (test_case::*at)(int);
    void (test_case::*append)(const condition&);
};

inline const std::vector<list_kind>& list_kinds()
{
    static const std::vector<list_kind> kinds = {
        {"pre-conditions", [] { return static_cast<condition_list_editor*>(form_pre_conditions); },
         [](Tform_test_case& e) { return e.btn_pre_conditions_; }, &test_case::precondition_count,
         &test_case::get_precondition, &test_case::add_precondition},
        {"post-conditions", [] { return static_cast<condition_list_editor*>(form_post_conditions); },
         [](Tform_test_case& e) { return e.btn_post_conditions_; }, &test_case::postcondition_count,
         &test_case::get_postcondition, &test_case::add_postcondition},
        {"steps", [] { return static_cast<condition_list_editor*>(form_test_steps); },
         [](Tform_test_case& e) { return e.btn_steps_; }, &test_case::step_count, &test_case::get_step,
         &test_case::add_step},
    };
    return kinds;
}

inline const list_kind& pre_conditions() { return list_kinds()[0]; }
inline const list_kind& post_conditions() { return list_kinds()[1]; }
inline const list_kind& steps_list() { return list_kinds()[2]; }

inline std::vector<std::string> briefs(test_case& record, const list_kind& kind)
{
    std::vector<std::string> texts;
    for (int i = 0; i < (record.*kind.count)(); ++i)
        texts.push_back((record.*kind.at)(i)->get_brief());
    return texts;
}

inline condition make_condition(const std::string& brief, const std::string& description = "",
                                const std::string& comment = "", bool passed = false)
{
    condition entry;
    entry.set_brief(brief);
    entry.set_description(description);
    entry.set_comment(comment);
    entry.set_passed(passed);
    return entry;
}

// Every member a user or a file can give a condition.
struct condition_state {
    std::string brief, description, comment;
    bool passed;
    int links;
    std::string label;
    bool operator==(const condition_state&) const = default;
};

inline condition_state state_of(const condition& entry)
{
    return {entry.get_brief(), entry.get_description(), entry.get_comment(), entry.get_passed(),
            entry.link_count(), entry.get_label()};
}

inline void PrintTo(const condition_state& s, std::ostream* out)
{
    *out << "{" << s.brief << ", " << s.description << ", " << s.comment << ", " << s.passed << ", "
         << s.links << ", " << s.label << "}";
}

// A test case as plain values: title, label, link count, and every condition of the
// three lists.
struct case_state {
    std::string title, label;
    int links;
    std::vector<condition_state> pre, post, steps;
    bool operator==(const case_state&) const = default;
};

inline case_state state_of(test_case& record)
{
    case_state state{record.get_title(), record.get_label(), record.link_count(), {}, {}, {}};
    for (int i = 0; i < record.precondition_count(); ++i)
        state.pre.push_back(state_of(*record.get_precondition(i)));
    for (int i = 0; i < record.postcondition_count(); ++i)
        state.post.push_back(state_of(*record.get_postcondition(i)));
    for (int i = 0; i < record.step_count(); ++i)
        state.steps.push_back(state_of(*record.get_step(i)));
    return state;
}

inline void PrintTo(const case_state& s, std::ostream* out)
{
    *out << "{" << s.title << ", " << s.label << ", links " << s.links << ", pre " << s.pre.size() << ", post "
         << s.post.size() << ", steps " << s.steps.size() << "}";
}

// A test case with an entry in each list, so that a change to one list can be told
// from a change to another.
inline test_case sample_case(const std::string& title)
{
    test_case record;
    record.set_title(title);
    record.add_precondition(make_condition("Logged out", "No session", "checked", true));
    record.add_precondition(make_condition("Account exists"));
    record.add_postcondition(make_condition("Logged in", "Session open"));
    record.add_step(make_condition("Enter name"));
    record.add_step(make_condition("Enter password", "Line one\r\nLine two"));
    return record;
}

} // namespace test_case_steps
