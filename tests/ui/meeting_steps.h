#pragma once
// What the tests of the meeting editors share besides ui_steps.h: the text field of
// a date picker.

#include "date_picker.h"
#include "ui_steps.h"

#include <QLineEdit>
#include <QTest>

inline QLineEdit* field_of(date_picker* picker) { return picker->findChild<QLineEdit*>(); }
