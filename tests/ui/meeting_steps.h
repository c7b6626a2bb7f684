#pragma once
// What the tests of the meeting editors share: ending a showing as a user does,
// showing a dialog modally with a step, clicking lines and pop-up menu items, and
// days as date-time values.

#include "conversions.h"
#include "modal_steps.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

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

// Esc goes to the widget with the focus; the close box is a real close event (the
// offscreen platform has no title bar).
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

inline void click_line(QListWidget* list, int row)
{
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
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

inline TDateTime day(int year, int month, int day_of_month) { return encode_date({year, month, day_of_month}); }
