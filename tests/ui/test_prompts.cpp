// The real prompts (Qt's own dialogs behind the prompts seam), driven through their
// widgets: the file-name prompt's title, filter, initial folder, default extension and
// question before replacing a file; the one-line text query.

#include "modal_steps.h"
#include "prompts.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <fstream>
#include <functional>
#include <vector>

namespace {

// The text before the bar is what the type box is expected to show, the text after it the pattern.
// The save test compares the box with "KOVA-XML Files (*.kva)".
const std::string project_filter = "KOVA-XML Files (*.kva)|*.kva";

// Finds the name field by the object name it has in Qt's own file dialog. The result is null when
// the dialog has no such child, as with a platform's native dialog.
QLineEdit* name_edit(QFileDialog* dialog) { return dialog->findChild<QLineEdit*>("fileNameEdit"); }

// Gives null when the dialog has no button box or the box lacks that button. Which one exists
// depends on the dialog's mode: Save for a save prompt, Open for an open prompt.
QPushButton* dialog_button(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>("buttonBox");
    return box ? box->button(which) : nullptr;
}

// Must return void, since a failed ASSERT_NE leaves by a plain return. That return ends this
// helper and not the handler that called it.
void type_name(QFileDialog* dialog, const QString& name)
{
    QLineEdit* edit = name_edit(dialog);
    ASSERT_NE(edit, nullptr);
    // Typing replaces a selection, so the name the prompt started with goes: "old.kva" becomes
    // "not_there_yet" and not a mix of both.
    edit->selectAll();
    QTest::keyClicks(edit, name);
}

// The test framework builds a new fixture for each test, so each one gets an empty folder of its
// own. QTemporaryDir removes it, with the files put in it, when the fixture is destroyed.
class real_prompts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    QTemporaryDir dir;
};

TEST_F(real_prompts, save_prompt_shows_its_settings_and_adds_the_extension)
{
    std::string name;
    // Starts as the opposite of the expected result, as does the mode below, so a prompt that
    // leaves them unset fails the checks.
    bool confirmed = false;
    QString title, filter_shown, folder;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    modal_steps steps;
    // The handler is registered before run, because the prompt is modal and its call returns after
    // the dialog has closed. What the dialog shows is copied into locals here and compared
    // afterwards.
    steps.on_modal<QFileDialog>([&](QFileDialog* dialog) {
        title = dialog->windowTitle();
        mode = dialog->acceptMode();
        folder = dialog->directory().absolutePath();
        if (auto* types = dialog->findChild<QComboBox*>("fileTypeCombo"))
            filter_shown = types->currentText();
        // Typed without an extension: the expected "plan.kva" can then come only from the ".kva"
        // passed as the default one.
        type_name(dialog, "plan");
        QTest::mouseClick(dialog_button(dialog, QDialogButtonBox::Save), Qt::LeftButton);
    });
    EXPECT_TRUE(steps.run([&] {
        confirmed = PromptForFileName(name, project_filter, ".kva", "Save project",
                                      dir.path().toStdString(), true);
    }));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(name, path("plan.kva"));
    EXPECT_EQ(title.toStdString(), "Save project");
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(filter_shown.trimmed().toStdString(), "KOVA-XML Files (*.kva)");
    // Both sides go through QDir, so the two paths are compared in the same form.
    EXPECT_EQ(folder, QDir(dir.path()).absolutePath());
}

