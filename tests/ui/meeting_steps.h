#pragma once
// What the tests of the meeting editors share besides ui_steps.h: a right click and
// the text field of a date picker.

#include "date_picker.h"
#include "ui_steps.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QTest>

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

inline QLineEdit* field_of(date_picker* picker) { return picker->findChild<QLineEdit*>(); }
