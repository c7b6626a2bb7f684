#include "view_condition_editor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

#include <limits>

Tform_condition_editor* form_condition_editor = nullptr;

namespace {

QLabel* add_label(QWidget& parent, const char* component, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, &parent);
    label->setObjectName(QString::fromLatin1(component));
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The record keeps the description's lines separated by CR LF, as the memo gives
// them; the widget works with LF.
std::string memo_text(const QPlainTextEdit& memo)
{
    return memo.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
}

void set_memo_text(QPlainTextEdit& memo, const std::string& text)
{
    memo.setPlainText(QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

} // namespace

Tform_condition_editor::Tform_condition_editor(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_condition_editor"));
    setWindowTitle(QStringLiteral("Condition editor"));
    TitleLabel->setText(QStringLiteral("Condition"));
    TitleDescriptionLabel->setText(
        QStringLiteral("Provide a brief description of the condition and then describe it in detail"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/clipboard.xpm")));

    Label2 = add_label(*this, "Label2", QStringLiteral("Brief"), 104, 112);
    brief = new QLineEdit(this);
    brief->setObjectName(QStringLiteral("brief"));
    brief->setGeometry(144, 104, 425, 19);
    brief->setMaxLength(std::numeric_limits<int>::max());

    Label1 = add_label(*this, "Label1", QStringLiteral("Description"), 104, 152);
    description = new QPlainTextEdit(this);
    description->setObjectName(QStringLiteral("description"));
    description->setGeometry(104, 176, 465, 193);
    description->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    description->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    description->setTabChangesFocus(true);

    // The description comes before the brief, although it is shown below it.
    setTabOrder(btn_cancel, description);
    setTabOrder(description, brief);
}

void Tform_condition_editor::load_record()
{
    brief->setText(QString::fromStdString(edited->get_brief()));
    set_memo_text(*description, edited->get_description());
}

void Tform_condition_editor::store_record()
{
    edited->set_brief(brief->text().toStdString());
    edited->set_description(memo_text(*description));
}
