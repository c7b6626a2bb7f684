// The main window driven as a user drives it: start-up, the menus and short-cuts,
// Save, Load, the command-line open, Exit, the lists and their pop-up menus, and the
// exception display.

#include "durable_save.h"
#include "kova_application.h"
#include "platform_error.h"
#include "prompts.h"
#include "ui_steps.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCursor>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Drives the one live main window, reached through the global form_main, with synthetic keys and
// mouse events, then compares the widgets, the project data and the recorded prompts and messages
// with what is expected. A test of the fixture first sets the command line if it needs one, calls
// start(), and queues file answers before the command that will ask for them. Snapshots of the
// window, taken before and after a command, show whether anything changed. The fixture destroys
// the window after each test; the real message box test works without the fixture and so creates
// and destroys the window itself.
std::string window_caption() { return form_main->windowTitle().toStdString(); }

// What the user sees of the project and what Save would write.
struct window_state {
    std::vector<std::string> meetings, requirements, tests;
    std::string caption, status, file_name;
    // The three record types share one vector as untyped addresses. They are compared but not
    // followed, so a snapshot may outlive the records it was taken from. A list rebuilt with the
    // same text still differs here as long as its records lie at other addresses.
    std::vector<const void*> records;  // identity of every record, in list order
    std::string details;
    std::string document_file;
    bool document_active = false;

    static window_state take()
    {
        window_state s;
        s.meetings = lines_of(form_main->tree_meetings);
        s.requirements = lines_of(form_main->tree_requirements);
        s.tests = lines_of(form_main->tree_tests);
        s.caption = window_caption();
        s.status = form_main->status_text();
        s.file_name = form_main->file_name;
        // The loop variable must be a reference: with a copy, the address stored would be that of
        // the loop's own variable and not of the record in the list.
        for (auto& r : form_main->tracking.requirement_list)
            s.records.push_back(&r);
        for (auto& r : form_main->tracking.test_case_list)
            s.records.push_back(&r);
        for (auto& r : form_main->tracking.meeting_list)
            s.records.push_back(&r);
        s.details = form_main->tracking.information.get_name();
        s.document_file = form_main->document.file_name();
        // A document counts as active when raw() gives a pointer. This is kept apart from the file
        // name, so a command that dropped the document but left its name in place would still be
        // noticed.
        s.document_active = form_main->document.raw() != nullptr;
        return s;
    }
    // The defaulted comparison covers every member, so a member added to the snapshot joins all
    // the "nothing changed" checks without further work.
    bool operator==(const window_state&) const = default;
};

// GoogleTest builds a new fixture object for each test, so the temporary folder starts empty and
// the recorded prompts and messages belong to the running test alone.
class main_window : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder to write in.
        ASSERT_TRUE(dir.isValid());
        // The command line lives outside the fixture and would otherwise carry over: a file named
        // by an earlier test would be opened by the next window. A test that wants a parameter
        // sets its own after this and before start().
        set_command_line({});
    }
    void TearDown() override
    {
        // Dialogs go first, since a test that stopped halfway may have left one up over the window
        // that is about to be destroyed. TearDown runs after a failed assertion as well.
        modal_steps::close_all();
        // This must also work with no window left: failed_load_changes_nothing has already
        // destroyed its last one when it gets here.
        destroy_windows();
    }

    // Creates the windows and shows the main window, as the program's start does.
    void start()
    {
        create_windows();
        form_main->show();
        // Qt matches short-cuts for the active window, so key() has no effect on the menus until
        // the activation has succeeded. A failure here marks the test as failed and leaves
        // start().
        ASSERT_NO_FATAL_FAILURE(activate_main_window());
    }

    std::string temp(const std::string& name) const
    {
        // Builds the path and creates nothing, neither the file nor a folder named in it. The
        // tests of failing saves depend on this: "no_such_folder/new.kva" cannot be created
        // because its folder does not exist.
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    // A copy of a fixture in the temporary folder (so that saving over it is harmless).
    std::string copy_fixture(const std::string& name)
    {
        std::string path = temp(name);
        // copy_file throws when the target is already there, so a test that copies the same
        // fixture twice has to remove the first copy before the second.
        std::filesystem::copy_file(fixture(name), path);
        return path;
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // The key is delivered directly and not queued, so the whole command, including any dialog
        // it runs, has ended when this returns. Callers can check the results on the next line.
        QTest::keyClick(form_main, static_cast<Qt::Key>(key), modifiers);
    }

    void load(const std::string& path)
    {
        // The answer is queued before the key, because the command asks for the file name while
        // the key press is still being handled. Whether the load worked is not reported here: the
        // caller looks at the messages and the window.
        answers.answer_file(path);
        key(Qt::Key_F3);
    }

    // The folder and everything in it are deleted when the fixture object is destroyed, after
    // TearDown has closed the window that may be using its files.
    QTemporaryDir dir;
    scripted_prompts answers;
};

TEST_F(main_window, starts_empty_with_its_caption_and_layout)
{
    start();
    EXPECT_TRUE(lines_of(form_main->tree_meetings).empty());
    EXPECT_TRUE(lines_of(form_main->tree_requirements).empty());
    EXPECT_TRUE(lines_of(form_main->tree_tests).empty());
    // The plain caption belongs to a window without a file. Once a project has been loaded or
    // saved, the caption becomes "KOVA Project Console - " followed by the path, which is how
    // later tests tell the two states apart.
    EXPECT_EQ(window_caption(), "Project Console");
    EXPECT_EQ(form_main->status_text(), "");
    EXPECT_EQ(form_main->file_name, "");
    // The three leading spaces are part of the label's text, so they are part of the comparison
    // too.
    EXPECT_EQ(form_main->Panel6->text().toStdString(), "   Meetings");
    EXPECT_EQ(form_main->Panel2->text().toStdString(), "   Requirements");
    EXPECT_EQ(form_main->Panel4->text().toStdString(), "   Test cases");
    EXPECT_EQ(form_main->Panel7->width(), 230);
    EXPECT_EQ(form_main->Panel5->height(), 186);
    EXPECT_EQ(form_main->Panel6->height(), 32);
    EXPECT_EQ(form_main->Panel2->height(), 32);
    EXPECT_EQ(form_main->Panel4->height(), 33);
    EXPECT_TRUE(answers.file_prompts.empty());
    EXPECT_TRUE(answers.messages.empty());
}

