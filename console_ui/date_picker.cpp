#include "date_picker.h"

#include <QContextMenuEvent>
#include <QDate>
#include <QMenu>
#include <QShowEvent>

QString qt_date_format(const std::string& strftime_format)
{
    QString format;
    auto literal = [&format](char c) {
        // Letters are Qt's format fields and a quote starts quoted text: quote them.
        if (c == '\'')
            format += QStringLiteral("''");
        else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            format += QStringLiteral("'%1'").arg(QLatin1Char(c));
        else
            format += QLatin1Char(c);
    };
    const std::string& f = strftime_format;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%' || i + 1 == f.size()) {
            literal(f[i]);
            continue;
        }
        char c = f[++i];
        bool padded = true;
        if (c == '-' && i + 1 < f.size()) {  // glibc's "no padding" flag
            padded = false;
            c = f[++i];
        }
        switch (c) {
        case 'd': format += padded ? QStringLiteral("dd") : QStringLiteral("d"); break;
        case 'e': format += QStringLiteral("d"); break;
        case 'm': format += padded ? QStringLiteral("MM") : QStringLiteral("M"); break;
        case 'y':
        case 'Y': format += QStringLiteral("yyyy"); break;
        case 'D': format += QStringLiteral("MM/dd/yyyy"); break;
        case 'F': format += QStringLiteral("yyyy-MM-dd"); break;
        case '%': literal('%'); break;
        default:
            literal('%');
            literal(c);
            break;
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
