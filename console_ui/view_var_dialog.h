#pragma once
// The base of every editor that edits one record through its own controls: the white
// header, Ok and Cancel, and the protocol by which an editor is shown on a record.
// Derive an editor through record_editor (record_editor.h), which supplies its record.

#include <QDialog>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QShowEvent;

class Tform_var_dialog : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_var_dialog(QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* TitleLabel;
    QLabel* TitleDescriptionLabel;
    QPushButton* btn_ok;
    QPushButton* btn_cancel;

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

    void FormShow();
    void btn_okClick();
    void btn_cancelClick();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Supplied by record_editor.
    virtual bool has_record() const { return false; }
    virtual void take_snapshot() {}
    virtual void drop_snapshot() {}
};

// Created at start-up and never shown.
extern Tform_var_dialog* form_var_dialog;