// The menus as the user reads them: caption (with its access letter), short-cut,
// separators as "-", submenus indented.
std::string describe(const QMenu* menu, int depth)
{
    std::string text;
    for (QAction* action : menu->actions()) {
        // Two spaces for each level. The System menu is described at depth 1, so "Meetings" gets
        // two spaces, and "New meeting..." in its submenu is at depth 2 and gets four.
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ');
        if (action->isSeparator()) {
            text += "-\n";
            continue;
        }
        text += action->text().toStdString();
        if (!action->shortcut().isEmpty())
            text += " [" + action->shortcut().toString().toStdString() + "]";
        text += "\n";
        // A submenu is written straight after its own caption, one level deeper, so the text reads
        // from top to bottom as the opened menu would.
        if (action->menu())
            text += describe(action->menu(), depth + 1);
    }
    return text;
}

TEST_F(main_window, menus_hold_every_item_in_order)
{
    start();
    std::string main_menu;
    for (QAction* action : form_main->menuBar()->actions()) {
        // describe() starts with the items inside a menu, so the titles on the bar are added here.
        // It uses the menu pointer as it comes, so each entry of the bar must have a menu.
        main_menu += action->text().toStdString() + "\n";
        main_menu += describe(action->menu(), 1);
    }
    // The whole bar is compared as one text, so a missing, added, moved or renamed item fails the
    // test, and so does a changed short-cut or separator.
    EXPECT_EQ(main_menu,
              "&File\n"
              "  &Save... [F2]\n"
              "  &Load... [F3]\n"
              "  -\n"
              "  E&xit [Ctrl+X]\n"
              "&System\n"
              "  Project information... [Ctrl+I]\n"
              "  Meetings\n"
              "    New meeting... [Ctrl+M]\n"
              "    Edit meeting... [Ctrl+Alt+M]\n"
              "    Remove meeting\n"
              "  Requirements\n"
              "    New requirement... [Ctrl+R]\n"
              "    Edit requirement... [Ctrl+Alt+R]\n"
              "    Remove requirement\n"
              "  Test cases\n"
              "    New test case... [Ctrl+T]\n"
              "    Edit test case... [Ctrl+Alt+T]\n"
              "    Remove test case\n"
              "  Traceability... [F12]\n"
              "  -\n"
              "  Documentation\n"
              "    Generate documentation... [Ctrl+G]\n");
    // The pop-up items show no short-cut. If one repeated a key of the main menu within the same
    // window, Qt would treat the key as ambiguous and trigger neither item.
    EXPECT_EQ(describe(form_main->menu_minutes, 0),
              "New meeting...\nEdit meeting...\nRemove meeting\n");
    EXPECT_EQ(describe(form_main->menu_requirements, 0),
              "New requirement...\nEdit requirement...\nRemove requirement\n");
    EXPECT_EQ(describe(form_main->menu_tests, 0),
              "Add test case...\nEdit test case...\nRemove test case\n");
    EXPECT_EQ(describe(form_main->menu_linkage, 0), "Linkage...\n");
}

// Every short-cut reaches its item in the running window (none is taken by a list or
// shadowed by another item). The items whose commands open dialogs are triggered
// with their dialogs' steps scripted by the tests of those dialogs; here only the
// triggering is watched, so those dialogs are closed again at once.
TEST_F(main_window, short_cuts_trigger_their_items)
{
    start();
    struct row {
        QAction* action;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // Meeting, requirement and test case each use one letter twice, with Ctrl for New and Ctrl+Alt
    // for Edit, so these rows also show that the extra modifier is told apart.
    const row rows[] = {
        {form_main->mo_file_save, Qt::Key_F2, Qt::NoModifier},
        {form_main->mo_file_load, Qt::Key_F3, Qt::NoModifier},
        {form_main->mo_system_project_information, Qt::Key_I, Qt::ControlModifier},
        {form_main->mo_system_new_meeting, Qt::Key_M, Qt::ControlModifier},
        {form_main->mo_system_edit_meeting, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier},
        {form_main->mo_system_new_requirement, Qt::Key_R, Qt::ControlModifier},
        {form_main->mo_system_edit_requirement, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier},
        {form_main->mo_system_new_test_case, Qt::Key_T, Qt::ControlModifier},
        {form_main->mo_system_edit_test_case, Qt::Key_T, Qt::ControlModifier | Qt::AltModifier},
        {form_main->mo_system_traceability, Qt::Key_F12, Qt::NoModifier},
        {form_main->mo_system_generate_documentation, Qt::Key_G, Qt::ControlModifier},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.action->objectName().toStdString());
        // The offscreen platform does not hand the activation back when a dialog closes.
        ASSERT_NO_FATAL_FAILURE(activate_main_window());
        // A new spy for each row starts its count at zero, so triggers from earlier rows do not
        // add up.
        QSignalSpy triggered(r.action, &QAction::triggered);
        // Whatever dialog the command opens is closed as soon as it is up.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] { modal_steps::close_all(); });
        // The timer fires inside the event loop that an open dialog runs while key() is waiting
        // for it; without it, key() would not return. It repeats every 10 ms, so a dialog that
        // follows the first one is closed as well.
        closer.start(10);
        key(r.key, r.modifiers);
        closer.stop();
        // Exactly one is expected: zero means that the key was swallowed or ambiguous, two that
        // one press ran the command twice.
        EXPECT_EQ(triggered.count(), 1);
    }
}

