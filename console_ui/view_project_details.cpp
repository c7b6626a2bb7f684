#include "view_project_details.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

#include <limits>

Tform_project_details* form_project_details = nullptr;

namespace {

QLabel* add_label(QWidget& parent, const char* component, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, &parent);
    label->setObjectName(QString::fromLatin1(component));
    label->move(x, y);
    label->adjustSize();
    return label;
}

QPlainTextEdit* add_memo(QWidget& parent, const char* component, const QRect& place)
{
    auto* memo = new QPlainTextEdit(&parent);
    memo->setObjectName(QString::fromLatin1(component));
    memo->setGeometry(place);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setTabChangesFocus(true);
    return memo;
}

// The record keeps a memo's lines separated by CR LF, as the memo gives them; the
// widget works with LF.
std::string memo_text(const QPlainTextEdit& memo)
{
    return memo.toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
}

void set_memo_text(QPlainTextEdit& memo, const std::string& text)
{
    memo.setPlainText(QString::fromStdString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

} // namespace

Tform_project_details::Tform_project_details(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_project_details"));
    setWindowTitle(QStringLiteral("Project details"));
    TitleLabel->setText(QStringLiteral("Project information"));
    TitleDescriptionLabel->setText(
        QStringLiteral("Describe the project in terms of its problem history and the solution that will solve the problem"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/project_details.xpm")));

    Label1 = add_label(*this, "Label1", QStringLiteral("Name of project"), 92, 104);
    name = new QLineEdit(this);
    name->setObjectName(QStringLiteral("name"));
    name->setGeometry(188, 96, 409, 19);
    name->setMaxLength(std::numeric_limits<int>::max());

    Label2 = add_label(*this, "Label2", QStringLiteral("Problem trying to be solved"), 92, 136);
    problem = add_memo(*this, "problem", QRect(92, 160, 505, 89));

    Label3 = add_label(*this, "Label3", QStringLiteral("Solution approach"), 92, 264);
    solution = add_memo(*this, "solution", QRect(92, 288, 505, 89));

    setTabOrder(btn_cancel, name);
    setTabOrder(name, problem);
    setTabOrder(problem, solution);
}

void Tform_project_details::load_record()
{
    name->setText(QString::fromStdString(edited->get_name()));
    set_memo_text(*problem, edited->get_problem());
    set_memo_text(*solution, edited->get_solution());
}

void Tform_project_details::store_record()
{
    edited->set_name(name->text().toStdString());
    edited->set_problem(memo_text(*problem));
    edited->set_solution(memo_text(*solution));
}
