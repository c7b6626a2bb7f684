#pragma once
// How an editor is shown on a record and how its showing ends, written once for both
// editor bases (Tform_var_dialog and Tform_var_listing). Showing it with a record
// takes a snapshot and fills the controls; Ok stores and ends with 1; Cancel and Esc
// restore and end with 2; the close box ends with 2 and runs no hook. Every ending
// drops the snapshot. The record and its snapshot come from record_editor
// (record_editor.h).

#include "kova_application.h"  // as_command, for the editors' buttons

#include <QDialog>

class QKeyEvent;
class QPushButton;
class QShowEvent;

class editor_protocol : public QDialog
{
    Q_OBJECT

public:
    using QDialog::QDialog;

    // Reached by the close box: ends with Cancel (2) and runs no hook.
    void reject() override;
    // Every ending drops the snapshot of the showing.
    void done(int result) override;
    // Centres the window on the desktop before it is shown.
    void setVisible(bool visible) override;

protected:
    // The editor's hooks: load_record fills the controls from the record when the
    // dialog is shown, store_record writes them back on Ok, restore_record puts the
    // record back as it was shown on Cancel and Esc. They run only when record is set.
    virtual void load_record() {}
    virtual void store_record() {}
    virtual void restore_record() {}

    // Runs when the program shows the dialog (not when the desktop re-shows it).
    virtual void FormShow();
    // What the Ok and the Cancel button do.
    void ok_click();
    void cancel_click();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // The button that Esc presses; set by the base that places it.
    QPushButton* escape_button = nullptr;

private:
    // Supplied by record_editor.
    virtual bool has_record() const { return false; }
    virtual void take_snapshot() {}
    virtual void drop_snapshot() {}
};
