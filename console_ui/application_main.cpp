#include "application_main.h"

#include "conversions.h"
#include "kova_application.h"
#include "view_absent_list.h"
#include "view_condition_editor.h"
#include "view_linkages.h"
#include "view_list_of_minutes.h"
#include "view_link_to_code.h"
#include "view_main.h"
#include "view_meeting_item.h"
#include "view_meeting_minutes.h"
#include "view_post_conditions.h"
#include "view_pre_conditions.h"
#include "view_present_list.h"
#include "view_project_details.h"
#include "view_requirement.h"
#include "view_test_case.h"
#include "view_test_steps.h"
#include "view_var_dialog.h"
#include "view_var_listing.h"

#include <QByteArray>
#include <QMessageLogContext>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {
std::vector<std::string> command_line;

// What Qt reports while the application object connects to the display is held back
// until the connection is made, and then passed on as it came. When no platform can
// be started, Qt would print a dozen lines and abort the program; instead one line per
// platform tried names the display that cannot be reached, and the program ends with
// exit status 1.
struct held_message {
    QtMsgType type;
    const char* file;
    int line;
    const char* function;
    const char* category;
    QString text;
};
QtMessageHandler previous_handler = nullptr;
std::vector<held_message> held_messages;

// The display a platform connects to, as the user names it.
QByteArray display_of(const QString& platform)
{
    if (platform.startsWith(QLatin1String("wayland"))) {
        const QByteArray name = qgetenv("WAYLAND_DISPLAY");
        return "the Wayland display \"" + (name.isEmpty() ? QByteArray("wayland-0") : name) + "\" (WAYLAND_DISPLAY)";
    }
    if (platform == QLatin1String("xcb")) {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return "an X display: DISPLAY is not set";
        return "the X display \"" + qgetenv("DISPLAY") + "\" (DISPLAY)";
    }
    return {};
}

// The line for a platform that could not be started; missing when Qt has no plugin
// of that name.
QByteArray platform_failure(const QString& platform, bool missing)
{
    const QByteArray display = display_of(platform);
    const QByteArray name = "Qt's platform \"" + platform.toLocal8Bit() + "\"";
    if (missing && display.isEmpty())
        return "KOVA: " + name + " is not installed (QT_QPA_PLATFORM).";
    if (missing)
        return "KOVA: " + name + " is not installed, so the program cannot connect to " + display + ".";
    if (display.isEmpty())
        return "KOVA: " + name + " could not be started (QT_QPA_PLATFORM).";
    return "KOVA: cannot connect to " + display + ".";
}

