#pragma once
// What the windows of the two editor bases have in common: the fixed white dialog
// with only a close box, the white header along the top, and the placed buttons.
// Positions are in pixels as the windows were designed, with an 8 point font at
// 96 dots per inch; the editors use that font size so that their texts fit.

#include <QRect>
#include <QString>

#include <string>

class QAbstractItemView;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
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

// The controls the editors place on their windows, named after their components.
QLabel* add_label(QWidget& parent, const char* component, const QString& text, int x, int y);
// A one-line edit without a length limit, flat with a single-line border as a memo.
QLineEdit* add_edit(QWidget& parent, const char* component, const QRect& place);
// A memo with a flat single-line border, a vertical scroll bar and word wrap; Tab
// moves on to the next control.
QPlainTextEdit* add_memo(QWidget& parent, const char* component, const QRect& place);

// A flat list box with 13-pixel lines, one line selected at a time, its lines in the
// order they were added.
QListWidget* add_list_box(QWidget& parent, const char* component, const QRect& place);
// No line of list is current unless it is selected (a current line is drawn as if
// it were selected), and End and Home then go to the last and first line at once.
// Every list box has this; the main window's lists too.
void show_current_line_only_when_selected(QAbstractItemView& list);
// The position of the selected line, or -1.
int selected_row(const QListWidget& list);
// A list line is one line of text: a text with line breaks (a meeting item's
// description, a heading read from a file) shows them as blanks.
QString list_line_text(const std::string& text);

// A record keeps a memo's lines separated by CR LF, as the memo gives them; the
// widget works with LF. Every other character comes back as the memo holds it (a
// no-break space, a line separator), and an unchanged memo gives back the text it
// was given, only a line break given as LF alone written as CR LF.
std::string memo_text(const QPlainTextEdit& memo);
void set_memo_text(QPlainTextEdit& memo, const std::string& text);
