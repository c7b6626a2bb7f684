// The project details editor, opened as the user opens it: Ctrl+I in the main window,
// on the open project's details.

#include "ui_steps.h"
#include "view_project_details.h"

#include "System_tracking.h"
#include "xml_document.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

namespace {

// Tests append a slash and a file name to this folder.
const std::string fixtures = KOVA_FIXTURES;

// The helpers work on the application's own main form and details form, so details set or typed by
// one call are still there for the next call in the same test. A test usually sets the details,
// opens the editor with a step, and then compares what is stored.
class ProjectDetails : public windows {
protected:
    // Ctrl+I in the main window; step runs while the project details are shown.
    static void with_project_details(const std::function<void(Tform_project_details&)>& step)
    {
        // The step is set before the key press, because the form is modal and the script has to be
        // ready when it appears. The step must close the form itself, by Ok, Cancel, Esc or the
        // close box.
        modal_steps steps;
        steps.on_window(form_project_details, [step](QWidget*) { step(*form_project_details); });
        press(steps, Qt::Key_I, Qt::ControlModifier);
        EXPECT_FALSE(form_project_details->isVisible());
        // However the form was closed, it must hold neither a backup nor a pointer to the record
        // afterwards. Checking it here covers the endings used by the tests below.
        EXPECT_TRUE(form_project_details->backup.empty());
        EXPECT_EQ(form_project_details->record, nullptr);
    }

    // A reference to the live record, so a later call sees what the form has stored.
    static project_information& details() { return form_main->tracking.information; }

    // Writes past the editor, so line breaks are stored just as given; pass CR LF to get what the
    // memo would store.
    static void set_details(const std::string& name, const std::string& problem, const std::string& solution)
    {
        details().set_name(name);
        details().set_problem(problem);
        details().set_solution(solution);
    }

    // Compares the stored text, where a line break from the memo is CR LF. The same text has a
    // plain LF in expect_shown, as in "Line one\r\nLine two" against "Line one\nLine two".
    static void expect_details(const std::string& name, const std::string& problem, const std::string& solution)
    {
        EXPECT_EQ(details().get_name(), name);
        EXPECT_EQ(details().get_problem(), problem);
        EXPECT_EQ(details().get_solution(), solution);
    }

