#pragma once
// The main window: the open project, its three lists (meetings, requirements, test
// cases), the main menu and the pop-up menus from which every command starts.

#include "System_tracking.h"
#include "xml_document.h"

#include <QMainWindow>

#include <string>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

class Tform_main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tform_main(QWidget* owner = nullptr);
    ~Tform_main() override;

    // Appends a line with text after the last line of list; the selection stays.
    void add_tree_node(QTreeWidget* list, const std::string& text);
    // The selected line of list, or null.
    static QTreeWidgetItem* selected_line(QTreeWidget* list);
    // Clears the three lists and fills them from the project, in list order.
    void rebuild_lists();

    void save_project();
    // Loads the project file at path, all or nothing: on failure it throws and the
    // project, the lists, document, file_name, caption and status are as they were.
    void load_project(const std::string& path);
    // The status bar's text.
    std::string status_text() const;

    // Path of the current project file; empty until the first save, load or
    // command-line open.
    std::string file_name;
    // The one open project.
    system_tracking tracking;
    // The project as last saved or loaded.
    xml_document document;

    // Components the commands use.
    QTreeWidget* tree_meetings = nullptr;
    QTreeWidget* tree_requirements = nullptr;
    QTreeWidget* tree_tests = nullptr;
    QStatusBar* status = nullptr;
    QLabel* status_label = nullptr;  // the status bar's one text area

    QMenu* File1 = nullptr;
    QAction* mo_file_save = nullptr;
    QAction* mo_file_load = nullptr;
    QAction* N1 = nullptr;
    QAction* mo_file_exit = nullptr;
    QMenu* System1 = nullptr;
    QAction* mo_system_project_information = nullptr;
    QMenu* Requirements1 = nullptr;  // the "Meetings" submenu
    QAction* mo_system_new_meeting = nullptr;
    QAction* mo_system_edit_meeting = nullptr;
    QAction* mo_system_remove_meeting = nullptr;
    QMenu* Requirements2 = nullptr;
    QAction* mo_system_new_requirement = nullptr;
    QAction* mo_system_edit_requirement = nullptr;
    QAction* mo_system_remove_requirement = nullptr;
    QMenu* Testcases1 = nullptr;
    QAction* mo_system_new_test_case = nullptr;
    QAction* mo_system_edit_test_case = nullptr;
    QAction* mo_system_remove_test_case = nullptr;
    QAction* mo_system_traceability = nullptr;
    QAction* N2 = nullptr;
    QMenu* Documentation1 = nullptr;
    QAction* mo_system_generate_documentation = nullptr;

    QMenu* menu_minutes = nullptr;
    QAction* mo_new_meeting = nullptr;
    QAction* mo_edit_meeting = nullptr;
    QAction* mo_remove_meeting = nullptr;
    QMenu* menu_requirements = nullptr;
    QAction* mo_new_requirement_ = nullptr;
    QAction* mo_edit_requirement_ = nullptr;
    QAction* mo_remove_requirement_ = nullptr;
    QMenu* menu_tests = nullptr;
    QAction* mo_add_test_case_ = nullptr;
    QAction* mo_edit_test_case_ = nullptr;
    QAction* mo_remove_test_case_ = nullptr;
    QMenu* menu_linkage = nullptr;
    QAction* mo_linkage = nullptr;

    // Layout.
    QWidget* Panel7 = nullptr;   // left column
    QLabel* Panel6 = nullptr;    // "   Meetings"
    QSplitter* Splitter2 = nullptr;
    QWidget* Panel1 = nullptr;   // right part
    QWidget* Panel3 = nullptr;
    QLabel* Panel2 = nullptr;    // "   Requirements"
    QSplitter* Splitter1 = nullptr;
    QFrame* Panel5 = nullptr;
    QLabel* Panel4 = nullptr;    // "   Test cases"

public slots:
    void mo_file_saveClick();
    void mo_file_loadClick();
    void mo_file_exitClick();
    void mo_system_project_informationClick();
    void mo_new_meetingClick();
    void mo_edit_meetingClick();
    void mo_remove_meetingClick();
    void mo_new_requirement_Click();
    void mo_edit_requirement_Click();
    void mo_remove_requirement_Click();
    void mo_add_test_case_Click();
    void mo_edit_test_case_Click();
    void mo_remove_test_case_Click();
    void mo_system_generate_documentationClick();
    void mo_linkageClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The command-line open: runs when the window is first shown.
    void FormShow();
    // Paints the window at once, before a long command holds up the event loop.
    void paint_now();
    void build_menus();
    void build_layout();
    QTreeWidget* make_list(const char* name, const char* picture, QMenu* popup);
    void set_caption_and_status(const std::string& status_pattern);

    bool shown_ = false;
};

extern Tform_main* form_main;
