#pragma once
// The base of every editor that edits a list held by a record, one line per entry:
// the white header, the list box with Add..., Edit... and Remove (each derived editor
// binds their clicks), Ok (the default button) and Cancel, and the protocol by which
// an editor is shown on a record. Derive an editor through record_editor
// (record_editor.h), which supplies its record.

#include <QDialog>

#include <string>

class QFrame;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;

class Tform_var_listing : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_var_listing(QWidget* owner = nullptr);

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* TitleHeadingLabel;
    QLabel* TitleDescriptionLabel;
    QLabel* Label1;
    QListWidget* listbox;
    QPushButton* btn_add_;
    QPushButton* btn_edit_;
    QPushButton* btn_remove_;
    QPushButton* btn_ok_;
    QPushButton* btn_cancel_;

    // Appends a line; the selection does not change.
    void add_line(const std::string& text);
    // Replaces the text of the selected line, which stays selected; nothing when no
    // line is selected.
    void replace_selected_line(const std::string& text);
    // The position of the selected line, or -1. Line i stands for entry i of the list.
    int selected_line() const;
    // The text line i was given, line breaks included (the line shows them as blanks).
    std::string line_entry(int line) const;

    // Reached by the close box: ends with Cancel (2) and runs no hook.
    void reject() override;
    // Every ending drops the snapshot of the showing.
    void done(int result) override;
    // Centres the window on the desktop before it is shown.
    void setVisible(bool visible) override;

protected:
    // The editor's hooks: load_record fills the lines from the record when the
    // dialog is shown, store_record writes back what the buttons did not change at
    // once on Ok, restore_record puts the record back as it was shown on Cancel and
    // Esc. They run only when record is set.
    virtual void load_record() {}
    virtual void store_record() {}
    virtual void restore_record() {}

    void FormShow();
    void btn_ok_Click();
    void btn_cancel_Click();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Supplied by record_editor.
    virtual bool has_record() const { return false; }
    virtual void take_snapshot() {}
    virtual void drop_snapshot() {}
};

// Created at start-up and never shown.
extern Tform_var_listing* form_var_listing;