TEST_F(main_window, traceability_does_nothing)
{
    start();
    std::string path = copy_fixture("ui_project.kva");
    load(path);
    // A project is loaded first, so the snapshot has lines, records and a document that the
    // command could disturb. On an empty window the comparison would prove much less.
    const window_state before = window_state::take();
    key(Qt::Key_F12);
    EXPECT_EQ(window_state::take(), before);
    EXPECT_EQ(answers.file_prompts.size(), 1u);  // the load's only
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(main_window, first_save_prompts_once_then_saves_without_asking)
{
    start();
    const std::string path = temp("new.kva");
    answers.answer_file(path);
    key(Qt::Key_F2);

    // This assertion is fatal because the next line takes element 0, which does not exist if no
    // prompt was shown.
    ASSERT_EQ(answers.file_prompts.size(), 1u);
    const auto& prompt = answers.file_prompts[0];
    EXPECT_EQ(prompt.title, "Save project");
    EXPECT_EQ(prompt.filter, "KOVA-XML Files (*.kva)|*.kva");
    EXPECT_EQ(prompt.default_extension, ".kva");
    EXPECT_EQ(prompt.file_name, "");
    // A new project has no path yet, so the prompt opens with neither a name nor a folder
    // suggested.
    EXPECT_EQ(prompt.initial_folder, "");
    EXPECT_TRUE(prompt.save);
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(read_bytes(path).find("<project_info>"), std::string::npos);
    EXPECT_EQ(form_main->file_name, path);
    EXPECT_EQ(form_main->status_text(), " Project was saved to " + path);
    EXPECT_EQ(window_caption(), "KOVA Project Console - " + path);

    // The second Save writes the same file again, asking nothing.
    implemented_requirement added;
    added.set_heading("Added after the first save");
    // The project has to change between the two saves, or the file would look the same whether or
    // not the second one wrote it. The record goes into the project and not into the list on
    // screen, so finding its heading in the file shows that Save writes from the project data.
    form_main->tracking.add_requirement(added);
    key(Qt::Key_F2);
    EXPECT_EQ(answers.file_prompts.size(), 1u);
    EXPECT_EQ(answers.unanswered, 0);
    EXPECT_NE(read_bytes(path).find("Added after the first save"), std::string::npos);
    EXPECT_TRUE(answers.messages.empty());
}

// A save that fails shows the message and changes neither caption nor status; the
// chosen name is kept, so the next Save tries the same file without asking.
TEST_F(main_window, failed_save_keeps_caption_and_status)
{
    start();
    const std::string path = temp("no_such_folder/new.kva");
    answers.answer_file(path);
    key(Qt::Key_F2);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].caption, "KOVA");
    EXPECT_EQ(window_caption(), "Project Console");
    EXPECT_EQ(form_main->status_text(), "");
    EXPECT_EQ(form_main->file_name, path);
    // No answer is queued for this Save. The prompts stay at one while the messages go from one to
    // two, so the command went straight to the kept name and failed there again.
    key(Qt::Key_F2);
    EXPECT_EQ(answers.file_prompts.size(), 1u);
    EXPECT_EQ(answers.messages.size(), 2u);
}

// A folder the user may write but not read (mode -wx) takes the file but cannot be
// flushed: the file holds the project, and the message says what happened.
static int open_refusing_folders(const char* path, int flags, mode_t mode)
{
    // O_DIRECTORY marks the open of the folder, as opposed to that of the file being written.
    // Refusing that one alone lets the project's text reach the disk and makes just the flush of
    // the folder fail.
    if (flags & O_DIRECTORY) {
        // The replacement fails the way the system call does, with -1 and the reason in errno. The
        // "Permission denied" in the expected message is the C library's text for EACCES.
        errno = EACCES;
        return -1;
    }
    // Other opens go to the real call through system_save_calls(). Going through
    // current_save_calls() would come back to this function without end, since the test installs
    // it there.
    return system_save_calls().open(path, flags, mode);
}

TEST_F(main_window, save_into_a_folder_that_cannot_be_flushed_says_the_project_was_saved)
{
    start();
    const std::string path = temp("new.kva");
    answers.answer_file(path);
    current_save_calls().open = open_refusing_folders;
    key(Qt::Key_F2);
    // The real calls are put back straight after the key and before the first fatal assertion. A
    // failed ASSERT leaves the test at once, and the refusing open would then stay in force for
    // the tests that follow.
    current_save_calls() = system_save_calls();

    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text,
              "The project was saved to " + path +
                  ", but its folder could not be flushed to disk (Permission denied): after a crash of the system "
                  "the file may hold its previous text.");
    EXPECT_NE(read_bytes(path).find("<project_info>"), std::string::npos);
    // Unlike after a failed save, status and caption move on to the new file here: the text was
    // written, and the message is a warning about the folder.
    EXPECT_EQ(form_main->status_text(), " Project was saved to " + path);
    EXPECT_EQ(window_caption(), "KOVA Project Console - " + path);
}

