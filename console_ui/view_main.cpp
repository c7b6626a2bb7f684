#include "view_main.h"

#include "application_main.h"
#include "conversions.h"
#include "documentation_progress.h"
#include "durable_save.h"
#include "editor_window.h"
#include "kova_application.h"
#include "platform_error.h"
#include "prompts.h"
#include "view_meeting_minutes.h"
#include "view_linkages.h"
#include "view_project_details.h"
#include "view_requirement.h"
#include "view_test_case.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

Tform_main* form_main = nullptr;

namespace {

// A caption and the file pattern, parted by a bar; Save and Load both use it together with the
// extension below.
const char* const project_filter = "KOVA-XML Files (*.kva)|*.kva";
const char* const project_extension = ".kva";

QString q(const std::string& text) { return QString::fromStdString(text); }

QLabel* make_header(QWidget* parent, const char* name, const char* caption, int height)
{
    auto* header = new QLabel(parent);
    header->setObjectName(name);
    header->setTextFormat(Qt::PlainText);
    header->setText(caption);
    header->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setFixedHeight(height);
    // A label normally lets its parent show through; without this the background colour set below
    // would not be seen.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(255, 251, 240));  // cream
    palette.setColor(QPalette::WindowText, Qt::black);
    header->setPalette(palette);
    // Makes a right click emit customContextMenuRequested, which build_layout answers with the
    // linkage menu.
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    return header;
}

// A column of a header over its list, with no margins.
QVBoxLayout* column_layout(QWidget* owner)
{
    auto* layout = new QVBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

// The client size follows from the outer one: 755 - 2 * 4 = 747 wide and 537 - 30 - 2 * 4 = 499
// high.
Tform_main::Tform_main(QWidget* owner) : QMainWindow(owner)
{
    setObjectName("form_main");
    setWindowTitle("Project Console");
    // The menus have to come first: build_layout hands the popups to the lists, and make_list
    // copies the pointers as they are at that time.
    build_menus();
    build_layout();
    // 755 x 537 is the outer size with the platform's frame (4 px each side) and
    // caption bar (30 px); Qt sizes the client area.
    resize(747, 499);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect area = screen->availableGeometry();
        // Half the outer size is taken off the middle of the free desktop area, in whole pixels:
        // 755 / 2 is 377 and 537 / 2 is 268. Without a primary screen the window is not moved.
        move(area.center() - QPoint(755 / 2, 537 / 2));
    }
}

Tform_main::~Tform_main() = default;

// A command found both in the main menu and in a popup has two actions with one handler. Only the
// main menu's action gets the shortcut: the same keys on two actions would be ambiguous to Qt,
// which then triggers neither.
void Tform_main::build_menus()
{
    // The action is stored in the member passed by reference, so other methods can reach it, as
    // eventFilter does to trigger Edit. A null handler leaves the action unconnected.
    auto item = [this](QMenu* menu, QAction*& action, const char* name, const char* caption,
                       QKeySequence shortcut, void (Tform_main::*handler)()) {
        action = menu->addAction(caption);
        action->setObjectName(name);
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        if (handler)
            connect(action, &QAction::triggered, this, as_command(this, handler));
    };
    auto submenu = [](QMenu* parent, QMenu*& menu, const char* name, const char* caption) {
        menu = parent->addMenu(caption);
        menu->setObjectName(name);
    };
    auto separator = [](QMenu* menu, QAction*& action, const char* name) {
        action = menu->addSeparator();
        action->setObjectName(name);
    };
    const QKeySequence none;

    QMenuBar* menu_main = menuBar();
    menu_main->setObjectName("menu_main");
    File1 = menu_main->addMenu("&File");
    File1->setObjectName("File1");
    item(File1, mo_file_save, "mo_file_save", "&Save...", QKeySequence(Qt::Key_F2),
         &Tform_main::mo_file_saveClick);
    item(File1, mo_file_load, "mo_file_load", "&Load...", QKeySequence(Qt::Key_F3),
         &Tform_main::mo_file_loadClick);
    separator(File1, N1, "N1");
    item(File1, mo_file_exit, "mo_file_exit", "E&xit", QKeySequence(Qt::CTRL | Qt::Key_X),
         &Tform_main::mo_file_exitClick);

    System1 = menu_main->addMenu("&System");
    System1->setObjectName("System1");
    item(System1, mo_system_project_information, "mo_system_project_information",
         "Project information...", QKeySequence(Qt::CTRL | Qt::Key_I),
         &Tform_main::mo_system_project_informationClick);
    submenu(System1, Requirements1, "Requirements1", "Meetings");
    item(Requirements1, mo_system_new_meeting, "mo_system_new_meeting", "New meeting...",
         QKeySequence(Qt::CTRL | Qt::Key_M), &Tform_main::mo_new_meetingClick);
    item(Requirements1, mo_system_edit_meeting, "mo_system_edit_meeting", "Edit meeting...",
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_M), &Tform_main::mo_edit_meetingClick);
    item(Requirements1, mo_system_remove_meeting, "mo_system_remove_meeting", "Remove meeting",
         none, &Tform_main::mo_remove_meetingClick);
    submenu(System1, Requirements2, "Requirements2", "Requirements");
    item(Requirements2, mo_system_new_requirement, "mo_system_new_requirement",
         "New requirement...", QKeySequence(Qt::CTRL | Qt::Key_R),
         &Tform_main::mo_new_requirement_Click);
    item(Requirements2, mo_system_edit_requirement, "mo_system_edit_requirement",
         "Edit requirement...", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
         &Tform_main::mo_edit_requirement_Click);
    item(Requirements2, mo_system_remove_requirement, "mo_system_remove_requirement",
         "Remove requirement", none, &Tform_main::mo_remove_requirement_Click);
    submenu(System1, Testcases1, "Testcases1", "Test cases");
    item(Testcases1, mo_system_new_test_case, "mo_system_new_test_case", "New test case...",
         QKeySequence(Qt::CTRL | Qt::Key_T), &Tform_main::mo_add_test_case_Click);
    item(Testcases1, mo_system_edit_test_case, "mo_system_edit_test_case", "Edit test case...",
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_T), &Tform_main::mo_edit_test_case_Click);
    item(Testcases1, mo_system_remove_test_case, "mo_system_remove_test_case",
         "Remove test case", none, &Tform_main::mo_remove_test_case_Click);
    // Traceability has no command: choosing it changes nothing.
    item(System1, mo_system_traceability, "mo_system_traceability", "Traceability...",
         QKeySequence(Qt::Key_F12), nullptr);
    separator(System1, N2, "N2");
    submenu(System1, Documentation1, "Documentation1", "Documentation");
    item(Documentation1, mo_system_generate_documentation, "mo_system_generate_documentation",
         "Generate documentation...", QKeySequence(Qt::CTRL | Qt::Key_G),
         &Tform_main::mo_system_generate_documentationClick);

    // Each popup is a child of the window and is destroyed with it.
    auto popup = [this](QMenu*& menu, const char* name) {
        menu = new QMenu(this);
        menu->setObjectName(name);
    };
    popup(menu_minutes, "menu_minutes");
    item(menu_minutes, mo_new_meeting, "mo_new_meeting", "New meeting...", none,
         &Tform_main::mo_new_meetingClick);
    item(menu_minutes, mo_edit_meeting, "mo_edit_meeting", "Edit meeting...", none,
         &Tform_main::mo_edit_meetingClick);
    item(menu_minutes, mo_remove_meeting, "mo_remove_meeting", "Remove meeting", none,
         &Tform_main::mo_remove_meetingClick);
    popup(menu_requirements, "menu_requirements");
    item(menu_requirements, mo_new_requirement_, "mo_new_requirement_", "New requirement...",
         none, &Tform_main::mo_new_requirement_Click);
    item(menu_requirements, mo_edit_requirement_, "mo_edit_requirement_",
         "Edit requirement...", none, &Tform_main::mo_edit_requirement_Click);
    item(menu_requirements, mo_remove_requirement_, "mo_remove_requirement_",
         "Remove requirement", none, &Tform_main::mo_remove_requirement_Click);
    popup(menu_tests, "menu_tests");
    item(menu_tests, mo_add_test_case_, "mo_add_test_case_", "Add test case...", none,
         &Tform_main::mo_add_test_case_Click);
    item(menu_tests, mo_edit_test_case_, "mo_edit_test_case_", "Edit test case...", none,
         &Tform_main::mo_edit_test_case_Click);
    item(menu_tests, mo_remove_test_case_, "mo_remove_test_case_", "Remove test case", none,
         &Tform_main::mo_remove_test_case_Click);
    popup(menu_linkage, "menu_linkage");
    item(menu_linkage, mo_linkage, "mo_linkage", "Linkage...", none, &Tform_main::mo_linkageClick);
}

