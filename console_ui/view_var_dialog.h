#pragma once
// The base of every editor that edits one record through its own controls: the white
// header, Ok and Cancel, shown on a record by the editor protocol (editor_protocol.h).
// Derive an editor through record_editor (record_editor.h), which supplies its record.

#include "editor_protocol.h"

#include <QPoint>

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
    // A window of its own size: the header spans the new width, the picture stays at
    // its right end, and Ok and Cancel move to the places given.
    void resize_window(int width, int height, QPoint ok_place, QPoint cancel_place);

    void btn_okClick() { ok_click(); }
    void btn_cancelClick() { cancel_click(); }

    // Enter presses the button that has the focus.
    void keyPressEvent(QKeyEvent* event) override;
};

// Created at start-up and never shown.
extern Tform_var_dialog* form_var_dialog;
