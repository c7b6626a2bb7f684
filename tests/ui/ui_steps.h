#pragma once
// What every UI test shares: the windows started fresh for each case, the main
// window made active for its short-cuts, how a user ends a dialog, a dialog shown
// modally with a step, a pop-up menu's item picked, the lines of a list and a click
// on one of them, text typed into a control, a window's labels and tab order, days
// as date-time values, and fixture files read byte for byte.

#include "application_main.h"
#include "conversions.h"
#include "modal_steps.h"
#include "view_main.h"
#include "view_var_dialog.h"
#include "view_var_listing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <fstream>
#include <functional>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

// Creates the windows and shows the main window before each case; destroys them after.
class windows : public ::testing::Test {
protected:
    void SetUp() override
    {
        create_windows();
        form_main->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_main));
    }
    void TearDown() override { destroy_windows(); }
};

// The main window's short-cuts work while it is the active window; a dialog that has
// just closed gives the activation back asynchronously.
inline void activate_main_window()
{
    form_main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_main));
}

// A short-cut of the main window, once it is active.
inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    ASSERT_NO_FATAL_FAILURE(activate_main_window());
    QTest::keyClick(form_main, key, modifiers);
}

// Runs action from the active main window while steps answer the windows it opens.
inline void run_from_main_window(modal_steps& steps, const std::function<void()>& action)
{
    activate_main_window();
    EXPECT_TRUE(steps.run(action));
}

// A short-cut of the main window while steps answer the windows it opens.
inline void press(modal_steps& steps, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    run_from_main_window(steps, [=] { QTest::keyClick(form_main, key, modifiers); });
}

enum class ending { ok_button, cancel_button, escape, close_box };

inline const char* ending_name(ending how)
{
    switch (how) {
    case ending::ok_button: return "Ok";
    case ending::cancel_button: return "Cancel";
    case ending::escape: return "Esc";
    case ending::close_box: return "close box";
    }
    return "?";
}

// Ends the shown dialog as a user would. Esc goes to the widget with the focus, which
// passes it on to the dialog; the close box is a real close event (the offscreen
// platform has no title bar).
inline void end_showing(QDialog* dialog, QPushButton* ok, QPushButton* cancel, ending how)
{
    switch (how) {
    case ending::ok_button:
        QTest::mouseClick(ok, Qt::LeftButton);
        break;
    case ending::cancel_button:
        QTest::mouseClick(cancel, Qt::LeftButton);
        break;
    case ending::escape: {
        QWidget* focus = dialog->focusWidget();
        QTest::keyClick(focus ? focus : dialog, Qt::Key_Escape);
        break;
    }
    case ending::close_box:
        dialog->close();
        break;
    }
}

inline void end_showing(Tform_var_dialog* dialog, ending how)
{
    end_showing(dialog, dialog->btn_ok, dialog->btn_cancel, how);
}

inline void end_showing(Tform_var_listing* dialog, ending how)
{
    end_showing(dialog, dialog->btn_ok_, dialog->btn_cancel_, how);
}

// Shows dialog modally; step runs while it is up. Returns the modal result.
template <class Dialog, class Step>
int show_modal(Dialog& dialog, Step step)
{
    int result = -1;
    modal_steps steps;
    steps.on_window(&dialog, [&dialog, step](QWidget*) { step(dialog); });
    EXPECT_TRUE(steps.run([&] { result = dialog.exec(); }));
    EXPECT_FALSE(dialog.isVisible());
    return result;
}

inline std::vector<std::string> lines_of(const QListWidget* list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

inline std::vector<std::string> lines_of(const QTreeWidget* list)
{
    std::vector<std::string> lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        lines.push_back(list->topLevelItem(i)->text(0).toStdString());
    return lines;
}

inline void click_line(QListWidget* list, int row)
{
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

inline void click_line(QTreeWidget* list, int row)
{
    const QRect place = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

// Replaces the text of a one-line edit or a memo by typing.
inline void type_new_text(QWidget* control, const QString& text)
{
    QTest::mouseClick(control, Qt::LeftButton);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Delete);
    QTest::keyClicks(control, text);
}

// Selects all the text of a control and types text over it: an empty text leaves the
// old text standing (unlike type_new_text).
inline void select_all_and_type(QWidget* control, const QString& text)
{
    QTest::mouseClick(control, Qt::LeftButton);
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(control, text);
}

// A right click in the middle of widget (QTest sends no context-menu event). The
// menu that opens runs its own loop: pick its item in an on_popup step.
inline void right_click(QWidget* widget)
{
    const QPoint at = widget->rect().center();
    QTest::mousePress(widget, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::RightButton, Qt::NoModifier, at);
}

inline void click_action(QMenu* menu, QAction* action)
{
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
}

// Step for the pop-up menu that comes up next: it must be expected; item is clicked.
inline void pick_menu_item(modal_steps& steps, QMenu* expected, QAction* item)
{
    steps.on_popup([expected, item](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        ASSERT_EQ(menu, expected);
        click_action(menu, item);
    });
}

// Every text fits its label, and every label lies inside the window.
inline void expect_labels_fit(QWidget& window, std::initializer_list<QLabel*> labels)
{
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
        EXPECT_LE(needed.width(), label->width());
        EXPECT_LE(needed.height(), label->height());
        EXPECT_TRUE(window.rect().contains(label->mapTo(&window, label->rect().bottomRight())));
    }
}

// From the widget that has the focus, which must be the first of order, Tab goes to
// each widget of order in turn; the last entry is where the focus comes back.
inline void expect_tab_order_from_focus(const std::vector<QWidget*>& order)
{
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(QApplication::focusWidget(), order.back());
}

// The same, the focus first given to the first widget of order as Tab gives it.
inline void expect_tab_order(const std::vector<QWidget*>& order)
{
    order.front()->setFocus(Qt::TabFocusReason);
    expect_tab_order_from_focus(order);
}

inline TDateTime day(int year, int month, int day_of_month) { return encode_date({year, month, day_of_month}); }

inline std::string fixture(const std::string& name) { return std::string(KOVA_FIXTURES) + "/" + name; }

inline std::string read_bytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}