TEST_F(main_window, cancelled_prompts_change_nothing)
{
    start();
    std::string path = copy_fixture("ui_project.kva");
    // On a new project, then on a loaded one: Save asks only while there is no name.
    answers.answer_file(std::nullopt);
    window_state before = window_state::take();
    key(Qt::Key_F2);
    EXPECT_EQ(window_state::take(), before);
    // Counting the folder's entries catches a file created under any name, which a check for one
    // path would miss.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()),
                            std::filesystem::directory_iterator()),
              1);  // the fixture copy only

    answers.answer_file(std::nullopt);
    key(Qt::Key_F3);
    EXPECT_EQ(window_state::take(), before);

    load(path);
    before = window_state::take();
    const std::string bytes = read_bytes(path);
    answers.answer_file(std::nullopt);
    key(Qt::Key_F3);
    EXPECT_EQ(window_state::take(), before);
    // The four are the cancelled Save, the cancelled Load on the new project, the Load that worked
    // and the cancelled Load after it. Element 3 is therefore the last one, asked while a file was
    // open.
    ASSERT_EQ(answers.file_prompts.size(), 4u);
    // The load prompt starts with the current path.
    EXPECT_EQ(answers.file_prompts[3].file_name, path);
    EXPECT_EQ(answers.file_prompts[3].title, "Load project");
    EXPECT_FALSE(answers.file_prompts[3].save);
    EXPECT_EQ(read_bytes(path), bytes);
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(main_window, load_shows_records_in_project_order_with_nothing_selected)
{
    start();
    // The fixture itself is opened and not a copy, because this test does not save.
    const std::string path = fixture("ui_project.kva");
    form_main->tree_requirements->setFocus();
    load(path);

    ASSERT_EQ(answers.file_prompts.size(), 1u);
    const auto& prompt = answers.file_prompts[0];
    EXPECT_EQ(prompt.title, "Load project");
    EXPECT_EQ(prompt.filter, "KOVA-XML Files (*.kva)|*.kva");
    EXPECT_EQ(prompt.default_extension, ".kva");
    EXPECT_EQ(prompt.file_name, "");
    EXPECT_FALSE(prompt.save);

    // The order is that of the file and not a sorted one: May stands before January here, and
    // "Zeta" before "Alpha" among the requirements. The heading "Zeta login" is there twice and
    // must give two lines, so a line cannot be matched to its record by text.
    EXPECT_EQ(lines_of(form_main->tree_meetings),
              (std::vector<std::string>{"05/02/2024", "01/15/2024"}));
    EXPECT_EQ(lines_of(form_main->tree_requirements),
              (std::vector<std::string>{"Zeta login", "Alpha export", "Zeta login"}));
    EXPECT_EQ(lines_of(form_main->tree_tests),
              (std::vector<std::string>{"Login works", "Export works"}));
    for (QTreeWidget* list : {form_main->tree_meetings, form_main->tree_requirements, form_main->tree_tests}) {
        EXPECT_TRUE(list->selectedItems().isEmpty()) << list->objectName().toStdString();
        EXPECT_EQ(Tform_main::selected_line(list), nullptr);
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QIcon icon = list->topLevelItem(i)->icon(0);
            // QIcon::actualSize can give less than the size asked for but not more, and an empty
            // icon gives an empty size. Getting 64 by 64 back therefore shows that each line has a
            // picture of at least that size.
            EXPECT_EQ(icon.actualSize(QSize(64, 64)), QSize(64, 64));
            EXPECT_EQ(list->topLevelItem(i)->childCount(), 0);
        }
    }
    EXPECT_EQ(form_main->status_text(), " Project was loaded from " + path);
    EXPECT_EQ(window_caption(), "KOVA Project Console - " + path);
    EXPECT_EQ(form_main->file_name, path);
    EXPECT_EQ(form_main->tracking.information.get_name(), "Alpha project");
    EXPECT_TRUE(answers.messages.empty());
}

// A load that fails leaves everything as it was, and a Save afterwards writes the
// intact project to the file the caption names, never over the file that failed.
TEST_F(main_window, failed_load_changes_nothing)
{
    struct row {
        const char* name;
        std::string path;
        std::string message_part;
    };
    // The rows fail at different stages: in parsing, in opening, and in a value of a file that
    // parses. The last one fails in the second meeting, so a load that filled the live project as
    // it went along would leave traces behind.
    const row rows[] = {
        {"not well-formed", fixture("ui_broken.kva"), "ui_broken.kva"},
        {"missing file", fixture("ui_missing.kva"), "ui_missing.kva"},
        {"bad date in the second meeting", fixture("ui_bad_date.kva"),
         "'13/45/2024' is not a valid date and time."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        start();
        const std::string good = copy_fixture("ui_project.kva");
        load(good);
        // These addresses are kept to compare identity after the failed load. A project rebuilt
        // with equal contents would pass a comparison of texts, but its links would lead to other
        // objects.
        linkable* first_requirement = &form_main->tracking.requirement_list.front();
        linkable* first_meeting = &form_main->tracking.meeting_list.front();
        ASSERT_EQ(first_meeting->link_count(), 1);
        ASSERT_EQ(first_meeting->get_link(0), first_requirement);
        // A freshly loaded list has nothing selected, so a line is made current first. Otherwise a
        // load that cleared the selection would go unnoticed.
        form_main->tree_requirements->setCurrentItem(form_main->tree_requirements->topLevelItem(1));
        const window_state before = window_state::take();
        // In the missing file row there is nothing to read, so read_bytes must give the same
        // result for an absent file both times. A Save that created a file at that path would then
        // show up as a difference.
        const std::string failing_bytes = read_bytes(r.path);

        load(r.path);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].caption, "KOVA");
        EXPECT_NE(answers.messages[0].text.find(r.message_part), std::string::npos)
            << answers.messages[0].text;
        EXPECT_EQ(window_state::take(), before);
        EXPECT_EQ(form_main->tree_requirements->currentItem(),
                  form_main->tree_requirements->topLevelItem(1));
        // The records are the very same ones, links included.
        EXPECT_EQ(&form_main->tracking.requirement_list.front(), first_requirement);
        ASSERT_EQ(first_meeting->link_count(), 1);
        EXPECT_EQ(first_meeting->get_link(0), first_requirement);

        key(Qt::Key_F2);
        // The two prompts are those of the good load and the failed one.
        EXPECT_EQ(answers.file_prompts.size(), 2u);  // no prompt for the save
        EXPECT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(read_bytes(r.path), failing_bytes);
        EXPECT_EQ(form_main->status_text(), " Project was saved to " + good);

        // What was saved is the intact project: it loads back to the same lines.
        load(good);
        EXPECT_EQ(lines_of(form_main->tree_requirements), before.requirements);
        EXPECT_EQ(lines_of(form_main->tree_tests), before.tests);
        EXPECT_EQ(lines_of(form_main->tree_meetings), before.meetings);
        EXPECT_EQ(form_main->tracking.information.get_name(), "Alpha project");
        EXPECT_EQ(form_main->tracking.meeting_list.front().link_count(), 1);
        EXPECT_EQ(answers.messages.size(), 1u);

        // The next row starts a new window, so this one goes first, and the record pointers taken
        // above end with it. The messages and prompts are cleared because each row counts from
        // zero, and the copy is removed because copy_fixture() does not overwrite.
        destroy_windows();
        answers.messages.clear();
        answers.file_prompts.clear();
        std::filesystem::remove(good);
    }
}