    // toPlainText() joins the lines of a memo with LF, whatever line ends the record holds.
    static void expect_shown(Tform_project_details& d, const char* name, const char* problem, const char* solution)
    {
        EXPECT_EQ(d.name->text(), QString::fromUtf8(name));
        EXPECT_EQ(d.problem->toPlainText(), QString::fromUtf8(problem));
        EXPECT_EQ(d.solution->toPlainText(), QString::fromUtf8(solution));
    }
};

TEST_F(ProjectDetails, NewProjectShowsThreeEmptyFields)
{
    with_project_details([](Tform_project_details& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Project details"));
        EXPECT_EQ(d.TitleLabel->text(), QStringLiteral("Project information"));
        EXPECT_EQ(d.TitleDescriptionLabel->text(),
                  QStringLiteral("Describe the project in terms of its problem history and the solution "
                                 "that will solve the problem"));
        EXPECT_EQ(d.Label1->text(), QStringLiteral("Name of project"));
        EXPECT_EQ(d.Label2->text(), QStringLiteral("Problem trying to be solved"));
        EXPECT_EQ(d.Label3->text(), QStringLiteral("Solution approach"));
        EXPECT_FALSE(d.Image1->pixmap().isNull());
        expect_shown(d, "", "", "");
        // Ok without typing must store three empty strings, not some placeholder text.
        QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    });
    expect_details("", "", "");
}

// The memo's line break is stored as CR LF, and shown again as a line break.
TEST_F(ProjectDetails, NameAndTwoLineProblemStoredAndShownAgain)
{
    with_project_details([](Tform_project_details& d) {
        QTest::mouseClick(d.name, Qt::LeftButton);
        QTest::keyClicks(d.name, QStringLiteral("Kova"));
        // Return in the one-line field must neither add to the name nor close the form, as the
        // typing below goes on in the same form.
        QTest::keyClick(d.name, Qt::Key_Return);
        QTest::mouseClick(d.problem, Qt::LeftButton);
        QTest::keyClicks(d.problem, QStringLiteral("Line one"));
        QTest::keyClick(d.problem, Qt::Key_Return);
        QTest::keyClicks(d.problem, QStringLiteral("Line two"));
        QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    });
    expect_details("Kova", "Line one\r\nLine two", "");

    with_project_details([](Tform_project_details& d) {
        expect_shown(d, "Kova", "Line one\nLine two", "");
        // Two blocks mean that CR LF was read as one break; three would mean that CR and LF each
        // counted as one.
        EXPECT_EQ(d.problem->document()->blockCount(), 2);
        QTest::mouseClick(d.btn_cancel, Qt::LeftButton);
    });
    expect_details("Kova", "Line one\r\nLine two", "");
}

TEST_F(ProjectDetails, CancelEscAndCloseBoxLeaveTheDetails)
{
    // Each ending has a name for the failure trace and an action that closes the form. Esc goes to
    // the memo, not to the form, to show that the memo does not swallow it.
    const std::vector<std::pair<const char*, std::function<void(Tform_project_details&)>>> endings = {
        {"Cancel", [](Tform_project_details& d) { QTest::mouseClick(d.btn_cancel, Qt::LeftButton); }},
        {"Esc in the memo", [](Tform_project_details& d) { QTest::keyClick(d.solution, Qt::Key_Escape); }},
        {"close box", [](Tform_project_details& d) { d.close(); }},
    };
    // Set once for all three rounds, so a round that changed the details would also fail the check
    // at the start of the next.
    set_details("Kova", "Frost\r\nHeat", "Vents");
    for (const auto& [how, end] : endings) {
        SCOPED_TRACE(how);
        with_project_details([&end](Tform_project_details& d) {
            // From the second round on, this also shows that text typed and dropped in the round
            // before is not left in the fields.
            expect_shown(d, "Kova", "Frost\nHeat", "Vents");
            select_all_and_type(d.name, QString::fromUtf8("Other"));
            select_all_and_type(d.problem, QString::fromUtf8("Other problem"));
            select_all_and_type(d.solution, QString::fromUtf8("Other solution"));
            end(d);
        });
        expect_details("Kova", "Frost\r\nHeat", "Vents");
    }
}

TEST_F(ProjectDetails, OkWithEveryFieldEmptied)
{
    set_details("Kova", "Frost\r\nHeat", "Vents");
    with_project_details([](Tform_project_details& d) {
        // The list type is spelled out because the line edit and the memos have different pointer
        // types, from which no common one can be deduced.
        for (QWidget* control : std::initializer_list<QWidget*>{d.name, d.problem, d.solution}) {
            QTest::mouseClick(control, Qt::LeftButton);
            QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(control, Qt::Key_Delete);
        }
        QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    });
    expect_details("", "", "");
}

// No length limit: the one-line edit does not cut a long name (QLineEdit would at
// 32767 characters).
TEST_F(ProjectDetails, LongNameStoredWhole)
{
    const std::string long_name(40000, 'n');
    with_project_details([&long_name](Tform_project_details& d) {
        // setText() saves typing 40000 keys and leaves the cursor at the end, so the "!" becomes
        // character 40001. With the usual limit the text would be cut at 32767 and the "!"
        // refused.
        d.name->setText(QString::fromStdString(long_name));
        QTest::keyClicks(d.name, QStringLiteral("!"));
        QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    });
    EXPECT_EQ(details().get_name(), long_name + "!");
}

// A loaded CR LF (kept as a character reference) and a plain LF both show as a line
// break; Ok then stores the memo's CR LF.
TEST_F(ProjectDetails, LoadedDetailsShown)
{
    form_main->load_project(fixtures + "/project_details.kva");
    // An XML parser turns a literal CR LF into LF, so only the problem, with its CR as a character
    // reference, arrives with CR LF.
    expect_details("Greenhouse controller", "Frost at night\r\nHeat in the afternoon",
                   "Vents and heater\nfrom a daily schedule");
    with_project_details([](Tform_project_details& d) {
        expect_shown(d, "Greenhouse controller", "Frost at night\nHeat in the afternoon",
                     "Vents and heater\nfrom a daily schedule");
        QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    });
    // Ok rewrites the line ends even though nothing was edited: the solution goes from LF to CR
    // LF, while the problem stays as it was.
    expect_details("Greenhouse controller", "Frost at night\r\nHeat in the afternoon",
                   "Vents and heater\r\nfrom a daily schedule");
}

// A file without project details leaves the details that were in memory before.
TEST_F(ProjectDetails, LoadWithoutProjectInfoKeepsDetails)
{
    with_project_details([](Tform_project_details& d) {
        QTest::mouseClick(d.name, Qt::LeftButton);
        QTest::keyClicks(d.name, QStringLiteral("Typed before the load"));
        QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    });
    form_main->load_project(fixtures + "/no_project_info.kva");
    // Proves that the file was really loaded. Without this, a load that did nothing would also
    // keep the details and the test would pass.
    ASSERT_EQ(form_main->tracking.requirement_list.size(), 1u);
    with_project_details([](Tform_project_details& d) {
        expect_shown(d, "Typed before the load", "", "");
        QTest::mouseClick(d.btn_cancel, Qt::LeftButton);
    });
}

// Edited details reach the file with the next save (F2), byte for byte.
TEST_F(ProjectDetails, SaveAfterEditingWritesThem)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath(QStringLiteral("project.kva")).toStdString();
    form_main->load_project(fixtures + "/project_details.kva");
    // Set after the load, so that the save goes to the temporary folder and not over the fixture.
    form_main->file_name = path;

