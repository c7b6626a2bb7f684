/*
 * Builds the test case window, which edits the title itself and leaves the three lists to separate
 * dialogs. The title travels from the record to the heading box in load_record and back in
 * store_record. Each list button instead runs a shared dialog on the same record, so list changes
 * do not pass through this window's controls. The constructor relies on the base having created
 * the header, Ok and Cancel, which it then retitles and moves.
 */
#include "view_test_case.h"

#include "editor_window.h"
#include "view_post_conditions.h"
#include "view_pre_conditions.h"
#include "view_test_steps.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include <limits>

Tform_test_case* form_test_case = nullptr;

Tform_test_case::Tform_test_case(QWidget* owner)
    : record_editor(owner)
{
    setObjectName(QStringLiteral("form_test_case"));
    setWindowTitle(QStringLiteral("Test cases"));
    TitleLabel->setText(QStringLiteral("Test case editor"));
    TitleDescriptionLabel->setText(
        QStringLiteral("Create a test case that can be linked back to a requirement, setup the pre and post "
                       "conditions as well as the steps to be followed"));
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/briefcase.xpm")));

    // Wider and lower than the base.
    resize_window(717, 390, {632, 352}, {544, 352});
    // The description is longer than one line of the header: it wraps onto a second.
    TitleDescriptionLabel->setWordWrap(true);
    // Must follow resize_window, which moves the picture this width is measured from. The label
    // ends 8 pixels left of the picture: with the label at x 20 and the picture at x 660, the
    // width is 660 - 8 - 20 = 632 and the right edge is 652.
    TitleDescriptionLabel->setGeometry(TitleDescriptionLabel->x(), TitleDescriptionLabel->y(),
                                       Image1->x() - 8 - TitleDescriptionLabel->x(), 30);

    Label1 = add_label(*this, "Label1", QStringLiteral("Heading"), 107, 162);

    heading = add_edit(*this, "heading", QRect(171, 154, 478, 19));

    btn_pre_conditions_ = add_editor_button(*this, QStringLiteral("btn_pre_conditions_"),
                                            QStringLiteral("Pre-conditions..."), QRect(523, 182, 129, 25));
    btn_post_conditions_ = add_editor_button(*this, QStringLiteral("btn_post_conditions_"),
                                             QStringLiteral("Post-conditions..."), QRect(523, 214, 129, 25));
    btn_steps_ = add_editor_button(*this, QStringLiteral("btn_steps_"), QStringLiteral("Steps..."),
                                   QRect(523, 246, 129, 25));

    setTabOrder(btn_cancel, heading);
    setTabOrder(heading, btn_pre_conditions_);
    setTabOrder(btn_pre_conditions_, btn_post_conditions_);
    setTabOrder(btn_post_conditions_, btn_steps_);

    connect(btn_pre_conditions_, &QPushButton::clicked, this, as_command(this, &Tform_test_case::btn_pre_conditions_Click));
    connect(btn_post_conditions_, &QPushButton::clicked, this, as_command(this, &Tform_test_case::btn_post_conditions_Click));
    connect(btn_steps_, &QPushButton::clicked, this, as_command(this, &Tform_test_case::btn_steps_Click));
}

// Only the title has a control here. The lists are not displayed, so nothing in this window needs
// refreshing after a list dialog closes.
void Tform_test_case::load_record()
{
    heading->setText(QString::fromStdString(edited->get_title()));
}

void Tform_test_case::store_record()
{
    // The condition lists were changed in place by the list dialogs.
    edited->set_title(heading->text().toStdString());
}

// The three dialog pointers start as nullptr and are dereferenced on a click, so the dialogs must
// have been created before this editor is used.
void Tform_test_case::btn_pre_conditions_Click() { exec_on(*form_pre_conditions, record); }
void Tform_test_case::btn_post_conditions_Click() { exec_on(*form_post_conditions, record); }
void Tform_test_case::btn_steps_Click() { exec_on(*form_test_steps, record); }
