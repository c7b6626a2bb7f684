// The real message box of a failing save with a long path: the whole message on the
// screen (the reason after the path), the box within the screen, and the icon of an
// error or, for a save whose folder could not be flushed, of a warning.

#include "durable_save.h"
#include "prompts.h"
#include "ui_steps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder flush that fails; every other flush is the system's.
int fsync_failing_for_folders(int fd)
{
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        errno = EIO;
        return -1;
    }
    return ::fsync(fd);
}

class message_box : public windows {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        windows::SetUp();
    }
    void TearDown() override
    {
        current_save_calls() = system_save_calls();
        windows::TearDown();
    }

    // A folder in the temporary one whose path is about length characters long.
    std::string folder(int length) const
    {
        QString path = dir.path();
        while (path.size() + 20 < length)
            path += "/" + QString(19, QLatin1Char('f'));
        EXPECT_TRUE(QDir().mkpath(path));
        return path.toStdString();
    }

    QTemporaryDir dir;
};

struct shown_box {
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QRect frame;
    QRect screen;
    QString label_visible;  // the label's text when the label is shown whole within the box
};

// Presses F2 and notes what the real message box shows.
shown_box save_and_read_the_box()
{
    shown_box shown;
    modal_steps steps;
    steps.on_modal<QMessageBox>([&](QMessageBox* box) {
        auto* label = box->findChild<QLabel*>("qt_msgbox_label");
        ASSERT_NE(label, nullptr);
        // Without the invisible places to break that a long run of characters gets.
        shown.text = label->text().remove(QChar(0x200B));
        shown.icon = box->icon();
        shown.frame = box->frameGeometry();
        shown.screen = box->screen()->availableGeometry();
        // The label gets the height its wrapped text needs, inside the box.
        if (label->isVisible() && label->height() >= label->heightForWidth(label->width()) &&
            box->rect().contains(QRect(label->mapTo(box, QPoint(0, 0)), label->size())))
            shown.label_visible = shown.text;
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    press(steps, Qt::Key_F2, Qt::NoModifier);
    return shown;
}

void expect_whole_and_within_the_screen(const shown_box& shown, const std::string& message,
                                        QMessageBox::Icon icon)
{
    EXPECT_EQ(shown.text.toStdString(), message);
    EXPECT_EQ(shown.label_visible.toStdString(), message);
    EXPECT_EQ(shown.icon, icon);
    EXPECT_LE(shown.frame.width(), shown.screen.width());
    EXPECT_LE(shown.frame.height(), shown.screen.height());
}

} // namespace

// A read-only file in a folder whose path is about 200 characters long: the whole
// message is on the screen. A path of 1,000 characters is shortened in its middle:
// its start, its file name and the reason are on the screen.
TEST_F(message_box, a_refused_save_with_a_long_folder_shows_its_reason)
{
    for (int length : {200, 1000}) {
        SCOPED_TRACE(length);
        const std::string path = folder(length) + "/project.kva";
        std::ofstream(path) << "<x/>";
        ASSERT_EQ(chmod(path.c_str(), 0444), 0);
        form_main->file_name = path;
        const std::string message = "Cannot create file " + path + ": Permission denied.";
        const std::string shortened = "Cannot create file " + path.substr(0, readable_word_head) + "..." +
                                      (path + ":").substr(path.size() + 1 - readable_word_tail) + " Permission denied.";
        const shown_box shown = save_and_read_the_box();
        expect_whole_and_within_the_screen(shown, length == 200 ? message : shortened, QMessageBox::Critical);
    }
}

// The folder could not be flushed, but the project was saved: a warning, whole.
TEST_F(message_box, a_folder_that_cannot_be_flushed_is_a_warning_shown_whole)
{
    const std::string path = folder(120) + "/project.kva";
    form_main->file_name = path;
    current_save_calls().fsync = fsync_failing_for_folders;
    const shown_box shown = save_and_read_the_box();
    expect_whole_and_within_the_screen(
        shown,
        "The project was saved to " + path + ", but its folder could not be flushed to disk (" +
            std::strerror(EIO) + "): after a crash of the system the file may hold its previous text.",
        QMessageBox::Warning);
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path)));
}

// Another program holds the save's temporary file: both paths and the point between them.
TEST_F(message_box, a_save_running_elsewhere_is_named_whole)
{
    const std::string path = folder(100) + "/project.kva";
    const std::string temp = temporary_for(path);
    const int held = open(temp.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    form_main->file_name = path;
    const shown_box shown = save_and_read_the_box();
    close(held);
    expect_whole_and_within_the_screen(shown,
                                       "Cannot create file " + path +
                                           ": another program is saving this file now (its temporary file " + temp +
                                           " is in use)",
                                       QMessageBox::Critical);
}

// A huge text from outside (a parser's message quoting a line of a megabyte, an
// engine's report of thousands of lines) is shown in part, the box within the screen.
TEST_F(message_box, a_huge_text_from_outside_keeps_the_box_within_the_screen)
{
    const std::string words = QString("word ").repeated(200000).toStdString();
    const std::string line_of_report = std::string(299, 'r') + "\n";
    std::string report;
    for (int i = 0; i < 2000; ++i)
        report += line_of_report;
    const struct {
        const char* name;
        std::string text;
        bool in_part;  // with the line saying that the rest was left out
    } cases[] = {
        {"a line of a megabyte", "Unexpected text in line 1: " + words, true},
        {"one word of a megabyte, shortened", "Unexpected text in line 1: " + std::string(1000000, 'w'), false},
        {"2,000 long lines", report, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRect frame, screen;
        QString text;
        modal_steps steps;
        steps.on_modal<QMessageBox>([&](QMessageBox* box) {
            frame = box->frameGeometry();
            screen = box->screen()->availableGeometry();
            text = box->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        EXPECT_TRUE(steps.run([&] { show_error_message(c.text, "KOVA"); }));
        EXPECT_EQ(text.endsWith("was left out.)"), c.in_part) << text.right(100).toStdString();
        EXPECT_LT(text.size(), 2 * readable_characters);
        EXPECT_LE(frame.width(), screen.width());
        EXPECT_LE(frame.height(), screen.height());
    }
}
