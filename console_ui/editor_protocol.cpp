/*
 * Carries a dialog from its showing to its ending. showEvent leads to FormShow, which fills the
 * controls; the buttons and the close box all end in done. Hooks that need the snapshot must
 * therefore run before done.
 */
#include "editor_protocol.h"

#include "editor_window.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

void editor_protocol::FormShow()
{
    if (has_record()) {
        // Comes before load_record, so the snapshot holds the record as it was before the editor's
        // hooks ran.
        take_snapshot();
        load_record();
    }
}

void editor_protocol::ok_click()
{
    if (has_record())
        store_record();
    done(modal_result_ok);
}

void editor_protocol::cancel_click()
{
    if (has_record())
        restore_record();
    done(modal_result_cancel);
}

void editor_protocol::reject()
{
    done(modal_result_cancel);
}

void editor_protocol::done(int result)
{
    drop_snapshot();
    QDialog::done(result);
}

void editor_protocol::setVisible(bool visible)
{
    // A window already visible stays where the user moved it.
    if (visible && !isVisible())
        centre_on_desktop(*this);
    QDialog::setVisible(visible);
}

void editor_protocol::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        run_command([this] { FormShow(); });
}

void editor_protocol::keyPressEvent(QKeyEvent* event)
{
    // Esc is the Cancel button, not the close box (which QDialog makes it).
    if (escape_button && event->matches(QKeySequence::Cancel)) {
        escape_button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