// A tree widget used as a flat list: one column, no header, no branch marks and at most one
// selected line, which is what selected_line relies on.
QTreeWidget* Tform_main::make_list(const char* name, const char* picture, QMenu* popup)
{
    // Made without a parent; the column layout it is later added to gives it one, and so an owner.
    auto* list = new QTreeWidget;
    list->setObjectName(name);
    list->setColumnCount(1);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setIndentation(67);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setAllColumnsShowFocus(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setFrameShape(QFrame::Box);
    list->setFrameShadow(QFrame::Plain);
    list->setLineWidth(1);
    list->setIconSize(QSize(64, 64));
    show_current_line_only_when_selected(*list);
    list->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list->header()->setStretchLastSection(true);
    // The selection stays visible while the list does not have the focus.
    QPalette palette = list->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    list->setPalette(palette);
    // The same picture on every line, selected or not.
    QPixmap pixmap(QString(":/pictures/") + picture);
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    icon.addPixmap(pixmap, QIcon::Selected);
    // Kept on the list itself, so add_tree_node can fetch the right picture without knowing which
    // of the lists it was given.
    list->setProperty("line_picture", icon);

    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position comes in the viewport's coordinates, so it must be mapped from the viewport and
    // not from the list.
    connect(list, &QWidget::customContextMenuRequested, this, [list, popup](const QPoint& pos) {
        popup->exec(list->viewport()->mapToGlobal(pos));
    });
    // Right clicks and clicks on the empty part must not change the selection, and a
    // double-click anywhere in the list runs Edit on the selected line: all handled on
    // the viewport.
    list->viewport()->installEventFilter(this);
    return list;
}

// Two splitters are nested: Splitter2 puts the meetings beside Panel1, and Splitter1 inside Panel1
// puts the requirements above the test cases.
void Tform_main::build_layout()
{
    auto* central = new QWidget(this);
    central->setObjectName("central");
    auto* central_layout = new QHBoxLayout(central);
    central_layout->setContentsMargins(0, 0, 0, 0);
    central_layout->setSpacing(0);

    Splitter2 = new QSplitter(Qt::Horizontal, central);
    Splitter2->setObjectName("Splitter2");
    Splitter2->setHandleWidth(2);
    Splitter2->setChildrenCollapsible(false);
    central_layout->addWidget(Splitter2);

    Panel7 = new QWidget;
    Panel7->setObjectName("Panel7");
    QVBoxLayout* left = column_layout(Panel7);
    Panel6 = make_header(Panel7, "Panel6", "   Meetings", 32);
    tree_meetings = make_list("tree_meetings", "meeting.xpm", menu_minutes);
    left->addWidget(Panel6);
    left->addWidget(tree_meetings);

    Panel1 = new QWidget;
    Panel1->setObjectName("Panel1");
    QVBoxLayout* right = column_layout(Panel1);
    Splitter1 = new QSplitter(Qt::Vertical, Panel1);
    Splitter1->setObjectName("Splitter1");
    Splitter1->setHandleWidth(1);
    Splitter1->setChildrenCollapsible(false);
    right->addWidget(Splitter1);

    Panel3 = new QWidget;
    Panel3->setObjectName("Panel3");
    QVBoxLayout* upper = column_layout(Panel3);
    Panel2 = make_header(Panel3, "Panel2", "   Requirements", 32);
    tree_requirements = make_list("tree_requirements", "requirement.xpm", menu_requirements);
    upper->addWidget(Panel2);
    upper->addWidget(tree_requirements);

    Panel5 = new QFrame;
    Panel5->setObjectName("Panel5");
    Panel5->setFrameShape(QFrame::Panel);
    Panel5->setFrameShadow(QFrame::Raised);
    Panel5->setLineWidth(1);
    QVBoxLayout* lower = column_layout(Panel5);
    lower->setContentsMargins(1, 1, 1, 1);
    Panel4 = make_header(Panel5, "Panel4", "   Test cases", 33);
    tree_tests = make_list("tree_tests", "test_case.xpm", menu_tests);
    lower->addWidget(Panel4);
    lower->addWidget(tree_tests);

    Splitter1->addWidget(Panel3);
    Splitter1->addWidget(Panel5);
    // With factors 1 and 0 the requirements take up the height won or lost when the window is
    // resized, and the test cases keep theirs.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({290, 186});

    Splitter2->addWidget(Panel7);
    Splitter2->addWidget(Panel1);
    Splitter2->setStretchFactor(0, 0);
    Splitter2->setStretchFactor(1, 1);
    // 230 and 515 with the handle of 2 make 747, the client width set in the constructor. On a
    // resize the meetings keep their width and the right side gives or takes.
    Splitter2->setSizes({230, 515});

    // The headers share one menu; each connection captures its own header, so the menu opens at
    // the click on that header.
    for (QLabel* header : {Panel2, Panel4, Panel6})
        connect(header, &QWidget::customContextMenuRequested, this, [this, header](const QPoint& pos) {
            menu_linkage->exec(header->mapToGlobal(pos));
        });

    setCentralWidget(central);

    status = statusBar();
    status->setObjectName("status");
    status->setSizeGripEnabled(true);
    // The status text lives in this label: set_caption_and_status writes it and status_text reads
    // it back.
    status_label = new QLabel(status);
    status_label->setObjectName("status_label");
    status_label->setTextFormat(Qt::PlainText);
    status->addWidget(status_label, 1);
    // At least 19 pixels, more where the contents need it: a hint of 15 gives 19, a hint of 24
    // gives 24.
    status->setFixedHeight(qMax(19, status->sizeHint().height()));
}

// Returning true stops an event before the list sees it; returning the base's result lets it
// through, as for a left press on a line.
bool Tform_main::eventFilter(QObject* watched, QEvent* event)
{
    for (QTreeWidget* list : {tree_meetings, tree_requirements, tree_tests}) {
        // The filter is installed while the lists are still being made, so an event can come
        // before a later list exists; a null list is passed over.
        if (!list || watched != list->viewport())
            continue;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Press, release and double-click are all stopped, so the popup's commands act on the
            // line that was selected before the right click.
            if (mouse->button() == Qt::RightButton)
                return true;  // the context menu comes on its own event
            // A click on the empty part of a list keeps the selected line.
            if (event->type() != QEvent::MouseButtonDblClick &&
                mouse->button() == Qt::LeftButton && !list->itemAt(mouse->position().toPoint())) {
                list->setFocus(Qt::MouseFocusReason);
                return true;
            }
            // There is no itemAt test here: a double-click on the empty part edits the line
            // selected already, and with none selected the handler returns at once.
            if (event->type() == QEvent::MouseButtonDblClick &&
                mouse->button() == Qt::LeftButton) {
                // The first click of the double-click has selected the line under it.
                // The Edit item of the main menu runs the list's Edit command.
                if (list == tree_meetings)
                    mo_system_edit_meeting->trigger();
                else if (list == tree_requirements)
                    mo_system_edit_requirement->trigger();
                else
                    mo_system_edit_test_case->trigger();
                // The dialog has been opened and closed by now; the list must not handle the
                // double-click as well.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void Tform_main::add_tree_node(QTreeWidget* list, const std::string& text)
{
    auto* line = new QTreeWidgetItem(QStringList{q(text)});
    line->setIcon(0, list->property("line_picture").value<QIcon>());
    // The list takes ownership of the line; rebuild_lists frees it through clear, Remove by
    // deleting it.
    list->addTopLevelItem(line);
}

// Null when nothing is selected, which every command has to test before it uses the line.
QTreeWidgetItem* Tform_main::selected_line(QTreeWidget* list)
{
    const QList<QTreeWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

// Clearing destroys the lines, so a line pointer taken earlier must not be used after this. The
// labels need to read like the date, heading or title that the commands put on a line, because the
// same lookups are made with either.
void Tform_main::rebuild_lists()
{
    tree_meetings->clear();
    tree_requirements->clear();
    tree_tests->clear();
    for (implemented_requirement& record : tracking.requirement_list)
        add_tree_node(tree_requirements, record.get_label());
    for (test_case& record : tracking.test_case_list)
        add_tree_node(tree_tests, record.get_label());
    for (meeting_minutes& record : tracking.meeting_list)
        add_tree_node(tree_meetings, record.get_label());
}

std::string Tform_main::status_text() const { return status_label->text().toStdString(); }

// The pattern's %s is replaced by file_name, which must be set first. With file_name "a.kva" and
// the pattern of a save, the status reads " Project was saved to a.kva" and the caption "KOVA
// Project Console - a.kva".
void Tform_main::set_caption_and_status(const std::string& status_pattern)
{
    status_label->setText(q(format_text(status_pattern, file_name)));
    setWindowTitle(q(format_text("KOVA Project Console - %s", file_name)));
}

void Tform_main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // A window can be shown more than once, for instance after being hidden; the flag keeps the
    // project on the command line from being loaded again over later work.
    if (!shown_) {
        shown_ = true;
        // Run from the event loop, once the window is on the screen, so that a message
        // about the file comes up over the window rather than before it.
        QTimer::singleShot(0, this, as_command(this, &Tform_main::FormShow));
    }
}

void Tform_main::FormShow()
{
    // The first command line argument, if there is one, names the project to load; otherwise the
    // window stays as it was built.
    if (ParamCount() < 1)
        return;
    busy_cursor busy;
    // The load blocks the event loop, so the window is painted first and does not stay blank
    // meanwhile.
    paint_now();
    load_project(ParamStr(1));
}

void Tform_main::paint_now()
{
    // Until the platform has put the window on the screen there is nothing to paint
    // on; a window that never comes is not waited for longer than a second.
    QTimer limit;
    limit.setSingleShot(true);
    // The timer also wakes the loop below: WaitForMoreEvents sleeps until something happens, and
    // without the timeout it could sleep past the limit.
    limit.start(1000);
    // User input is held back, not lost, so no command can start between the showing of the window
    // and the load. A window without a handle skips the loop.
    while (windowHandle() && !windowHandle()->isExposed() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    // repaint draws at once, where update would only ask for a paint that the coming work delays.
    repaint();
}

void Tform_main::mo_file_saveClick()
{
    // Empty until a project has been loaded or a name chosen; after that Save writes to the same
    // file without asking. Giving up the prompt leaves it empty, so the next Save asks again.
    if (file_name.empty()) {
        std::string chosen = file_name;
        if (!PromptForFileName(chosen, project_filter, project_extension, "Save project", "", true))
            return;
        // Kept also when the save below fails: the next Save tries the same file.
        file_name = chosen;
    }
    save_project();
}

void Tform_main::save_project()
{
    busy_cursor busy;
    tracking.project_document = &document;
    tracking.attach_document();
    tracking.write_xml();
    try {
        document.save_to_file(file_name);
    } catch (const save_not_durable&) {
        // The file holds the project: the window says so, and the message why the
        // save may not outlast a crash is shown, as a warning.
        set_caption_and_status(" Project was saved to %s");
        throw;
    }
    set_caption_and_status(" Project was saved to %s");
}

void Tform_main::mo_file_loadClick()
{
    // The prompt starts from the current name, but works on a copy: file_name changes only once
    // load_project has succeeded.
    std::string chosen = file_name;
    if (!PromptForFileName(chosen, project_filter, project_extension, "Load project", "", false))
        return;
    load_project(chosen);
}

void Tform_main::load_project(const std::string& path)
{
    // All or nothing: the file is parsed into a document of its own and read into
    // fresh record lists; only when both have worked does anything of the window
    // change. Until then the previous tree and records are kept aside, unmoved, so
    // that links and the project details' cached node stay valid when they come back.
    busy_cursor busy;
    xml_document loaded;
    loaded.load_from_file(path);
    // From here loaded holds the previous document, ready to be swapped back.
    document.swap(loaded);
    // Declared after loaded, so on return these old records are destroyed before the old document.
    std::list<implemented_requirement> previous_requirements;
    std::list<test_case> previous_tests;
    std::list<meeting_minutes> previous_meetings;
    // Swapping a std::list moves no element, so pointers to the records stay good, and it leaves
    // the project's lists empty for the read.
    previous_requirements.swap(tracking.requirement_list);
    previous_tests.swap(tracking.test_case_list);
    previous_meetings.swap(tracking.meeting_list);
    try {
        // This points at the member, not at loaded. Since swap exchanges contents and not
        // addresses, the pointer is still right after the document is put back.
        tracking.project_document = &document;
        tracking.attach_document();
        tracking.read_xml();
    } catch (...) {
        // Swapping back moves whatever was read so far into the local lists, which destroy it on
        // the way out.
        tracking.requirement_list.swap(previous_requirements);
        tracking.test_case_list.swap(previous_tests);
        tracking.meeting_list.swap(previous_meetings);
        // Emptied so that nothing entered during the failed read stays behind.
        tracking.registry.clear();
        document.swap(loaded);
        // Passing the exception on also skips the lines below, so the name, lists and caption
        // still belong to the previous project.
        throw;
    }
    file_name = path;
    rebuild_lists();
    set_caption_and_status(" Project was loaded from %s");
}

void Tform_main::mo_file_exitClick() { close(); }

// Both names are asked for before any work starts, so giving up either prompt leaves nothing half
// done.
void Tform_main::mo_system_generate_documentationClick()
{
    std::string style_sheet;
    if (!PromptForFileName(style_sheet, "Style sheets (*.xsl)|*.xsl", ".xsl",
                           "Select translation document", "", false))
        return;
    std::string output;
    if (!PromptForFileName(output, "Any file (*.*)|*.*", "", "Specify/select output document", "",
                           false))
        return;
    generate_documentation(document, style_sheet, output);
}

void Tform_main::mo_system_project_informationClick()
{
    // The dialog edits the project's own information; the result is ignored because no list line
    // shows any of it.
    exec_on(*form_project_details, &tracking.information);
}

void Tform_main::mo_new_meetingClick()
{
    // The sub-dialogs write into this meeting too; it is kept only on Ok.
    meeting_minutes meeting;
    if (exec_on(*form_meeting_minutes, &meeting) != modal_result_ok)
        return;
    tracking.add_meeting(meeting);
    // The line gets the date as DateToStr writes it, the same text that Edit later passes to
    // find_meeting.
    add_tree_node(tree_meetings, DateToStr(meeting.get_date()));
}

void Tform_main::mo_edit_meetingClick()
{
    QTreeWidgetItem* line = selected_line(tree_meetings);
    if (!line)
        return;
    meeting_minutes* meeting = tracking.find_meeting(line->text(0).toStdString());
    if (!meeting)
        return;
    // The line's text is also its lookup key: if a changed date were not put on the line, the next
    // Edit would search for the old one.
    if (exec_on(*form_meeting_minutes, meeting) == modal_result_ok)
        line->setText(0, q(DateToStr(meeting->get_date())));
}

void Tform_main::mo_remove_meetingClick()
{
    QTreeWidgetItem* line = selected_line(tree_meetings);
    if (!line)
        return;
    // The first meeting of that day goes, and the line goes whether or not one did.
    tracking.remove_meeting(line->text(0).toStdString());
    // Deleting a tree line also takes it out of its list.
    delete line;
}

void Tform_main::mo_new_requirement_Click()
{
    // A fresh requirement of this command's own: only Ok puts a copy of it into the
    // project, with whatever source files were linked to it meanwhile.
    implemented_requirement fresh;
    // The number offered is one more than the count: an empty project gives 1, three requirements
    // give 4.
    fresh.set_number(static_cast<int>(tracking.requirement_list.size()) + 1);
    if (exec_on(*form_requirement, &fresh) != modal_result_ok)
        return;
    tracking.add_requirement(fresh);
    add_tree_node(tree_requirements, fresh.get_heading());
}

void Tform_main::mo_edit_requirement_Click()
{
    QTreeWidgetItem* line = selected_line(tree_requirements);
    if (!line)
        return;
    // The pointer leads to the project's own requirement, so the dialog changes it directly and
    // nothing is added back. Null means that no requirement matches the line, and no dialog opens.
    implemented_requirement* found = tracking.find_requirement(line->text(0).toStdString());
    if (!found)
        return;
    // A new heading has to reach the line at once, because the next Edit or Remove searches by it.
    if (exec_on(*form_requirement, found) == modal_result_ok)
        line->setText(0, q(found->get_heading()));
}

void Tform_main::mo_remove_requirement_Click()
{
    QTreeWidgetItem* line = selected_line(tree_requirements);
    if (!line)
        return;
    // The line goes also when no requirement has its text.
    tracking.remove_requirement(line->text(0).toStdString());
    delete line;
}

void Tform_main::mo_add_test_case_Click()
{
    // A test case of this command's own: only Ok puts a copy of it into the project,
    // with whatever its condition lists were given meanwhile.
    test_case created;
    if (exec_on(*form_test_case, &created) != modal_result_ok)
        return;
    tracking.add_test_case(created);
    // The line is added after the test case, with the title as it stood at Ok, so a line always
    // follows a finished add.
    add_tree_node(tree_tests, created.get_title());
}

void Tform_main::mo_edit_test_case_Click()
{
    QTreeWidgetItem* line = selected_line(tree_tests);
    if (!line)
        return;
    test_case* found = tracking.find_test_case(line->text(0).toStdString());
    if (!found)
        return;
    // On any other result the line keeps its text.
    if (exec_on(*form_test_case, found) == modal_result_ok)
        line->setText(0, q(found->get_title()));
}

void Tform_main::mo_remove_test_case_Click()
{
    QTreeWidgetItem* line = selected_line(tree_tests);
    if (!line)
        return;
    // The line goes also when no test case has its text.
    tracking.remove_test_case(line->text(0).toStdString());
    delete line;
}

void Tform_main::mo_linkageClick()
{
    // The lists here are not refreshed afterwards: a heading, title or date changed
    // through the dialog's View keeps its old line until the next load.
    form_linkages->record = &tracking;
    // The dialog's lines point at the project's records but are filled afresh at each showing, so
    // records removed or reloaded in between leave no stale line in it.
    form_linkages->exec();
}
