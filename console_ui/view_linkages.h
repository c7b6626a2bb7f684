#pragma once
// The linkages dialog: the one-way trace links between the project's meetings,
// requirements and test cases. Every record is listed as a possible source and as a
// possible destination; Link and Unlink change the selected source's links at once,
// and View opens the full editor of the selected source.
//
// Line i of the source list and line i of the destination list stand for the same
// record, held with the line when the lists are filled; the dialog finds a line's
// record only that way, never by the line's text. The fill creates no windows: View
// makes the editor of a record the first time it shows that record, and the editors
// belong to the dialog until the lists are next filled or the dialog is destroyed.

#include <QDialog>

#include <map>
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

    // The record that line row of listbox_source (and of listbox_destination) stands
    // for, or null.
    linkable* line_record(int row) const;
    // The editor that View made for the record of line row in this showing, or null
    // while View has not shown that record.
    QDialog* line_editor(int row) const;

    // The close box ends the dialog with Cancel (2); the caller ignores the result.
    void reject() override;
    void done(int result) override;
    // Centres the window on the desktop before it is shown.
    void setVisible(bool visible) override;

protected:
    // Fills the lists from the project, each line bound to its record.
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
    // A listed record and how to make an editor of its kind on it.
    struct listed_record {
        linkable* record;
        QDialog* (*make_editor)(linkable& record);
    };

    void release_lines();

    // One entry per line of listbox_source and listbox_destination, in line order.
    std::vector<listed_record> lines_;
    // The editors View has made in this showing, one per record it showed.
    std::map<const linkable*, std::unique_ptr<QDialog>> editors_;
};

extern Tform_linkages* form_linkages;