TEST_F(main_window, file_without_project_details_keeps_the_details_held_before)
{
    start();
    load(fixture("ui_project.kva"));
    load(fixture("ui_no_info.kva"));
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(lines_of(form_main->tree_meetings), (std::vector<std::string>{"03/03/2024"}));
    EXPECT_EQ(lines_of(form_main->tree_requirements), (std::vector<std::string>{"Without details"}));
    EXPECT_EQ(lines_of(form_main->tree_tests), (std::vector<std::string>{"Still a test"}));
    EXPECT_EQ(form_main->tracking.information.get_name(), "Alpha project");
    // A second field is checked beside the name, to show that the earlier details stay as a whole
    // while all three lists are replaced.
    EXPECT_EQ(form_main->tracking.information.get_problem(), "Orders get lost");
    // The link of the file is in place: requirement -> test case.
    ASSERT_EQ(form_main->tracking.requirement_list.front().link_count(), 1);
    // The address is compared with the test case now in the list, so a link still leading to a
    // record of the first project would fail.
    EXPECT_EQ(form_main->tracking.requirement_list.front().get_link(0),
              &form_main->tracking.test_case_list.front());
    EXPECT_EQ(form_main->status_text(), " Project was loaded from " + fixture("ui_no_info.kva"));
}

// The read ends at the missing first section: the lists come back empty, the project
// details stay, and the load is reported as any other.
TEST_F(main_window, file_without_requirements_section_empties_the_lists)
{
    start();
    load(fixture("ui_project.kva"));
    // A line is made current before its list is emptied. After the load selected_line() must give
    // null and not a pointer to the line that was deleted.
    form_main->tree_requirements->setCurrentItem(form_main->tree_requirements->topLevelItem(0));
    const std::string path = fixture("pf_no_requirements.kva");
    load(path);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_TRUE(lines_of(form_main->tree_meetings).empty());
    EXPECT_TRUE(lines_of(form_main->tree_requirements).empty());
    EXPECT_TRUE(lines_of(form_main->tree_tests).empty());
    EXPECT_EQ(Tform_main::selected_line(form_main->tree_requirements), nullptr);
    EXPECT_TRUE(form_main->tracking.requirement_list.empty());
    EXPECT_TRUE(form_main->tracking.test_case_list.empty());
    EXPECT_TRUE(form_main->tracking.meeting_list.empty());
    EXPECT_EQ(form_main->tracking.information.get_name(), "Alpha project");
    EXPECT_EQ(form_main->status_text(), " Project was loaded from " + path);
    EXPECT_EQ(window_caption(), "KOVA Project Console - " + path);
    EXPECT_EQ(form_main->file_name, path);
}

// Save after a load writes the loaded file, asking nothing, into the tree read from
// it: a hand-written root and its leading comment stay, and the edit is in the file.
TEST_F(main_window, load_edit_save_rewrites_the_loaded_file)
{
    start();
    const std::string path = copy_fixture("pf_other_root.kva");
    load(path);
    ASSERT_EQ(lines_of(form_main->tree_requirements), (std::vector<std::string>{"Kept"}));
    implemented_requirement added;
    added.set_heading("Added after the load");
    form_main->tracking.add_requirement(added);
    // The project and the list on screen are filled by separate calls: add_requirement() takes the
    // record, and this adds its line, as a command that creates a requirement would leave the
    // window.
    form_main->add_tree_node(form_main->tree_requirements, "Added after the load");

    key(Qt::Key_F2);
    EXPECT_EQ(answers.file_prompts.size(), 1u);  // the load's only
    EXPECT_TRUE(answers.messages.empty());
    const std::string bytes = read_bytes(path);
    // rfind with a start position of 0 can match at the very beginning or not at all, so a result
    // of 0 means that the file starts with this text. The lines are expected to end in CR LF.
    EXPECT_EQ(bytes.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<!-- written by hand -->\r\n"
                          "<kova_project version=\"2\" owner=\"qa\">\r\n",
                          0),
              0u)
        << bytes;
    EXPECT_EQ(form_main->status_text(), " Project was saved to " + path);
    EXPECT_EQ(window_caption(), "KOVA Project Console - " + path);

    load(path);
    EXPECT_EQ(lines_of(form_main->tree_requirements),
              (std::vector<std::string>{"Kept", "Added after the load"}));
    EXPECT_EQ(lines_of(form_main->tree_tests), (std::vector<std::string>{"Checked"}));
    // The link from the test case to its requirement has gone through a load, a save and a second
    // load by now, and must lead to the record of the latest load.
    ASSERT_EQ(form_main->tracking.test_case_list.front().link_count(), 1);
    EXPECT_EQ(form_main->tracking.test_case_list.front().get_link(0),
              &form_main->tracking.requirement_list.front());
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(main_window, command_line_opens_the_first_parameter)
{
    const std::string path = fixture("ui_project.kva");
    // Both files can be loaded, so if the second were opened as well, or in place of the first,
    // the lists would show "Without details" instead of these headings. The command line has to be
    // set before start(), which shows the window.
    set_command_line({path, fixture("ui_no_info.kva")});
    start();
    EXPECT_EQ(lines_of(form_main->tree_requirements),
              (std::vector<std::string>{"Zeta login", "Alpha export", "Zeta login"}));
    EXPECT_EQ(lines_of(form_main->tree_meetings),
              (std::vector<std::string>{"05/02/2024", "01/15/2024"}));
    EXPECT_EQ(form_main->status_text(), " Project was loaded from " + path);
    EXPECT_EQ(window_caption(), "KOVA Project Console - " + path);
    EXPECT_EQ(form_main->file_name, path);
    EXPECT_TRUE(answers.file_prompts.empty());
    EXPECT_TRUE(answers.messages.empty());

    // Shown again (after being hidden), the window opens nothing.
    form_main->tracking.requirement_list.clear();
    form_main->hide();
    form_main->show();
    EXPECT_TRUE(form_main->tracking.requirement_list.empty());
}

