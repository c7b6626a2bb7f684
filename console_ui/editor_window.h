#pragma once
// What the windows of the two editor bases have in common: the fixed white dialog
// with only a close box, the white header along the top, and the placed buttons.
// Positions are in pixels as the windows were designed, with an 8 point font at
// 96 dots per inch; the editors use that font size so that their texts fit.

#include <QRect>
#include <QString>

class QDialog;
class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The results with which an editor's modal showing ends.
inline constexpr int modal_result_ok = 1;
inline constexpr int modal_result_cancel = 2; // Cancel, Esc and the close box

struct editor_header {
    QFrame* panel;
    QLabel* image;
    QLabel* title;
    QLabel* description;
};

// Fixed client area of width x height, white, title bar with only the close box.
void set_up_editor_window(QDialog& dialog, int width, int height);

// Panel1 with Image1 docked right, the bold heading (named title_name) and the
// one-line description.
editor_header add_editor_header(QDialog& dialog, const QString& title_name);

// A push button named name with the text, at place; neither default nor auto-default.
QPushButton* add_editor_button(QWidget& parent, const QString& name, const QString& text, const QRect& place);

// Moves the window to the middle of the desktop it is shown on.
void centre_on_desktop(QWidget& window);
