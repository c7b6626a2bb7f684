#pragma once
// The base of every editor that edits a list held by a record, one line per entry:
// the white header, the list box with Add..., Edit... and Remove (each derived editor
// binds their clicks), Ok (the default button) and Cancel, shown on a record by the
// editor protocol (editor_protocol.h). Derive an editor through record_editor
// (record_editor.h), which supplies its record.

#include "editor_protocol.h"

#include <string>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class Tform_var_listing : public editor_protocol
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

protected:
    // The hooks fill the lines from the record (load_record) and, on Ok, write back
    // what the buttons did not change at once (store_record).

    // Gives Ok the focus and empties the list box before the lines of the record (if
    // any) are loaded.
    void FormShow() override;
    void btn_ok_Click() { ok_click(); }
    void btn_cancel_Click() { cancel_click(); }
};

// Created at start-up and never shown.
extern Tform_var_listing* form_var_listing;