TEST_F(main_window, failed_command_line_open_shows_the_message_and_an_empty_window)
{
    set_command_line({fixture("ui_bad_date.kva")});
    start();
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, "'13/45/2024' is not a valid date and time.");
    EXPECT_EQ(answers.messages[0].caption, "KOVA");
    EXPECT_TRUE(form_main->isVisible());
    EXPECT_EQ(window_caption(), "Project Console");
    EXPECT_EQ(form_main->status_text(), "");
    EXPECT_TRUE(lines_of(form_main->tree_requirements).empty());
    EXPECT_TRUE(form_main->tracking.requirement_list.empty());
    EXPECT_TRUE(form_main->tracking.test_case_list.empty());
    // The file is read far enough to reach a bad date, yet no document may stay behind from it,
    // just as no requirement or test case may.
    EXPECT_EQ(form_main->document.raw(), nullptr);
    // Save then asks for a name, rather than writing over the file that failed.
    EXPECT_EQ(form_main->file_name, "");
}

TEST_F(main_window, no_command_line_parameter_opens_nothing)
{
    start();
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_EQ(form_main->document.raw(), nullptr);
    EXPECT_EQ(window_caption(), "Project Console");
}

TEST_F(main_window, exit_short_cut_ends_the_event_loop_without_asking)
{
    start();
    implemented_requirement unsaved;
    unsaved.set_heading("Never saved");
    // The project now holds a change that was not saved. This gives the checks on prompts and
    // messages below their meaning: Exit does not ask even when there is something to lose.
    form_main->tracking.add_requirement(unsaved);
    form_main->add_tree_node(form_main->tree_requirements, "Never saved");

    // A backstop: should Exit not end the loop, the loop ends here and the test fails.
    bool backstop = false;
    QTimer::singleShot(3000, [&] {
        backstop = true;
        QApplication::quit();
    });
    // A delay of zero sends the key once exec() is running. Sent earlier, the quit would come
    // before the loop had started and would not end it.
    QTimer::singleShot(0, [] {
        QTest::keyClick(form_main, Qt::Key_X, Qt::ControlModifier);
    });
    const int code = QApplication::exec();
    EXPECT_FALSE(backstop);
    // The exit code alone would not prove much, since the backstop's quit() gives 0 too. The flag
    // checked before it tells the two endings apart.
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(form_main->isVisible());
    EXPECT_TRUE(answers.file_prompts.empty());
    EXPECT_TRUE(answers.messages.empty());
}

// A right click on another line opens the list's pop-up menu and leaves the
// selection where it was; so does a right click with nothing selected.
TEST_F(main_window, right_click_keeps_the_selection)
{
    start();
    load(fixture("ui_project.kva"));
    struct row {
        QTreeWidget* list;
        QMenu* popup;
    };
    for (const row& r : {row{form_main->tree_requirements, form_main->menu_requirements},
                         row{form_main->tree_tests, form_main->menu_tests},
                         row{form_main->tree_meetings, form_main->menu_minutes}}) {
        SCOPED_TRACE(r.list->objectName().toStdString());
        // An item view gets its mouse events on its viewport, and visualItemRect() gives positions
        // in the viewport's coordinates. Sending them to the list itself would shift them by its
        // frame and header.
        QWidget* viewport = r.list->viewport();
        const QPoint first = r.list->visualItemRect(r.list->topLevelItem(0)).center();
        const QPoint second = r.list->visualItemRect(r.list->topLevelItem(1)).center();

        for (bool with_selection : {false, true}) {
            if (with_selection)
                QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, first);
            QTreeWidgetItem* selected = Tform_main::selected_line(r.list);
            EXPECT_EQ(selected, with_selection ? r.list->topLevelItem(0) : nullptr);

            QWidget* shown = nullptr;
            QTreeWidgetItem* selected_while_shown = nullptr;
            modal_steps steps;
            // The pop-up holds up the sending of the event until it closes, so everything about it
            // is noted in this step, and Escape then lets the test go on without choosing an item.
            steps.on_popup([&](QWidget* popup) {
                shown = popup;
                selected_while_shown = Tform_main::selected_line(r.list);
                QTest::keyClick(popup, Qt::Key_Escape);
            });
            EXPECT_TRUE(steps.run([&] {
                QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, second);
                // A mouse press made by QTest does not bring a context menu event with it, so the
                // event is sent by hand between press and release. It carries the place twice:
                // within the viewport, to find the line, and on the screen, to place the menu.
                QContextMenuEvent menu_event(QContextMenuEvent::Mouse, second,
                                             viewport->mapToGlobal(second));
                QApplication::sendEvent(viewport, &menu_event);
                QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, second);
            }));
            EXPECT_EQ(shown, r.popup);
            // The selection is compared while the menu is up as well as afterwards, because the
            // menu's commands act on the selected line. A change that was undone on closing would
            // pass the second check alone.
            EXPECT_EQ(selected_while_shown, selected);
            EXPECT_EQ(Tform_main::selected_line(r.list), selected);
        }
    }
}

