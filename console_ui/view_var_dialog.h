#pragma once
// The base of every editor that edits one record through its own controls: the white
// header, Ok and Cancel, shown on a record by the editor protocol (editor_protocol.h).
// Derive an editor through record_editor (record_editor.h), which supplies its record.

#include "editor_protocol.h"

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;

class Tform_var_dialog : public editor_protocol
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

protected:
    void btn_okClick() { ok_click(); }
    void btn_cancelClick() { cancel_click(); }

    // Enter presses the button that has the focus.
    void keyPressEvent(QKeyEvent* event) override;
};

// Created at start-up and never shown.
extern Tform_var_dialog* form_var_dialog;