// Replacing an existing file is asked first: No goes back to the prompt (which is
// then cancelled, leaving the name as it was), Yes confirms.
TEST_F(real_prompts, save_prompt_asks_before_replacing_a_file)
{
    // The temporary stream is closed at the end of this statement, so the file is on disk before
    // the first prompt opens.
    std::ofstream(path("plan.kva")) << "old";
    for (bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "replace" : "keep");
        std::string name = "start.kva";
        // The opposite of what each pass expects: true before the No pass, false before the Yes
        // pass.
        bool confirmed = !replace;
        QString question;
        // Remembers which dialog came first. It is used just for comparing addresses.
        QFileDialog* prompt = nullptr;
        modal_steps steps;
        // The steps follow the order in which the dialogs are expected: the file prompt, the
        // question and, after No, the file prompt again.
        steps.on_modal<QFileDialog>([&](QFileDialog* dialog) {
            prompt = dialog;
            type_name(dialog, "plan");
            QTest::mouseClick(dialog_button(dialog, QDialogButtonBox::Save), Qt::LeftButton);
        });
        steps.on_modal<QMessageBox>([&](QMessageBox* box) {
            question = box->text();
            QTest::mouseClick(box->button(replace ? QMessageBox::Yes : QMessageBox::No),
                              Qt::LeftButton);
        });
        if (!replace)
            steps.on_modal<QFileDialog>([&](QFileDialog* dialog) {
                // After No the same dialog must still be open, not a second one made by a new
                // call.
                EXPECT_EQ(dialog, prompt);
                QTest::mouseClick(dialog_button(dialog, QDialogButtonBox::Cancel), Qt::LeftButton);
            });
        EXPECT_TRUE(steps.run([&] {
            confirmed = PromptForFileName(name, project_filter, ".kva", "Save project",
                                          dir.path().toStdString(), true);
        }));
        // The user typed "plan", yet the question must name "plan.kva": the extension has to be
        // added before the prompt looks for an existing file, or the replacement would go unasked.
        EXPECT_NE(question.toStdString().find("plan.kva"), std::string::npos) << question.toStdString();
        EXPECT_EQ(confirmed, replace);
        // With No and then Cancel the name must still be "start.kva", although "plan" was typed
        // and Save was pressed once.
        EXPECT_EQ(name, replace ? path("plan.kva") : "start.kva");
    }
}