[[noreturn]] void end_without_display()
{
    // The platforms Qt tried, as its messages name them; else the ones asked for, or
    // the X display that Qt takes when nothing is asked for.
    static const QRegularExpression tried(QStringLiteral("Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    QList<QByteArray> lines;
    auto add = [&lines](const QString& platform, bool missing) {
        const QByteArray line = platform_failure(platform.trimmed(), missing);
        // At most two lines: the X display and the Wayland display.
        if (!lines.contains(line) && lines.size() < 2)
            lines << line;
    };
    for (const held_message& m : held_messages) {
        const QRegularExpressionMatch found = tried.match(m.text);
        if (found.hasMatch())
            add(found.captured(2), found.captured(1) == QLatin1String("find"));
    }
    if (lines.isEmpty()) {
        const QStringList asked = QString::fromLocal8Bit(qgetenv("QT_QPA_PLATFORM")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString& platform : asked)
            add(platform, false);
    }
    if (lines.isEmpty())
        add(QStringLiteral("xcb"), false);
    for (const QByteArray& line : lines)
        std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
    // Qt cannot go on without a platform; nothing has been made that needs closing.
    std::_Exit(1);
}

// Once the application object is made: Qt's messages go their usual way again, those
// held back first.
void pass_on_start_up_messages()
{
    qInstallMessageHandler(previous_handler);
    for (const held_message& m : held_messages)
        qt_message_output(m.type, QMessageLogContext(m.file, m.line, m.function, m.category), m.text);
    held_messages.clear();
}

void hold_start_up_message(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin")))
        end_without_display();
    if (type == QtFatalMsg) {
        // Another fatal error: what came before it is shown first, then it, as Qt
        // shows it (which ends the program).
        pass_on_start_up_messages();
        qt_message_output(type, context, text);
    }
    held_messages.push_back({type, context.file, context.line, context.function, context.category, text});
}

}  // namespace

void set_command_line(const std::vector<std::string>& parameters) { command_line = parameters; }

int ParamCount() { return static_cast<int>(command_line.size()); }

std::string ParamStr(int index)
{
    // With two parameters, 1 and 2 read elements 0 and 1, while 0 and 3 give an empty string. The
    // test comes before the cast, which would turn a negative index into a huge one.
    if (index < 1 || index > ParamCount())
        return {};
    return command_line[static_cast<std::size_t>(index - 1)];
}

// Q_INIT_RESOURCE declares an outside function, so it must be used at global scope: inside the
// unnamed namespace above, the name would not link.
static void init_pictures() { Q_INIT_RESOURCE(pictures); }

void create_windows()
{
    // Comes before the first window so that the constructors can already use the pictures.
    init_pictures();
    // The order is the start-up order; the first window is the main window.
    form_main = new Tform_main;
    form_var_dialog = new Tform_var_dialog;          // 2
    form_requirement = new Tform_requirement;        // 3
    form_var_listing = new Tform_var_listing;        // 4
    form_link_to_code = new Tform_link_to_code;      // 5
    form_test_case = new Tform_test_case;            // 6
    form_pre_conditions = new Tform_pre_conditions;  // 7
    form_condition_editor = new Tform_condition_editor; // 8
    form_post_conditions = new Tform_post_conditions; // 9
    form_test_steps = new Tform_test_steps;          // 10
    form_meeting_minutes = new Tform_meeting_minutes; // 11
    form_present_list = new Tform_present_list;      // 12
    form_absent_list = new Tform_absent_list;        // 13
    form_meeting_item = new Tform_meeting_item;      // 14
    form_list_of_minutes = new Tform_list_of_minutes; // 15
    form_linkages = new Tform_linkages;              // 16
    form_project_details = new Tform_project_details; // 17, the last
}

void destroy_windows()
{
    // Deleting a null pointer does nothing, so a second call is harmless.
    delete form_project_details;
    form_project_details = nullptr;
    delete form_linkages;
    form_linkages = nullptr;
    delete form_list_of_minutes;
    form_list_of_minutes = nullptr;
    delete form_meeting_item;
    form_meeting_item = nullptr;
    delete form_absent_list;
    form_absent_list = nullptr;
    delete form_present_list;
    form_present_list = nullptr;
    delete form_meeting_minutes;
    form_meeting_minutes = nullptr;
    delete form_test_steps;
    form_test_steps = nullptr;
    delete form_post_conditions;
    form_post_conditions = nullptr;
    delete form_condition_editor;
    form_condition_editor = nullptr;
    delete form_pre_conditions;
    form_pre_conditions = nullptr;
    delete form_test_case;
    form_test_case = nullptr;
    delete form_link_to_code;
    form_link_to_code = nullptr;
    delete form_var_listing;
    form_var_listing = nullptr;
    delete form_requirement;
    form_requirement = nullptr;
    delete form_var_dialog;
    form_var_dialog = nullptr;
    delete form_main;
    form_main = nullptr;
}

int application_main(int argc, char** argv)
{
    previous_handler = qInstallMessageHandler(hold_start_up_message);
    kova_application app(argc, argv);
    pass_on_start_up_messages();
    load_short_date_format_from_locale();
    // QApplication has taken out the arguments that are its own.
    std::vector<std::string> parameters;
    for (int i = 1; i < argc; ++i)
        parameters.emplace_back(argv[i]);
    set_command_line(parameters);
    try {
        create_windows();
        form_main->show();
        app.exec();
    } catch (...) {
        show_exception(std::current_exception());
    }
    destroy_windows();
    return 0;
}
