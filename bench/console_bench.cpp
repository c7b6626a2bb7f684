// The console at project scale: the real windows, driven offscreen as a user drives
// them, over projects of 1,000 to 100,000 records (a third each meetings,
// requirements and test cases; meetings with names and an item, requirements with
// source files, test cases with conditions; about 1.1 links per record).
//
//   console_bench [records...]          (default: 1000 10000 100000)
//
// Each size runs in a fresh process of its own (so that resident memory is that
// size's alone): it writes the project to $TMPDIR/kova_console_bench/, times
// `xmllint --noout` and `xmllint --format` on the same file, then opens it with F3,
// opens the linkages dialog, changes the source selection, links, unlinks, opens View
// and cancels it, closes the dialog, opens it a second time and saves with F2. Every
// step prints its time, its time as a multiple of xmllint's, the resident memory
// (VmRSS) and the number of widgets alive. The machine may be busy: the ratios, taken
// in the same run, are the figures to compare.

#include "application_main.h"
#include "conversions.h"
#include "kova_application.h"
#include "prompts.h"
#include "view_linkages.h"
#include "view_main.h"
#include "view_var_dialog.h"

#include "System_tracking.h"
#include "bench_fill.h"
#include "xml_document.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const xmllint = "/usr/bin/xmllint";

// ---- The project -----------------------------------------------------------------------

std::string write_project(int records)
{
    const fs::path folder = fs::temp_directory_path() / "kova_console_bench";
    fs::create_directories(folder);
    const std::string path = (folder / ("project_" + std::to_string(records) + ".kva")).string();
    xml_document document;
    system_tracking project;
    project.project_document = &document;
    fill(project, records);
    project.attach_document();
    project.write_xml();
    document.save_to_file(path);
    return path;
}

// ---- Measuring -------------------------------------------------------------------------

double resident_mb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0.0;
}

double seconds_since(const QElapsedTimer& clock) { return static_cast<double>(clock.nsecsElapsed()) * 1e-9; }

