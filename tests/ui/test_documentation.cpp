// Documentation generation through System > Documentation > Generate documentation
// (Ctrl+G): the prompts, the transform of the project as last saved or loaded, the
// four replacements, the line ends, what a style sheet may not do, and a run long
// enough for the progress window, cancelled or ending by itself.

#include "documentation.h"
#include "prompts.h"
#include "ui_steps.h"
#include "xml_document.h"

#include <gtest/gtest.h>

#include <libxml/xpathInternals.h>
#include <libxslt/extensions.h>

#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

// t:wait() (namespace "urn:kova-test") for the test style sheets doc_waits*.xsl, while a
// gate lives: it counts the transforms that have begun and holds each one until the
// test opens the gate. It holds a transform for a few seconds at most, so that a broken
// test fails instead of hanging.
class transform_gate {
public:
    transform_gate()
    {
        current = this;
        xsltRegisterExtModuleFunction(name(), space(), &transform_gate::wait);
    }
    ~transform_gate()
    {
        xsltUnregisterExtModuleFunction(name(), space());
        current = nullptr;
    }
    transform_gate(const transform_gate&) = delete;
    transform_gate& operator=(const transform_gate&) = delete;

    void open()
    {
        {
            std::lock_guard<std::mutex> hold(lock_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // The transforms that have called t:wait().
    int begun() const
    {
        std::lock_guard<std::mutex> hold(lock_);
        return begun_;
    }

private:
    static const xmlChar* name() { return reinterpret_cast<const xmlChar*>("wait"); }
    static const xmlChar* space() { return reinterpret_cast<const xmlChar*>("urn:kova-test"); }

    // Runs on the transform's thread.
    static void wait(xmlXPathParserContextPtr context, int arguments)
    {
        for (int i = 0; i < arguments; ++i)
            xmlXPathFreeObject(valuePop(context));
        transform_gate& gate = *current;
        {
            std::unique_lock<std::mutex> hold(gate.lock_);
            ++gate.begun_;
            gate.opened_.wait_for(hold, std::chrono::seconds(5), [&gate] { return gate.open_; });
        }
        valuePush(context, xmlXPathNewCString(""));
    }

    static inline transform_gate* current = nullptr;
    mutable std::mutex lock_;
    std::condition_variable opened_;
    bool open_ = false;
    int begun_ = 0;
};

class documentation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        set_command_line({});
        create_windows();
        form_main->show();
        ASSERT_NO_FATAL_FAILURE(activate_main_window());
    }
    void TearDown() override { destroy_windows(); }

    std::string temp(const std::string& name) const
    {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }

    void load(const std::string& path)
    {
        answers.answer_file(path);
        QTest::keyClick(form_main, Qt::Key_F3);
        ASSERT_TRUE(answers.messages.empty());
    }

    // Ctrl+G with both prompts answered.
    void generate(const std::string& style_sheet, const std::string& output)
    {
        answers.answer_file(style_sheet);
        answers.answer_file(output);
        QTest::keyClick(form_main, Qt::Key_G, Qt::ControlModifier);
    }

    QTemporaryDir dir;
    scripted_prompts answers;
};

TEST_F(documentation, asks_for_the_style_sheet_then_the_output_file)
{
    load(fixture("ui_project.kva"));
    generate(fixture("doc_lines.xsl"), temp("out.txt"));
    ASSERT_EQ(answers.file_prompts.size(), 3u);
    const auto& style = answers.file_prompts[1];
    EXPECT_EQ(style.title, "Select translation document");
    EXPECT_EQ(style.filter, "Style sheets (*.xsl)|*.xsl");
    EXPECT_EQ(style.default_extension, ".xsl");
    EXPECT_EQ(style.file_name, "");
    EXPECT_EQ(style.initial_folder, "");
    EXPECT_FALSE(style.save);
    const auto& output = answers.file_prompts[2];
    EXPECT_EQ(output.title, "Specify/select output document");
    EXPECT_EQ(output.filter, "Any file (*.*)|*.*");
    EXPECT_EQ(output.default_extension, "");
    EXPECT_EQ(output.file_name, "");
    EXPECT_EQ(output.initial_folder, "");
    EXPECT_FALSE(output.save);
    EXPECT_TRUE(answers.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(temp("out.txt")));
}

TEST_F(documentation, a_cancelled_prompt_writes_nothing)
{
    load(fixture("ui_project.kva"));
    answers.answer_file(std::nullopt);
    QTest::keyClick(form_main, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(answers.file_prompts.size(), 2u);  // the output prompt is not shown

    answers.answer_file(fixture("doc_lines.xsl"));
    answers.answer_file(std::nullopt);
    QTest::keyClick(form_main, Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(answers.file_prompts.size(), 4u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path().toStdString()));
    EXPECT_TRUE(answers.messages.empty());
}

// Each style sheet on the loaded fixture project, and the exact bytes written.
TEST_F(documentation, output_text_after_replacements_and_line_ends)
{
    load(fixture("ui_project.kva"));
    struct row {
        const char* style_sheet;
        std::string expected;
    };
    const row rows[] = {
        // Escaped tags come out as tags, the escaped line break vanishes, entities in
        // capitals stay, "&amp;lt;" holds no "&lt;".
        {"doc_replacements.xsl", "<b>bold</b>||&LT;i&GT;||&amp;lt;\r\n"},
        // Exactly the 21-character declaration goes; its line break stays.
        {"doc_declaration.xsl", "\r\n<names>Alpha project</names>\r\n"},
        // A declaration with other wording stays.
        {"doc_declaration_encoding.xsl",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<names>Alpha project</names>\r\n"},
        // LF line ends become CR LF, and a final CR LF is added.
        {"doc_lines.xsl", "Zeta login\r\nAlpha export\r\nZeta login\r\n"},
        // Entities of the style sheet's own DTD are expanded, not dropped.
        {"doc_entities.xsl", "Requirements:\xc2\xa0" "3\r\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.style_sheet);
        const std::string output = temp(std::string(r.style_sheet) + ".out");
        generate(fixture(r.style_sheet), output);
        EXPECT_TRUE(answers.messages.empty()) << answers.messages.back().text;
        EXPECT_EQ(read_bytes(output), r.expected);
    }
}

TEST_F(documentation, example_style_sheet_gives_the_report)
{
    load(fixture("ui_project.kva"));
    const std::string output = temp("report.html");
    generate(std::string(KOVA_EXAMPLES) + "/report.xsl", output);
    ASSERT_TRUE(answers.messages.empty()) << answers.messages.back().text;
    EXPECT_EQ(read_bytes(output), read_bytes(fixture("doc_report_expected.html")));
}

// A text of several lines keeps its line breaks in the report: it stands in an
// element whose white space is kept, line breaks included.
TEST_F(documentation, example_style_sheet_keeps_the_line_breaks_of_a_text)
{
    load(fixture("project_details.kva"));
    const std::string output = temp("report.html");
    generate(std::string(KOVA_EXAMPLES) + "/report.xsl", output);
    ASSERT_TRUE(answers.messages.empty()) << answers.messages.back().text;
    const std::string report = read_bytes(output);
    EXPECT_NE(report.find("\r\n.lines { white-space: pre-wrap; }\r\n"), std::string::npos);
    EXPECT_NE(report.find("<p class=\"lines\">Frost at night\r\nHeat in the afternoon</p>"), std::string::npos)
        << report;
    EXPECT_NE(report.find("<p class=\"lines\">Vents and heater\r\nfrom a daily schedule</p>"), std::string::npos);
}

// A file with two requirements sections: the report shows the records of both, and a
// trace link's position is numbered within each section, the first section that has
// a record at that position giving the label (as "/*/requirements/*[n]" would).
TEST_F(documentation, example_style_sheet_numbers_each_of_two_requirements_sections_on_its_own)
{
    load(fixture("pf_two_requirements_sections.kva"));
    const std::string output = temp("report.html");
    generate(std::string(KOVA_EXAMPLES) + "/report.xsl", output);
    ASSERT_TRUE(answers.messages.empty()) << answers.messages.back().text;
    const std::string report = read_bytes(output);
    std::size_t at = 0;
    for (const char* text : {"<h3>Requirement 1: First A</h3>", "<h3>Requirement 2: First B</h3>",
                             "<h3>Requirement 3: Second</h3>"}) {
        at = report.find(text, at);
        EXPECT_NE(at, std::string::npos) << text << " in order in\n" << report;
    }
    // The link from position 1 to position 0: the second and the first record of the
    // first section; "Second", also at the first position of its section, gives no label.
    EXPECT_NE(report.find("<tr>\r\n<td>Requirement 2: First B</td>\r\n<td>Requirement 1: First A</td>\r\n</tr>"),
              std::string::npos)
        << report;
    EXPECT_EQ(report.find("<td>Requirement 3: Second</td>"), std::string::npos);
}

// The example project that the run script opens, with the example style sheet.
TEST_F(documentation, example_project_with_the_example_style_sheet)
{
    load(std::string(KOVA_EXAMPLES) + "/example.kva");
    const std::string output = temp("example.html");
    generate(std::string(KOVA_EXAMPLES) + "/report.xsl", output);
    ASSERT_TRUE(answers.messages.empty()) << answers.messages.back().text;
    const std::string report = read_bytes(output);
    for (const char* text : {"Greenhouse climate controller", "Read the sensors every minute",
                             "Log every reading", "Frost protection without network",
                             "Daily log file"})
        EXPECT_NE(report.find(text), std::string::npos) << text;
    EXPECT_EQ(report.find("&lt;"), std::string::npos);
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
}

TEST_F(documentation, nothing_to_transform_before_any_save_or_load)
{
    const std::string output = temp("out.html");
    generate(std::string(KOVA_EXAMPLES) + "/report.xsl", output);
    EXPECT_EQ(answers.file_prompts.size(), 2u);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, "No active document.");
    EXPECT_EQ(answers.messages[0].caption, "KOVA");
    EXPECT_FALSE(std::filesystem::exists(output));
    // The program goes on: after a save there is something to transform.
    answers.answer_file(temp("saved.kva"));
    QTest::keyClick(form_main, Qt::Key_F2);
    generate(fixture("doc_lines.xsl"), output);
    EXPECT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(read_bytes(output), "");  // a project without requirements: no lines
}

TEST_F(documentation, transforms_the_project_as_last_saved_not_later_edits)
{
    load(fixture("ui_project.kva"));
    implemented_requirement added;
    added.set_heading("Added since the load");
    form_main->tracking.add_requirement(added);
    const std::string output = temp("out.txt");
    generate(fixture("doc_lines.xsl"), output);
    EXPECT_EQ(read_bytes(output), "Zeta login\r\nAlpha export\r\nZeta login\r\n");

    answers.answer_file(temp("saved.kva"));
    form_main->file_name.clear();
    QTest::keyClick(form_main, Qt::Key_F2);
    generate(fixture("doc_lines.xsl"), output);
    EXPECT_EQ(read_bytes(output),
              "Zeta login\r\nAlpha export\r\nZeta login\r\nAdded since the load\r\n");
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(documentation, replaces_an_existing_output_file_and_reads_the_style_sheet_afresh)
{
    load(fixture("ui_project.kva"));
    const std::string output = temp("out.txt");
    write_bytes(output, "an older, longer text that must go entirely\r\n");
    const std::string style = temp("mine.xsl");
    auto write_style = [&](const std::string& text) {
        write_bytes(style, "<xsl:stylesheet version=\"1.0\" "
                           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
                           "<xsl:output method=\"text\"/><xsl:template match=\"/\">" +
                               text + "</xsl:template></xsl:stylesheet>");
    };
    write_style("first");
    generate(style, output);
    EXPECT_EQ(read_bytes(output), "first\r\n");
    write_style("second");
    generate(style, output);
    EXPECT_EQ(read_bytes(output), "second\r\n");
    EXPECT_TRUE(answers.messages.empty());
}

TEST_F(documentation, an_output_file_that_cannot_be_created)
{
    load(fixture("ui_project.kva"));
    const std::string output = temp("no_such_folder/out.txt");
    generate(fixture("doc_lines.xsl"), output);
    ASSERT_EQ(answers.messages.size(), 1u);
    EXPECT_EQ(answers.messages[0].text, "Cannot create file " + output + ".");
    EXPECT_FALSE(std::filesystem::exists(temp("no_such_folder")));
}

TEST_F(documentation, a_bad_style_sheet_writes_nothing)
{
    load(fixture("ui_project.kva"));
    struct row {
        const char* name;
        std::string style_sheet;
        std::string message_part;
    };
    const row rows[] = {
        {"missing", temp("missing.xsl"), "missing.xsl"},
        {"not well-formed", fixture("ui_broken.kva"), "ui_broken.kva"},
        {"not a style sheet", fixture("doc_not_a_style_sheet.xsl"), "doc_not_a_style_sheet.xsl"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        answers.messages.clear();
        const std::string output = temp("out.txt");
        generate(r.style_sheet, output);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_NE(answers.messages[0].text.find(r.message_part), std::string::npos)
            << answers.messages[0].text;
        EXPECT_FALSE(std::filesystem::exists(output));
    }
}

// A style sheet may not write files or create folders: the transform is refused, and
// neither its file nor the output file is written.
TEST_F(documentation, a_style_sheet_that_writes_a_file_is_refused)
{
    load(fixture("ui_project.kva"));
    struct row {
        const char* style_sheet;
        const char* would_write;
    };
    const row rows[] = {
        {"doc_writes_file.xsl", "written_by_style_sheet.txt"},
        {"doc_writes_file_exslt.xsl", "new_folder"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.style_sheet);
        answers.messages.clear();
        // A copy beside the output, so that the file it names would land here.
        const std::string style = temp(r.style_sheet);
        std::filesystem::copy_file(fixture(r.style_sheet), style);
        const std::string output = temp("out.txt");
        generate(style, output);
        ASSERT_EQ(answers.messages.size(), 1u);
        EXPECT_FALSE(answers.messages[0].text.empty());
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_FALSE(std::filesystem::exists(temp(r.would_write)));
    }
}

// Whatever encoding a style sheet names for its output, the file holds UTF-8 text;
// a declaration in the result names the encoding the text is really in.
TEST_F(documentation, writes_utf8_whatever_encoding_the_style_sheet_names)
{
    load(fixture("ui_project.kva"));
    struct row {
        const char* style_sheet;
        std::string expected;
    };
    const row rows[] = {
        {"doc_encoding_utf16_text.xsl",
         "Zeta login\r\nAlpha export\r\nZeta login\r\nCaf\xc3\xa9 \xe2\x82\xac\r\n"},
        {"doc_encoding_latin1_text.xsl", "Caf\xc3\xa9 Alpha project\r\n"},
        // The encoding named by an imported style sheet.
        {"doc_encoding_imported.xsl", "Caf\xc3\xa9 Alpha project\r\n"},
        // XML output whose encoding an imported style sheet names: its declaration too
        // names UTF-8.
        {"doc_encoding_imported_xml.xsl",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<name>Caf\xc3\xa9 Alpha project</name>\r\n"},
        {"doc_encoding_latin1_xml.xsl",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<name>Caf\xc3\xa9 Alpha project</name>\r\n"},
        {"doc_encoding_latin1_html.xsl",
         "<html>\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
         "<title>Caf\xc3\xa9</title>\r\n</head>\r\n<body><p>Caf\xc3\xa9 \xe2\x82\xac</p></body>\r\n</html>\r\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.style_sheet);
        answers.messages.clear();
        const std::string output = temp(std::string(r.style_sheet) + ".out");
        generate(fixture(r.style_sheet), output);
        EXPECT_TRUE(answers.messages.empty()) << answers.messages.back().text;
        EXPECT_EQ(read_bytes(output), r.expected);
    }
}

// A transform that never ends: the window stays alive behind a progress window whose
// Cancel, Esc or close box stops it. A cancelled run writes nothing and reports
// nothing; the busy cursor goes with it.
TEST_F(documentation, a_transform_that_never_ends_can_be_cancelled)
{
    load(fixture("ui_project.kva"));
    const std::string output = temp("out.txt");
    for (ending how : {ending::cancel_button, ending::escape, ending::close_box}) {
        SCOPED_TRACE(ending_name(how));
        QString title, label;
        bool busy = false;
        bool main_window_shown = false;
        modal_steps steps(std::chrono::seconds(5));
        steps.on_modal<QProgressDialog>([&](QProgressDialog* progress) {
            title = progress->windowTitle();
            label = progress->labelText();
            busy = QApplication::overrideCursor() != nullptr;
            main_window_shown = form_main->isVisible();
            switch (how) {
            case ending::cancel_button: {
                auto* cancel = progress->findChild<QPushButton*>();
                ASSERT_NE(cancel, nullptr);
                EXPECT_EQ(cancel->text().toStdString(), "Cancel");
                QTest::mouseClick(cancel, Qt::LeftButton);
                break;
            }
            case ending::escape:
                QTest::keyClick(progress, Qt::Key_Escape);
                break;
            default:
                progress->close();
                break;
            }
        });
        answers.answer_file(fixture("doc_never_ends.xsl"));
        answers.answer_file(output);
        run_from_main_window(steps, [] { QTest::keyClick(form_main, Qt::Key_G, Qt::ControlModifier); });
        EXPECT_EQ(title.toStdString(), "KOVA");
        EXPECT_EQ(label.toStdString(), "Generating documentation...");
        EXPECT_TRUE(busy);
        EXPECT_TRUE(main_window_shown);
        EXPECT_FALSE(std::filesystem::exists(output));
        EXPECT_TRUE(answers.messages.empty());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // The program goes on.
    ASSERT_NO_FATAL_FAILURE(activate_main_window());
    generate(fixture("doc_lines.xsl"), output);
    EXPECT_EQ(read_bytes(output), "Zeta login\r\nAlpha export\r\nZeta login\r\n");
    EXPECT_TRUE(answers.messages.empty());
}

// A run that outlasts the quiet time brings up the progress window; when the transform
// then ends by itself, the window goes without the user doing anything, and the run
// ends as a quick one does: its file written, or its failure's message shown and
// nothing written.
TEST_F(documentation, a_run_that_outlasts_the_quiet_time_ends_by_itself)
{
    load(fixture("ui_project.kva"));
    struct row {
        const char* style_sheet;
        bool writes;
        std::string written;
        std::string message_part;  // empty: no message
    };
    const row rows[] = {
        {"doc_waits.xsl", true, "Zeta login\r\nAlpha export\r\nZeta login\r\n", ""},
        {"doc_waits_then_fails.xsl", false, "", "Stopped after the wait."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.style_sheet);
        answers.messages.clear();
        transform_gate gate;
        bool progress_shown = false;
        modal_steps steps(std::chrono::seconds(5));
        // The transform is held until the progress window is up; then it goes on.
        steps.on_modal<QProgressDialog>([&](QProgressDialog*) {
            progress_shown = true;
            gate.open();
        });
        const std::string output = temp(std::string(r.style_sheet) + ".out");
        answers.answer_file(fixture(r.style_sheet));
        answers.answer_file(output);
        run_from_main_window(steps, [] { QTest::keyClick(form_main, Qt::Key_G, Qt::ControlModifier); });
        EXPECT_TRUE(progress_shown);
        EXPECT_EQ(gate.begun(), 1);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(std::filesystem::exists(output), r.writes);
        if (r.writes) {
            EXPECT_EQ(read_bytes(output), r.written);
        }
        if (r.message_part.empty()) {
            EXPECT_TRUE(answers.messages.empty()) << answers.messages.front().text;
        } else {
            ASSERT_EQ(answers.messages.size(), 1u);
            EXPECT_NE(answers.messages[0].text.find(r.message_part), std::string::npos) << answers.messages[0].text;
            EXPECT_EQ(answers.messages[0].caption, "KOVA");
        }
    }
}

// A style sheet's long report (2,000 lines of xsl:message before it stops) comes up in
// a message box that fits the screen: its first lines, then a line saying that the
// rest was left out.
TEST_F(documentation, a_long_engine_report_is_shown_in_part)
{
    load(fixture("ui_project.kva"));
    QString text, title;
    int height = 0;
    Qt::TextFormat format = Qt::AutoText;
    modal_steps steps;
    steps.on_modal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        title = box->windowTitle();
        format = box->textFormat();
        height = box->frameGeometry().height();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    // The file prompts answered at once; the message box is Qt's own.
    struct answer_files_then_real_box : qt_prompts {
        std::vector<std::string> files;
        bool prompt_for_file_name(std::string& file_name, const std::string&, const std::string&,
                                  const std::string&, const std::string&, bool) override
        {
            file_name = files.front();
            files.erase(files.begin());
            return true;
        }
    } prompts_here;
    const std::string output = temp("out.txt");
    prompts_here.files = {fixture("doc_long_report.xsl"), output};
    prompts* previous = install_prompts(&prompts_here);
    run_from_main_window(steps, [] { QTest::keyClick(form_main, Qt::Key_G, Qt::ControlModifier); });
    install_prompts(previous);

    EXPECT_EQ(title.toStdString(), "KOVA");
    EXPECT_EQ(format, Qt::PlainText);
    const QStringList lines = text.split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.front().toStdString(),
              "Report line 1: checked a record of the project and found nothing amiss.");
    EXPECT_LE(lines.size(), readable_lines + 2);
    EXPECT_TRUE(QRegularExpression("^\\(The rest of the message, \\d+ more lines, was left out\\.\\)$")
                    .match(lines.back())
                    .hasMatch())
        << lines.back().toStdString();
    EXPECT_LE(height, form_main->screen()->availableGeometry().height()) << height;
    EXPECT_FALSE(std::filesystem::exists(output));
}

// A cancel that comes before the transform has begun (the user's Cancel while the style
// sheet is still being read) stops it before its first instruction: the run ends as
// cancelled, without lines. Uncancelled, the same run begins and gives its lines.
TEST(documentation_run, a_cancel_before_the_transform_begins_stops_it)
{
    xml_document document;
    document.load_from_file(fixture("ui_project.kva"));
    struct row {
        const char* name;
        bool cancel_first;
        bool finished;
        int begun;
        std::vector<std::string> lines;
    };
    const row rows[] = {
        {"cancelled first", true, false, 0, {}},
        {"not cancelled", false, true, 1, {"Zeta login", "Alpha export", "Zeta login"}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        transform_gate gate;
        gate.open();
        documentation_run run(document, fixture("doc_waits.xsl"));
        if (r.cancel_first)
            run.cancel();
        EXPECT_EQ(run.transform(), r.finished);
        EXPECT_EQ(run.cancelled(), r.cancel_first);
        EXPECT_EQ(gate.begun(), r.begun);
        EXPECT_EQ(run.lines(), r.lines);
    }
}

TEST(documentation_text, four_replacements_in_order)
{
    struct row {
        std::string in, out;
    };
    const row rows[] = {
        {"&lt;p&gt;", "<p>"},
        {"a&lt;br /&gt;b", "ab"},               // escaped line break: vanishes
        {"a<br />b<br/>c", "ab<br/>c"},          // only the exact form
        {"&LT;&GT;&Lt;", "&LT;&GT;&Lt;"},        // case-sensitive
        {"&amp;lt;", "&amp;lt;"},
        {"&lt;&lt;", "<<"},
        {"&lt;?xml version=\"1.0\"?&gt;x", "x"}, // unescaped first, then removed
        {"<?xml version=\"1.0\"?>\n<a/>", "\n<a/>"},
        {"<?xml version='1.0'?>", "<?xml version='1.0'?>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
        {"x<?xml version=\"1.0\"?>y<?xml version=\"1.0\"?>", "xy"},
        {"", ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(rewrite_result(r.in), r.out) << r.in;
}

TEST(documentation_text, lines_end_at_cr_lf_cr_or_lf_and_the_text_at_nul)
{
    using lines = std::vector<std::string>;
    struct row {
        std::string in;
        lines out;
    };
    const row rows[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\n", {"a", "b", "c"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"a\n\r\nb", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {std::string("ab\0cd\n", 6), {"ab"}},
        {std::string("\0x", 2), {}},
        {std::string("a\r\0b", 4), {"a"}},
    };
    for (const row& r : rows)
        EXPECT_EQ(split_lines(r.in), r.out);
}

}  // namespace
