#pragma once
// The linkages dialog: the one-way trace links between the project's meetings,
// requirements and test cases. Every record is listed as a possible source and as a
// possible destination; Link and Unlink change the selected source's links at once,
// and View opens the full editor of the selected source.
//
// Each listed record has an editor window of its own kind, created by the fill and
// bound to the record's line in both lists; the dialog finds a line's record only
// through that window. The windows belong to the dialog: they are released when the
// lists are next filled and when the dialog is destroyed.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QFrame;
class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QShowEvent;
class linkable;
class system_tracking;

class Tform_linkages : public QDialog
{
    Q_OBJECT

public:
    explicit Tform_linkages(QWidget* owner = nullptr);
    ~Tform_linkages() override;

    // The project whose records are linked; set by the caller before each showing.
    system_tracking* record = nullptr;
    // The project of the current showing.
    system_tracking* edited = nullptr;

    QFrame* Panel1;
    QLabel* Image1;
    QLabel* TitleHeadingLabel;
    QLabel* TitleDescriptionLabel;
    QLabel* Label1;
    QListWidget* listbox_source;
    QLabel* Label2;
    QListWidget* listbox_destination;
    QLabel* Label3;
    QListWidget* listbox_links;
    QPushButton* btn_unlink;
    QPushButton* btn_view;
    QPushButton* btn_link;
    QPushButton* btn_ok;

    // The editor window bound to line row of listbox_source (and of
    // listbox_destination), or null.
    QDialog* line_editor(int row) const;
    // The record that the window bound to line row stands for, or null.
    linkable* line_record(int row) const;

    // The close box ends the dialog with Cancel (2); the caller ignores the result.
    void reject() override;
    void done(int result) override;
    // Centres the window on the desktop before it is shown.
    void setVisible(bool visible) override;

protected:
    // Fills the lists from the project, with a new editor window per record.
    virtual void load_record();
    // Links take effect at once: nothing to store.
    virtual void store_record() {}

    void FormShow();
    void refresh_links();
    void listbox_sourceClick();
    void btn_viewClick();
    void btn_linkClick();
    void btn_unlinkClick();
    void btn_okClick();
    void FormClose();

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void release_editors();
    void add_record_line(QDialog* window, const std::string& text);

    std::vector<std::unique_ptr<QDialog>> editors_;
};

extern Tform_linkages* form_linkages;