// The best of three runs of xmllint with arguments on the file; 0 when it fails.
double time_xmllint(const QStringList& arguments)
{
    double best = 0.0;
    for (int run = 0; run < 3; ++run) {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        QElapsedTimer clock;
        clock.start();
        process.start(QString::fromLatin1(xmllint), arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return 0.0;
        const double taken = seconds_since(clock);
        if (run == 0 || taken < best)
            best = taken;
    }
    return best;
}

struct step_figures {
    std::string name;
    double seconds;
    double resident;
    int widgets;
};

class run_of_one_size {
public:
    run_of_one_size(int records, std::string path)
        : records_(records), path_(std::move(path))
    {
    }

    void note(const std::string& name, double seconds)
    {
        steps_.push_back({name, seconds, resident_mb(), static_cast<int>(QApplication::allWidgets().size())});
    }

    double seconds_of(const std::string& name) const
    {
        for (const step_figures& s : steps_)
            if (s.name == name)
                return s.seconds;
        return 0.0;
    }
    double resident_of(const std::string& name) const
    {
        for (const step_figures& s : steps_)
            if (s.name == name)
                return s.resident;
        return 0.0;
    }
    // The highest resident memory from step first to step last.
    double highest_resident(const std::string& first, const std::string& last) const
    {
        double highest = 0.0;
        bool within = false;
        for (const step_figures& s : steps_) {
            within = within || s.name == first;
            if (within)
                highest = std::max(highest, s.resident);
            if (within && s.name == last)
                break;
        }
        return highest;
    }

    void print(double noout, double format) const
    {
        std::printf("\n== %d records: %s, %.1f MB\n", records_, path_.c_str(),
                    static_cast<double>(fs::file_size(path_)) / (1024.0 * 1024.0));
        if (noout > 0.0)
            std::printf("xmllint --noout %.3f s, xmllint --format %.3f s (best of 3, this run)\n", noout, format);
        else
            std::printf("%s is missing or failed: no ratios\n", xmllint);
        std::printf("%-34s %10s %10s %10s %10s %9s\n", "step", "seconds", "x noout", "x format", "VmRSS MB",
                    "widgets");
        for (const step_figures& s : steps_) {
            if (noout > 0.0)
                std::printf("%-34s %10.4f %10.3f %10.3f %10.1f %9d\n", s.name.c_str(), s.seconds, s.seconds / noout,
                            s.seconds / format, s.resident, s.widgets);
            else
                std::printf("%-34s %10.4f %10s %10s %10.1f %9d\n", s.name.c_str(), s.seconds, "-", "-", s.resident,
                            s.widgets);
        }
        std::fflush(stdout);
    }

    int records_;
    std::string path_;
    std::vector<step_figures> steps_;
};

// ---- Driving the windows ---------------------------------------------------------------

void settle()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// A click on line row of list, scrolled into view first (the scroll is not timed).
void click_line(QListWidget* list, int row)
{
    list->scrollToItem(list->item(row));
    settle();
    const QRect place = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

// Times action and the painting it leads to.
double timed(const std::function<void()>& action)
{
    QElapsedTimer clock;
    clock.start();
    action();
    settle();
    return seconds_since(clock);
}

// Runs step once dialog is the active modal window (it is when the first event after
// exec() is handled).
void when_shown(const std::function<void()>& step)
{
    QTimer::singleShot(0, step);
}

// Opens the linkages dialog as the Linkage command does and runs inside while it is
// shown; the time to show it (the fill, the show, the first paint) is noted as shown.
void with_linkages(run_of_one_size& run, const std::string& shown, const std::function<void(Tform_linkages&)>& inside)
{
    QElapsedTimer clock;
    when_shown([&] {
        form_linkages->repaint();
        run.note(shown, seconds_since(clock));
        inside(*form_linkages);
        QElapsedTimer closing;
        closing.start();
        QTest::mouseClick(form_linkages->btn_ok, Qt::LeftButton);
        run.note("  close (Ok)", seconds_since(closing));
    });
    clock.start();
    form_main->mo_linkage->trigger();
}

void activate_main_window()
{
    form_main->activateWindow();
    if (!QTest::qWaitForWindowActive(form_main))
        std::fprintf(stderr, "the main window did not become active\n");
}

int source_row_of_requirement(int records, int requirement)
{
    return (records - 2 * (records / 3)) + requirement;
}

// The windowed part of one size, on the project file at path written in written
// seconds by the parent process.
int run_one(int records, const std::string& path, double written)
{
    double noout = 0.0, format = 0.0;
    if (fs::exists(xmllint)) {
        noout = time_xmllint({QStringLiteral("--noout"), QString::fromStdString(path)});
        format = time_xmllint({QStringLiteral("--format"), QString::fromStdString(path)});
    }
    if (noout <= 0.0 || format <= 0.0)
        noout = format = 0.0;

    run_of_one_size run(records, path);
    run.note("(model wrote the file, parent)", written);

    scripted_prompts answers;
    create_windows();
    form_main->show();
    if (!QTest::qWaitForWindowExposed(form_main))
        std::fprintf(stderr, "the main window was not exposed\n");
    settle();
    run.note("main window, empty project", 0.0);

    answers.answer_file(path);
    activate_main_window();
    run.note("load (F3)", timed([] { QTest::keyClick(form_main, Qt::Key_F3); }));
    if (!answers.messages.empty()) {
        std::fprintf(stderr, "load failed: %s\n", answers.messages.front().text.c_str());
        return 1;
    }

    const int requirement_rows = records / 3;
    with_linkages(run, "linkages shown (first)", [&](Tform_linkages& d) {
        if (d.listbox_source->count() != records) {
            std::fprintf(stderr, "the dialog lists %d lines, not %d\n", d.listbox_source->count(), records);
            std::exit(1);
        }
        // Five source lines far apart; the slowest change is noted.
        double slowest = 0.0;
        for (int k = 1; k <= 5; ++k) {
            const int row = (records - 1) * k / 5;
            d.listbox_source->scrollToItem(d.listbox_source->item(row));
            settle();
            slowest = std::max(slowest, timed([&] { click_line(d.listbox_source, row); }));
        }
        run.note("  select source (slowest of 5)", slowest);

        const int source = source_row_of_requirement(records, requirement_rows / 2);
        click_line(d.listbox_source, source);
        settle();
        click_line(d.listbox_destination, records / 2);
        settle();
        run.note("  link", timed([&] { QTest::mouseClick(d.btn_link, Qt::LeftButton); }));
        click_line(d.listbox_links, d.listbox_links->count() - 1);
        settle();
        run.note("  unlink", timed([&] { QTest::mouseClick(d.btn_unlink, Qt::LeftButton); }));

        double editor_shown = 0.0;
        QElapsedTimer view_clock;
        when_shown([&] {
            auto* editor = qobject_cast<Tform_var_dialog*>(QApplication::activeModalWidget());
            editor_shown = seconds_since(view_clock);
            if (!editor) {
                std::fprintf(stderr, "View showed no editor\n");
                std::exit(1);
            }
            QTest::mouseClick(editor->btn_cancel, Qt::LeftButton);
        });
        view_clock.start();
        const double view_and_cancel = timed([&] { QTest::mouseClick(d.btn_view, Qt::LeftButton); });
        run.note("  view: editor shown", editor_shown);
        run.note("  view: and cancelled", view_and_cancel);
    });
    settle();

    with_linkages(run, "linkages shown (second)", [&](Tform_linkages& d) {
        const int row = records / 3;
        d.listbox_source->scrollToItem(d.listbox_source->item(row));
        settle();
        run.note("  select source", timed([&] { click_line(d.listbox_source, row); }));
    });
    settle();

    activate_main_window();
    run.note("save (F2)", timed([] { QTest::keyClick(form_main, Qt::Key_F2); }));

    run.print(noout, format);
    // One line for the summary of the parent process.
    std::printf("RESULT %d %.6f %.6f %.6f %.6f %.6f %.3f %.3f %.6f %.6f %.6f\n", records, noout, format,
                run.seconds_of("linkages shown (first)"), run.seconds_of("linkages shown (second)"),
                run.seconds_of("  select source (slowest of 5)"), run.resident_of("load (F3)"),
                run.highest_resident("linkages shown (first)", "  close (Ok)"), run.seconds_of("load (F3)"), run.seconds_of("save (F2)"),
                run.seconds_of("  view: and cancelled"));
    std::fflush(stdout);
    destroy_windows();
    return 0;
}

struct result_line {
    int records = 0;
    double noout = 0, format = 0, shown = 0, shown_again = 0, select = 0, resident_before = 0, resident_open = 0,
           load = 0, save = 0, view = 0;
};

// Runs each size in a process of its own and prints their summary.
int run_all(const std::vector<int>& sizes)
{
    std::vector<result_line> results;
    for (int records : sizes) {
        // The project is built and written here, so that the memory it took is not
        // counted in the run of the windows.
        QElapsedTimer clock;
        clock.start();
        const std::string path = write_project(records);
        const double written = seconds_since(clock);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--one"), QString::number(records), QString::fromStdString(path),
                     QString::number(written)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "the run of %d records failed\n", records);
            std::fputs(child.readAllStandardOutput().constData(), stdout);
            return 1;
        }
        std::istringstream output(child.readAllStandardOutput().toStdString());
        std::string line;
        while (std::getline(output, line)) {
            if (line.rfind("RESULT ", 0) == 0) {
                result_line r;
                std::istringstream fields(line.substr(7));
                fields >> r.records >> r.noout >> r.format >> r.shown >> r.shown_again >> r.select >>
                    r.resident_before >> r.resident_open >> r.load >> r.save >> r.view;
                results.push_back(r);
            } else {
                std::puts(line.c_str());
            }
        }
        std::fflush(stdout);
    }

    std::printf("\n== Summary (times as multiples of xmllint --noout of the same file, this run)\n");
    std::printf("%9s %9s %11s %11s %11s %11s %11s %11s %11s %11s\n", "records", "noout s", "shown s", "shown x",
                "again x", "select ms", "open +MB", "load x", "save x", "view+cancel");
    for (const result_line& r : results) {
        const double n = r.noout > 0.0 ? r.noout : 1.0;
        std::printf("%9d %9.3f %11.4f %11.2f %11.2f %11.2f %11.1f %11.2f %11.2f %11.4f\n", r.records, r.noout,
                    r.shown, r.shown / n, r.shown_again / n, r.select * 1000.0, r.resident_open - r.resident_before,
                    r.load / n, r.save / n, r.view);
    }
    for (std::size_t i = 1; i < results.size(); ++i) {
        const result_line& a = results[i - 1];
        const result_line& b = results[i];
        const double size_ratio = static_cast<double>(b.records) / a.records;
        std::printf("%d -> %d records (x%.1f): shown x%.2f, load x%.2f, save x%.2f, xmllint --noout x%.2f\n",
                    a.records, b.records, size_ratio, b.shown / a.shown, b.load / a.load, b.save / a.save,
                    b.noout > 0.0 && a.noout > 0.0 ? b.noout / a.noout : 0.0);
    }
    return 0;
}

QtMessageHandler default_handler = nullptr;

// The offscreen platform reports every window operation it lacks.
void quiet_platform_messages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")) ||
        message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    default_handler(type, context, message);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    default_handler = qInstallMessageHandler(quiet_platform_messages);
    kova_application app(argc, argv);
    set_short_date_format("%m/%d/%Y");

    if (argc == 5 && std::string(argv[1]) == "--one")
        return run_one(std::atoi(argv[2]), argv[3], std::atof(argv[4]));

    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        const int records = std::atoi(argv[i]);
        if (records < 3) {
            std::fprintf(stderr, "usage: %s [records...]   (each at least 3; default 1000 10000 100000)\n", argv[0]);
            return 2;
        }
        sizes.push_back(records);
    }
    if (sizes.empty())
        sizes = {1000, 10000, 100000};
    return run_all(sizes);
}