void double_click(QWidget* widget, QPoint at)
{
    // The events follow the order Qt delivers for a real double-click: press, release,
    // double-click, release. The double-click event takes the place of the second press, so no
    // other press is sent.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
    QMouseEvent event(QEvent::MouseButtonDblClick, at, widget->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, at);
}

// A double-click on a line selects it and runs the list's Edit command; on the empty
// part of the list it runs Edit for the line selected before.
TEST_F(main_window, double_click_selects_and_runs_edit)
{
    start();
    load(fixture("ui_project.kva"));
    struct row {
        QTreeWidget* list;
        QAction* edit;
    };
    for (const row& r : {row{form_main->tree_meetings, form_main->mo_system_edit_meeting},
                         row{form_main->tree_requirements, form_main->mo_system_edit_requirement},
                         row{form_main->tree_tests, form_main->mo_system_edit_test_case}}) {
        SCOPED_TRACE(r.list->objectName().toStdString());
        // The editors of these commands are closed as soon as they are up.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [] { modal_steps::close_all(); });
        closer.start(10);
        QSignalSpy edits(r.edit, &QAction::triggered);
        QWidget* viewport = r.list->viewport();
        double_click(viewport, r.list->visualItemRect(r.list->topLevelItem(1)).center());
        EXPECT_EQ(edits.count(), 1);
        EXPECT_EQ(Tform_main::selected_line(r.list), r.list->topLevelItem(1));
        // A point three pixels above the lower edge, asserted on the next line to hit no item. If
        // the fixture had enough lines to fill the list, the test would stop there and not
        // double-click a line by mistake.
        const QPoint below(10, viewport->height() - 3);
        ASSERT_EQ(r.list->itemAt(below), nullptr);
        double_click(viewport, below);
        // The spy has been counting since before the first double-click, so two means one more run
        // of Edit.
        EXPECT_EQ(edits.count(), 2);
        EXPECT_EQ(Tform_main::selected_line(r.list), r.list->topLevelItem(1));
        closer.stop();
    }
}

TEST_F(main_window, headers_carry_the_linkage_menu)
{
    start();
    for (QLabel* header : {form_main->Panel6, form_main->Panel2, form_main->Panel4}) {
        SCOPED_TRACE(header->objectName().toStdString());
        QWidget* shown = nullptr;
        modal_steps steps;
        steps.on_popup([&](QWidget* popup) {
            shown = popup;
            QTest::keyClick(popup, Qt::Key_Escape);
        });
        EXPECT_TRUE(steps.run([&] { right_click(header); }));
        // All three headers must open the very same menu object, not menus that merely read alike.
        EXPECT_EQ(shown, form_main->menu_linkage);
    }
}

TEST_F(main_window, add_tree_node_appends_without_changing_the_selection)
{
    start();
    QTreeWidget* list = form_main->tree_tests;
    form_main->add_tree_node(list, "first");
    form_main->add_tree_node(list, "second");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(list->topLevelItem(0)).center());
    // The selection was made by a click while there were two lines, so this addition is the one
    // that could move it, for instance by making the new line current.
    form_main->add_tree_node(list, "third");
    EXPECT_EQ(lines_of(list), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(Tform_main::selected_line(list), list->topLevelItem(0));
}