TEST_F(real_prompts, open_prompt_starts_with_the_name_and_accepts_a_new_one)
{
    // The starting name is a full path to a real file. The field is expected to show "old.kva"
    // alone, with the folder taken off.
    std::ofstream(path("old.kva")) << "x";
    std::string name = path("old.kva");
    QString started_with;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptSave;
    bool confirmed = false;
    modal_steps steps;
    steps.on_modal<QFileDialog>([&](QFileDialog* dialog) {
        started_with = name_edit(dialog)->text();
        mode = dialog->acceptMode();
        // No file of this name exists, and the prompt must accept it all the same: reporting a
        // missing file is left to whoever opens it.
        type_name(dialog, "not_there_yet");
        QTest::mouseClick(dialog_button(dialog, QDialogButtonBox::Open), Qt::LeftButton);
    });
    EXPECT_TRUE(steps.run([&] {
        // The initial folder is empty, so the folder of the result has to come from the path in
        // name. The check on "not_there_yet.kva" in the temporary folder depends on that.
        confirmed = PromptForFileName(name, project_filter, ".kva", "Load project", "", false);
    }));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(started_with.toStdString(), "old.kva");
    EXPECT_EQ(mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(name, path("not_there_yet.kva"));
}

TEST_F(real_prompts, esc_cancels_and_keeps_the_name)
{
    std::string name = "kept";
    bool confirmed = true;
    modal_steps steps;
    // The key goes to the dialog itself, with nothing typed. Since confirmed starts as true, the
    // prompt has to report the cancel by returning false.
    steps.on_modal<QFileDialog>([](QFileDialog* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    EXPECT_TRUE(steps.run([&] {
        confirmed = PromptForFileName(name, "Any file (*.*)|*.*", "", "Specify/select output document",
                                      "", false);
    }));
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(name, "kept");
}

TEST_F(real_prompts, text_query_returns_the_text_only_on_ok)
{
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "ok" : "cancel");
        std::string value = "Ann";
        QString caption, label;
        bool confirmed = !ok;
        modal_steps steps;
        steps.on_modal<QInputDialog>([&](QInputDialog* dialog) {
            caption = dialog->windowTitle();
            // Searches by type alone, so this takes the first label found in the dialog.
            if (auto* text = dialog->findChild<QLabel*>())
                label = text->text();
            QLineEdit* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            EXPECT_EQ(edit->text().toStdString(), "Ann");
            // The starting text is selected: typing replaces it.
            EXPECT_EQ(edit->selectedText().toStdString(), "Ann");
            // Relies on the selection checked above: without it the field would hold "AnnBob".
            QTest::keyClicks(edit, "Bob");
            // No button is clicked. Return sets off the dialog's default button and Escape rejects
            // the dialog, so both passes type "Bob" but only the first may hand it back.
            QTest::keyClick(edit, ok ? Qt::Key_Return : Qt::Key_Escape);
        });
        EXPECT_TRUE(steps.run([&] { confirmed = InputQuery("Present", "Name:", value); }));
        EXPECT_EQ(confirmed, ok);
        EXPECT_EQ(value, ok ? "Bob" : "Ann");
        EXPECT_EQ(caption.toStdString(), "Present");
        EXPECT_EQ(label.toStdString(), "Name:");
    }
}

TEST_F(real_prompts, text_query_takes_at_most_255_characters)
{
    std::string value;
    modal_steps steps;
    steps.on_modal<QInputDialog>([&](QInputDialog* dialog) {
        QLineEdit* edit = dialog->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Of the 300 characters typed the first 255 are taken and the last 45 refused. Return must
        // still confirm the text.
        QTest::keyClicks(edit, QString(300, QLatin1Char('x')));
        QTest::keyClick(edit, Qt::Key_Return);
    });
    EXPECT_TRUE(steps.run([&] { InputQuery("Name of person", "Name:", value); }));
    EXPECT_EQ(value, std::string(255, 'x'));
}

// The message box shows the program's own messages whole, a word too long (a path)
// shortened in its middle with its file name kept; of a huge text from outside it
// shows the first lines and characters, then a line saying that the rest was left out.
TEST(message_box_text, long_lines_are_kept_and_only_a_huge_text_is_shown_in_part)
{
    // Makes count lines that start with their own number, padded with 'x' to length: numbered(2,
    // 4) gives "1xxx" and "2xxx". The numbers make the lines differ, so a cut at the wrong line
    // shows.
    auto numbered = [](int count, int length) {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QString::number(i).leftJustified(length, 'x');
        return lines;
    };
    // Repeats "word " once more than fits and cuts the surplus, so the length is exact: words(12)
    // takes 3 times 5 characters and keeps "word word wo". The spaces keep each word short, so the
    // shortening of long words stays out of these rows.
    auto words = [](qsizetype length) { return QString("word ").repeated(length / 5 + 1).left(length); };
    const QString note_for_many = QStringLiteral("(The rest of the message, %1 more lines, was left out.)");
    struct row {
        const char* name;
        QString text;
        QString shown;
    };
    // Lines of 250 characters: the characters run out within a line.
    const qsizetype wide_length = 250;
    // Whole lines that fit and the characters left for the next one. Were the limit 1,100, whole
    // would be 4 and rest 100. Line breaks are not counted against the limit.
    const QString wide = words(wide_length);
    const qsizetype whole = readable_characters / wide_length;
    const qsizetype rest = readable_characters % wide_length;
    // With nothing left over the cut would fall between two lines, and the text expected below,
    // which ends in part of a line, would not apply.
    ASSERT_GT(rest, 0);
    // The line cut short counts as shown, hence the extra 1 taken off: of 10 lines with 4 whole
    // and one in part, 5 more are reported.
    const QString characters_run_out = QStringList(whole, wide).join('\n') + "\n" + wide.left(rest) + "...\n\n" +
                                       note_for_many.arg(10 - whole - 1);
    // A path of about 200 characters is shown whole, reason and all.
    const QString folder = "/tmp/" + QStringList(10, QString(19, 'f')).join('/');
    // The colon belongs to the word, since words end at a space. This one has 217 characters: 204
    // for the folder, 12 for "/project.kva" and the colon.
    const QString save_failure = "Cannot create file " + folder + "/project.kva: Permission denied.";
    // A longer path keeps its start and its end: the file name whole, however long.
    const QString deep = "/" + QStringList(40, QString(15, 'd')).join('/');
    const QString name = QStringLiteral("/project_of_the_year.kva");
    // The rows pass the word with the punctuation attached to it, so a colon or comma uses up one
    // character of the tail.
    auto end_of = [](const QString& word) { return word.right(readable_word_tail); };
    // Longer than the usual tail, which would cut into the name. The row expects the name whole,
    // so the end that is kept has to grow to fit it.
    const QString long_name = "/" + QString(readable_word_tail + 20, 'n');
    // With its slash this is one character longer than readable_name_length, so the name is no
    // longer kept whole and the row falls back to the usual tail.
    const QString too_long_name = "/" + QString(readable_name_length, 'n');
    // One character over the limit, the shortest word that must be shortened. It has no slash, so
    // no file name is looked for in it.
    const QString unbroken(readable_word_length + 1, 'u');
    // Each row gives a text and what must be left of it. The "\r\n" report must come out with
    // plain "\n". When the cut falls in the last line no lines remain to be counted, so the note
    // carries no number.
    const row rows[] = {
        {"short", "File not found.", "File not found."},
        {"empty", "", ""},
        {"as many lines as are shown", numbered(readable_lines, 10).join('\n'),
         numbered(readable_lines, 10).join('\n')},
        {"one line more", numbered(readable_lines + 1, 10).join('\n'),
         numbered(readable_lines, 10).join('\n') + "\n\n(The rest of the message, 1 more line, was left out.)"},
        {"a report of 2,000 lines", numbered(2000, 70).join("\r\n"),
         numbered(readable_lines, 70).join('\n') + "\n\n" + note_for_many.arg(2000 - readable_lines)},
        {"a long line", "first\n" + words(readable_characters - 10), "first\n" + words(readable_characters - 10)},
        {"a save failure with a long folder", save_failure, save_failure},
        {"a path too long", "Cannot create file " + deep + name + ": Permission denied.",
         "Cannot create file " + deep.left(readable_word_head) + "..." + end_of(deep + name + ":") +
             " Permission denied."},
        {"a path too long in the folder-flush message",
         "The project was saved to " + deep + name + ", but its folder could not be flushed",
         "The project was saved to " + deep.left(readable_word_head) + "..." + end_of(deep + name + ",") +
             " but its folder could not be flushed"},
        {"a long file name", deep + long_name + ": Permission denied.",
         deep.left(readable_word_head) + "..." + long_name + ": Permission denied."},
        {"a file name too long to keep whole", deep + too_long_name + ": Permission denied.",
         deep.left(readable_word_head) + "..." + end_of(deep + too_long_name + ":") + " Permission denied."},
        {"a word without a path", "x " + unbroken + " y",
         "x " + unbroken.left(readable_word_head) + "..." + unbroken.right(readable_word_tail) + " y"},
        {"too many characters", QStringList(10, wide).join('\n'), characters_run_out},
        {"a line of a megabyte", "first\n" + words(1000000),
         "first\n" + words(readable_characters - 5) + "...\n\n(The rest of the message was left out.)"},
    };
    // The checks do not stop at a failure, so one run reports each row that is wrong, by its name.
    for (const row& r : rows)
        EXPECT_EQ(readable_part(r.text).toStdString(), r.shown.toStdString()) << r.name;
    // A character outside the basic plane is not cut in two, at the end of the
    // characters nor where a word is shortened.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    // The emoji takes two UTF-16 units in a QString. With one character less than the limit before
    // it, its first unit would just fit and its second would not, so the whole emoji must go. The
    // 'z' makes sure that the character before it is not a space.
    const QString before_emoji = words(readable_characters - 1).replace(readable_characters - 2, 1, 'z');
    const QString cut = readable_part(before_emoji + emoji + "tail");
    EXPECT_TRUE(cut.startsWith(before_emoji + "...\n")) << cut.toStdString();
    // The same edge inside a word: the head has room for one more unit and the emoji needs two, so
    // the head ends one character early.
    const QString head = QString(readable_word_head - 1, 'h');
    const QString shortened = readable_part(head + emoji + QString(readable_word_length, 't'));
    EXPECT_EQ(shortened.toStdString(), (head + "..." + QString(readable_word_tail, 't')).toStdString());
}

// The real message box shows twelve lines of a longer text, then a line on the rest.
TEST(message_box_text, the_box_shows_twelve_lines)
{
    auto lines = [](int count) {
        QStringList text;
        for (int i = 1; i <= count; ++i)
            text << QStringLiteral("Line %1 of the report").arg(i);
        return text.join('\n');
    };
    struct row {
        const char* name;
        QString text;
        QString shown;
    };
    // The count in the note is the lines less twelve: 13 leaves "1 more line" and 20 leaves "8
    // more lines". Twelve lines exactly get no note.
    const row rows[] = {
        {"twelve lines", lines(12), lines(12)},
        {"thirteen lines", lines(13), lines(12) + "\n\n(The rest of the message, 1 more line, was left out.)"},
        {"twenty lines", lines(20), lines(12) + "\n\n(The rest of the message, 8 more lines, was left out.)"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        QString shown;
        modal_steps steps;
        // Reads the label that Qt's message box draws its text in. If it is not found, shown stays
        // empty and the comparison fails.
        steps.on_modal<QMessageBox>([&](QMessageBox* box) {
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
                shown = label->text();
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
        });
        EXPECT_TRUE(steps.run([&] { show_error_message(r.text.toStdString(), "KOVA"); }));
        EXPECT_EQ(shown.toStdString(), r.shown.toStdString());
    }
}

// The real message box shows its text as plain text: a message with tags in it is
// not read as markup.
TEST(message_box_text, markup_is_shown_as_it_stands)
{
    QString shown;
    // Starts at a value other than the expected one, so the check proves that the format was read
    // from the box.
    Qt::TextFormat format = Qt::AutoText;
    modal_steps steps;
    steps.on_modal<QMessageBox>([&](QMessageBox* box) {
        format = box->textFormat();
        if (auto* label = box->findChild<QLabel*>("qt_msgbox_label"))
            shown = label->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    const std::string text = "Unexpected <b>bold</b> &amp; <br> in the report.";
    EXPECT_TRUE(steps.run([&] { show_error_message(text, "KOVA"); }));
    EXPECT_EQ(format, Qt::PlainText);
    // A label returns the text it was given even when it renders it as markup, so this check needs
    // the one on the format beside it.
    EXPECT_EQ(shown.toStdString(), text);
}

// A longer text than the user may type (one a project file holds) is shown whole and
// comes back whole on an untouched OK; while it is over 255 characters nothing that
// makes it longer is taken, and what shortens it is.
TEST_F(real_prompts, text_query_gives_a_longer_starting_text_back_whole)
{
    // 300 characters, 45 over the limit for typing. The last one differs from the rest, so losing
    // it at the end can be told from losing one elsewhere.
    const QString start = QString(299, QLatin1Char('n')) + QStringLiteral("e");
    struct query_case {
        const char* name;
        std::function<void(QLineEdit*)> typing;
        QString expected;
    };
    // The outcomes differ by length. Typing at the end of 300 characters is refused. Backspace
    // leaves 299, still over 255, so the "x" is refused too. The first 'z' replaces the selected
    // text, leaving 1 character, and typing then goes on up to 255.
    const std::vector<query_case> cases = {
        {"untouched", [](QLineEdit*) {}, start},
        {"typed at the end",
         [](QLineEdit* edit) {
             QTest::keyClick(edit, Qt::Key_End);
             QTest::keyClicks(edit, "xy");
         },
         start},
        {"shortened, then typed",
         [](QLineEdit* edit) {
             QTest::keyClick(edit, Qt::Key_End);
             QTest::keyClick(edit, Qt::Key_Backspace);
             // The "x" goes in at the start, where it would be plain to see if it were taken.
             QTest::keyClick(edit, Qt::Key_Home);
             QTest::keyClicks(edit, "x");
         },
         start.left(299)},
        {"replaced",
         [](QLineEdit* edit) { QTest::keyClicks(edit, QString(300, QLatin1Char('z'))); },
         QString(255, QLatin1Char('z'))},
    };
    for (const query_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string value = start.toStdString();
        modal_steps steps;
        // Capturing the case by reference is sound, as the steps run and end within this pass of
        // the loop.
        steps.on_modal<QInputDialog>([&c](QInputDialog* dialog) {
            QLineEdit* edit = dialog->findChild<QLineEdit*>();
            ASSERT_NE(edit, nullptr);
            c.typing(edit);
            // Confirms whatever the typing left. In the untouched case this is the only key, so
            // the 300 characters must survive just being shown.
            QTest::keyClick(edit, Qt::Key_Return);
        });
        bool confirmed = false;
        EXPECT_TRUE(steps.run([&] { confirmed = InputQuery("Name of person", "Name:", value); }));
        EXPECT_TRUE(confirmed);
        EXPECT_EQ(value, c.expected.toStdString());
    }
}

}  // namespace
