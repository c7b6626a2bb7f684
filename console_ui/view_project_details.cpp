/*
 * Builds the window that edits a project's name, problem and solution as plain text. The
 * constructor places the controls on the base dialog, load_record fills them from the record and
 * store_record writes them back, so typing alone leaves the record unchanged. A field added here
 * needs a line in both hooks, or its edits are lost or it shows stale text.
 */
#include "view_project_details.h"

#include "editor_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>

#include <limits>

Tform_project_details* form_project_details = nullptr;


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
    name = add_edit(*this, "name", QRect(188, 96, 409, 19));

    Label2 = add_label(*this, "Label2", QStringLiteral("Problem trying to be solved"), 92, 136);
    problem = add_memo(*this, "problem", QRect(92, 160, 505, 89));

    Label3 = add_label(*this, "Label3", QStringLiteral("Solution approach"), 92, 264);
    solution = add_memo(*this, "solution", QRect(92, 288, 505, 89));

    // The base already runs from Ok to Cancel; the chain goes on from there, so each call starts
    // at the control the previous one ended on.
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

// The texts are stored as typed, without a check: an empty box stores an empty string.
void Tform_project_details::store_record()
{
    edited->set_name(name->text().toStdString());
    edited->set_problem(memo_text(*problem));
    edited->set_solution(memo_text(*solution));
}