// What a command throws is caught where the command is called, not by the
// application object: triggered straight from code, with no event being delivered,
// the command still ends in the message box and nothing reaches the caller.
TEST_F(main_window, a_command_shows_its_own_error)
{
    start();
    struct row {
        const char* name;
        QAction* action;
        std::vector<std::string> files;
        std::string message_part;
    };
    // The rows share one window in which no project is ever loaded, and the documentation row
    // needs that for its "No active document." message. Its two files answer two prompts, first
    // the stylesheet and then the output file.
    const row rows[] = {
        {"documentation", form_main->mo_system_generate_documentation,
         {fixture("doc_lines.xsl"), temp("out.txt")}, "No active document."},
        {"load", form_main->mo_file_load, {fixture("ui_missing.kva")}, "ui_missing.kva"},
        {"save", form_main->mo_file_save, {temp("no_such_folder/x.kva")}, "x.kva"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        answers.messages.clear();
        // Answers are used up in order, so a row must queue exactly as many as its command asks
        // for. One left over would answer the next row's prompt and give the wrong file in its
        // message.
        for (const std::string& file : r.files)
            answers.answer_file(file);
        EXPECT_NO_THROW(r.action->trigger());
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_EQ(answers.messages[0].caption, "KOVA");
        EXPECT_NE(answers.messages[0].text.find(r.message_part), std::string::npos)
            << answers.messages[0].text;
    }
    EXPECT_TRUE(form_main->isVisible());
}

// Prompts that note whether the busy cursor is shown when a message comes up.
struct cursor_at_messages : scripted_prompts {
    std::vector<bool> busy;
    void show_error(const std::string& text, const std::string& caption) override
    {
        // The cursor is noted before the base class records the message, at the moment when the
        // box would come up. QApplication::overrideCursor() gives null when no override is set, so
        // false stands for the normal cursor.
        busy.push_back(QApplication::overrideCursor() != nullptr);
        scripted_prompts::show_error(text, caption);
    }
};

// Load, save and the command-line open show the busy cursor while they run; it is
// gone before an error's message box comes up, and after the command.
TEST_F(main_window, busy_cursor_is_gone_before_a_message_and_after_a_command)
{
    set_command_line({fixture("ui_bad_date.kva")});
    // This object takes over the prompts from the fixture's own answers, so the messages below are
    // read from here. It has to exist before start(), because the first error comes from the
    // command-line open.
    cursor_at_messages prompts_here;
    start();
    // The open may come after the window has been shown, so events are processed for up to two
    // seconds until its message has arrived.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prompts_here.messages.empty(); }, 2000));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    prompts_here.answer_file(fixture("ui_broken.kva"));
    key(Qt::Key_F3);
    prompts_here.answer_file(temp("no_such_folder/x.kva"));
    key(Qt::Key_F2);
    // One entry for each error in turn: the command-line open, the Load and the Save. The exact
    // list also fails if a message is missing or shown twice.
    EXPECT_EQ(prompts_here.busy, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(prompts_here.messages.size(), 3u);

    prompts_here.answer_file(fixture("ui_project.kva"));
    key(Qt::Key_F3);
    // The name is set directly to a path in the temporary folder. After the load it is that of the
    // fixture, and Save would write over it without asking.
    form_main->file_name = temp("saved.kva");
    key(Qt::Key_F2);
    EXPECT_TRUE(std::filesystem::exists(temp("saved.kva")));
    EXPECT_EQ(prompts_here.messages.size(), 3u);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The window is on the screen, painted with its empty lists and the busy cursor,
// before the command-line open reads the file (a large project takes a while).
TEST_F(main_window, command_line_open_paints_the_window_before_loading)
{
    const std::string path = fixture("ui_project.kva");
    set_command_line({path});
    struct first_paint : QObject {
        bool painted = false;
        bool loaded_then = false;
        bool busy_then = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A filter on the application sees the events of every object, and it is installed
            // before the window exists, so form_main is checked for null. The first paint of the
            // window or of something inside it is the one that counts.
            if (event->type() == QEvent::Paint && !painted && form_main &&
                (watched == form_main || form_main->isAncestorOf(qobject_cast<QWidget*>(watched)))) {
                painted = true;
                // The file name stays empty until a load has succeeded, so it tells whether the
                // file had been read by the time of this paint.
                loaded_then = !form_main->file_name.empty();
                busy_then = QApplication::overrideCursor() &&
                            QApplication::overrideCursor()->shape() == Qt::WaitCursor;
            }
            // Returning false passes the event on. Returning true would swallow the paint and
            // leave the window undrawn.
            return false;
        }
    } watch;
    // Installed before start(), or the first paint could be over before anyone was watching.
    qApp->installEventFilter(&watch);
    start();
    ASSERT_TRUE(QTest::qWaitFor([] { return !form_main->file_name.empty(); }, 2000));
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(watch.painted);
    EXPECT_FALSE(watch.loaded_then);
    EXPECT_TRUE(watch.busy_then);
    EXPECT_EQ(form_main->status_text(), " Project was loaded from " + path);
    EXPECT_EQ(lines_of(form_main->tree_requirements),
              (std::vector<std::string>{"Zeta login", "Alpha export", "Zeta login"}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(answers.messages.empty());
}

TEST(exception_display, appends_a_full_stop_after_characters_that_sort_after_it)
{
    struct row {
        std::string message, shown;
    };
    // A full stop is added when the last byte is greater than '.', which is 46. So '/' (47), '9'
    // (57) and letters get one, while '!' (33), ')' (41), '-' (45) and '.' itself do not. The last
    // byte of the UTF-8 "é" is 0xA9, or 169, and counts as greater only when read as unsigned; as
    // a signed char it would be -87. An empty message stays empty.
    const row rows[] = {
        {"File not found", "File not found."},
        {"Done.", "Done."},
        {"Really!", "Really!"},
        {"(see log)", "(see log)"},
        {"a/b", "a/b."},
        {"-", "-"},
        {"", ""},
        {"caf\xc3\xa9", "caf\xc3\xa9."},
        {"9", "9."},
    };
    for (const row& r : rows)
        EXPECT_EQ(exception_display_text(r.message), r.shown) << r.message;
    EXPECT_EQ(exception_message(std::make_exception_ptr(platform_error("x"))), "x");
    // Anything can be thrown in C++, so a value that carries no message has to give an empty text
    // and not a failure.
    EXPECT_EQ(exception_message(std::make_exception_ptr(42)), "");
}

// The real message box (not the scripted one): caption, icon, one OK button; after
// it the program goes on.
TEST(exception_display, real_message_box_then_the_program_goes_on)
{
    set_command_line({});
    create_windows();
    form_main->show();
    // F3 is a short-cut and needs the active window, which the fixture's start() would otherwise
    // have seen to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_main));
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    modal_steps steps;
    // The box exists only while the command is running, so its details are copied out here and
    // checked after run() has returned. The click on OK ends the box's own event loop; without it
    // the command would not go on.
    steps.on_modal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // The file prompt answered at once; the message box is Qt's own.
    struct answer_file_then_real_box : qt_prompts {
        bool prompt_for_file_name(std::string& file_name, const std::string&, const std::string&,
                                  const std::string&, const std::string&, bool) override
        {
            // The name goes back through the reference parameter, and true means that the user
            // chose a file. The missing fixture makes the load fail.
            file_name = std::string(KOVA_FIXTURES) + "/ui_missing.kva";
            return true;
        }
    } prompts_here;
    prompts* previous = install_prompts(&prompts_here);
    EXPECT_TRUE(steps.run([&] { QTest::keyClick(form_main, Qt::Key_F3); }));
    // The previous prompts are put back before the local object goes out of scope, so that no
    // later prompt is sent to an object that has ended.
    install_prompts(previous);
    EXPECT_NE(text.toStdString().find("ui_missing.kva"), std::string::npos) << text.toStdString();
    EXPECT_EQ(title.toStdString(), "KOVA");
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, 1);
    EXPECT_TRUE(form_main->isVisible());
    EXPECT_EQ(form_main->windowTitle().toStdString(), "Project Console");
    // No fixture cleans up after this test, so the window is destroyed here for the next test to
    // start without one.
    destroy_windows();
}

}  // namespace
