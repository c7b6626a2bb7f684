#include "date_picker.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDate>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

QString qt_date_format()
{
    QString format;
    for (const short_date_part& part : short_date_parts()) {
        switch (part.field) {
        case 'd': format += QLatin1String(part.two_digits ? "dd" : "d"); break;
        case 'm': format += QLatin1String(part.two_digits ? "MM" : "M"); break;
        case 'y': format += QLatin1String("yyyy"); break;
        default: {
            // Letters are Qt's format fields and a quote starts quoted text: letters
            // go in quotes, a quote is written twice.
            bool quoted = false;
            for (const QChar c : QString::fromStdString(part.text)) {
                if (c.isLetter() != quoted) {
                    format += QLatin1Char('\'');
                    quoted = !quoted;
                }
                format += c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c);
            }
            if (quoted)
                format += QLatin1Char('\'');
            break;
        }
        }
    }
    return format;
}

date_picker::date_picker(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    // Every day a project file can hold with a four-digit year.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    setDisplayFormat(qt_date_format());
    set_date(0.0);
}

TDateTime date_picker::get_date() const
{
    // The picker shows no day before 1 January 100 (nor a time of day): while it
    // shows the day it was given, the value it was given is the date.
    const QDate picked = date();
    if (picked == given_day_)
        return given_value_;
    return encode_date({picked.year(), picked.month(), picked.day()});
}

void date_picker::set_date(TDateTime value)
{
    const calendar_date day = decode_date(value);
    setDate(QDate(day.year, day.month, day.day));
    given_value_ = value;
    given_day_ = date();
}

void date_picker::contextMenuEvent(QContextMenuEvent* event)
{
    // Not the edit field's menu of cut, copy and paste: the picker takes no free text.
    if (pop_up_menu)
        pop_up_menu->exec(event->globalPos());
    event->accept();
}

bool date_picker::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void date_picker::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if ((key == Qt::Key_F4 && modifiers == Qt::NoModifier) ||
        (key == Qt::Key_Down && modifiers == Qt::AltModifier)) {
        event->accept();
        open_calendar();
        return;
    }
    if ((key == Qt::Key_Left || key == Qt::Key_Right) && modifiers == Qt::NoModifier) {
        // The edit field would first take its cursor to the edge of the selected field.
        // The first and last field keep the focus: only Tab leaves the picker.
        const bool forward = (key == Qt::Key_Right) != (layoutDirection() == Qt::RightToLeft);
        const int index = currentSectionIndex() + (forward ? 1 : -1);
        if (index >= 0 && index < sectionCount())
            setCurrentSectionIndex(index);
        setSelectedSection(currentSection());
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void date_picker::open_calendar()
{
    if (isReadOnly() || !calendarPopup())
        return;
    // Qt opens the calendar only on a click on the arrow: the same click, sent here.
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QPoint arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    const QPointF global = mapToGlobal(QPointF(arrow));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(arrow), global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    mousePressEvent(&click);
}

void date_picker::showEvent(QShowEvent* event)
{
    const QString format = qt_date_format();
    if (format != displayFormat()) {
        const QDate shown = date();
        setDisplayFormat(format);
        setDate(shown);
    }
    QDateEdit::showEvent(event);
}

date_picker* add_date_picker(QWidget& parent, const char* component, const QRect& place, QMenu*& menu,
                             const char* menu_name, QAction*& today, const char* today_name)
{
    auto* picker = new date_picker(&parent);
    picker->setObjectName(QString::fromLatin1(component));
    picker->setGeometry(place);
    menu = new QMenu(&parent);
    menu->setObjectName(QString::fromLatin1(menu_name));
    // A pop-up menu is a window of its own and takes no font from the editor.
    menu->setFont(parent.font());
    today = menu->addAction(QStringLiteral("Goto today"));
    today->setObjectName(QString::fromLatin1(today_name));
    picker->pop_up_menu = menu;
    return picker;
}
