#include "date_picker.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDate>
#include <QMenu>
#include <QShowEvent>

QString qt_date_format(const std::string& strftime_format)
{
    QString format;
    std::string literal;  // UTF-8 text between the fields
    auto flush = [&format, &literal] {
        // Letters are Qt's format fields and a quote starts quoted text: letters go
        // in quotes, a quote is written twice.
        bool quoted = false;
        for (const QChar c : QString::fromUtf8(literal)) {
            if (c.isLetter() != quoted) {
                format += QLatin1Char('\'');
                quoted = !quoted;
            }
            format += c == QLatin1Char('\'') ? QStringLiteral("''") : QString(c);
        }
        if (quoted)
            format += QLatin1Char('\'');
        literal.clear();
    };
    auto field = [&format, &flush](const char* qt_field) {
        flush();
        format += QLatin1String(qt_field);
    };
    const std::string& f = strftime_format;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 == f.size()) {
            literal += f[i];
            continue;
        }
        char c = f[++i];
        bool padded = true;
        if (c == '-' && i + 1 < f.size()) {  // glibc's "no padding" flag
            padded = false;
            c = f[++i];
        }
        switch (c) {
        case 'd': field(padded ? "dd" : "d"); break;
        case 'e': field("d"); break;
        case 'm': field(padded ? "MM" : "M"); break;
        case 'y':
        case 'Y': field("yyyy"); break;
        case 'D': field("MM/dd/yyyy"); break;
        case 'F': field("yyyy-MM-dd"); break;
        case '%': literal += '%'; break;
        default:
            literal += '%';
            literal += c;
            break;
        }
    }
    flush();
    return format;
}

date_picker::date_picker(QWidget* parent)
    : QDateEdit(parent)
{
    setCalendarPopup(true);
    // Every day a project file can hold with a four-digit year.
    setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    setDisplayFormat(qt_date_format(short_date_format()));
    set_date(0.0);
}

TDateTime date_picker::get_date() const
{
    const QDate picked = date();
    return encode_date({picked.year(), picked.month(), picked.day()});
}

void date_picker::set_date(TDateTime value)
{
    const calendar_date day = decode_date(value);
    setDate(QDate(day.year, day.month, day.day));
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

void date_picker::showEvent(QShowEvent* event)
{
    const QString format = qt_date_format(short_date_format());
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
    today = menu->addAction(QStringLiteral("Goto today"));
    today->setObjectName(QString::fromLatin1(today_name));
    picker->pop_up_menu = menu;
    return picker;
}