    with_project_details([](Tform_project_details& d) {
        select_all_and_type(d.name, QString::fromUtf8("Kova"));
        select_all_and_type(d.problem, QString::fromUtf8("Line one"));
        QTest::keyClick(d.problem, Qt::Key_Return);
        QTest::keyClicks(d.problem, QStringLiteral("Line two"));
        select_all_and_type(d.solution, QString::fromUtf8("One line"));
        QTest::mouseClick(d.btn_ok, Qt::LeftButton);
    });
    // The details form had the focus, so the main window is made active again before it gets F2.
    activate_main_window();
    QTest::keyClick(form_main, Qt::Key_F2);

    // Read back into a fresh object, so the values can come only from the file and not from the
    // form's memory. The document is declared first because reread keeps a pointer to it, which
    // must be set before read_xml().
    xml_document saved;
    saved.load_from_file(path);
    system_tracking reread;
    reread.project_document = &saved;
    reread.read_xml();
    EXPECT_EQ(reread.information.get_name(), "Kova");
    // The CR has to survive both writing and reading; written as a bare CR LF, it would come back
    // from a conforming parser as LF alone.
    EXPECT_EQ(reread.information.get_problem(), "Line one\r\nLine two");
    EXPECT_EQ(reread.information.get_solution(), "One line");
}

// The places of the controls, every text fitting its label, and the tab order
// Ok, Cancel, name, problem, solution (Tab in a memo moves on, it types no tab).
TEST_F(ProjectDetails, LayoutAndTabOrder)
{
    with_project_details([](Tform_project_details& d) {
        EXPECT_EQ(d.size(), QSize(688, 472));
        EXPECT_EQ(d.name->geometry(), QRect(188, 96, 409, 19));
        EXPECT_EQ(d.problem->geometry(), QRect(92, 160, 505, 89));
        EXPECT_EQ(d.solution->geometry(), QRect(92, 288, 505, 89));
        EXPECT_EQ(d.Label1->pos(), QPoint(92, 104));
        EXPECT_EQ(d.Label2->pos(), QPoint(92, 136));
        EXPECT_EQ(d.Label3->pos(), QPoint(92, 264));
        // The text is measured on one line in the label's own font, and the label's last pixel is
        // then mapped into the form to show that the form's edge does not cut it off.
        for (QLabel* label : {d.TitleLabel, d.TitleDescriptionLabel, d.Label1, d.Label2, d.Label3}) {
            SCOPED_TRACE(label->objectName().toStdString());
            const QSize needed = label->fontMetrics().size(Qt::TextSingleLine, label->text());
            EXPECT_LE(needed.width(), label->width());
            EXPECT_LE(needed.height(), label->height());
            EXPECT_TRUE(d.rect().contains(label->mapTo(&d, label->rect().bottomRight())));
        }
        // right() is the last column inside the label, so it must be less than 188, where the name
        // field starts.
        EXPECT_LT(d.Label1->geometry().right(), d.name->x());

        // The tab order is a ring, so it can be checked from the name field, where the click puts
        // the focus. The name stands at both ends to show that Tab on Cancel wraps round through
        // the whole ring.
        const std::vector<QWidget*> order = {d.name, d.problem, d.solution, d.btn_ok, d.btn_cancel, d.name};
        QTest::mouseClick(d.name, Qt::LeftButton);
        expect_tab_order_from_focus(order);
        // A Tab typed into the memo as a character would show up here.
        EXPECT_EQ(d.problem->toPlainText(), QString());
        QTest::mouseClick(d.btn_cancel, Qt::LeftButton);
    });
}

} // namespace
