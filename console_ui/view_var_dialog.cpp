/*
 * Builds the frame that record editors share: header, Ok, Cancel and the handling of Enter. A
 * derived constructor runs after this one, so it can retitle the header, call resize_window and
 * continue the tab order from btn_cancel. Clicks on Ok and Cancel pass to ok_click and
 * cancel_click of the editor protocol.
 */
#include "view_var_dialog.h"

#include "editor_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QPixmap>

Tform_var_dialog* form_var_dialog = nullptr;

Tform_var_dialog::Tform_var_dialog(QWidget* owner)
    : editor_protocol(owner)
{
    setObjectName(QStringLiteral("form_var_dialog"));
    set_up_editor_window(*this, 688, 472);

    const editor_header header = add_editor_header(*this, QStringLiteral("TitleLabel"));
    Panel1 = header.panel;
    Image1 = header.image;
    TitleLabel = header.title;
    TitleDescriptionLabel = header.description;
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/var_dialog.xpm")));

    // Not default buttons: Enter in a one-line edit must not end the editor.
    btn_ok = add_editor_button(*this, QStringLiteral("btn_ok"), QStringLiteral("Ok"), QRect(600, 432, 75, 25));
    btn_cancel = add_editor_button(*this, QStringLiteral("btn_cancel"), QStringLiteral("Cancel"),
                                   QRect(512, 432, 75, 25));
    setTabOrder(btn_ok, btn_cancel);
    escape_button = btn_cancel;

    connect(btn_ok, &QPushButton::clicked, this, as_command(this, &Tform_var_dialog::btn_okClick));
    connect(btn_cancel, &QPushButton::clicked, this, as_command(this, &Tform_var_dialog::btn_cancelClick));
}

// The picture's right edge stays one pixel inside the window: at width 723 a picture 48 wide moves
// to x 723 - 1 - 48 = 674. Heights and the picture's y are kept.
void Tform_var_dialog::resize_window(int width, int height, QPoint ok_place, QPoint cancel_place)
{
    setFixedSize(width, height);
    Panel1->setGeometry(0, 0, width, Panel1->height());
    Image1->move(width - 1 - Image1->width(), Image1->y());
    btn_ok->move(ok_place);
    btn_cancel->move(cancel_place);
}

void Tform_var_dialog::keyPressEvent(QKeyEvent* event)
{
    // No button is the default, but Enter still presses the button that has the focus.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries KeypadModifier, so that bit is masked out; with Ctrl,
    // Shift or Alt held the key goes to the base class.
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // The cast gives null when nothing has the focus or the focus is not on a push button, and
        // the event then goes to the base class.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()); button && isAncestorOf(button)) {
            button->click();
            return;
        }
    }
    editor_protocol::keyPressEvent(event);
}
