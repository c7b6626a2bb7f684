// The program's start on a display that cannot be reached: the built program is run
// as the user runs it, with the display variables of a session whose display is gone.

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>


namespace {

struct start_case {
    const char* name;
    // Variables set for the program (each "NAME=value"); QT_QPA_PLATFORM, DISPLAY,
    // WAYLAND_DISPLAY and XDG_SESSION_TYPE are removed first.
    QStringList variables;
    // What the output must name.
    QString display;
};

bool has_platform_plugin(const char* plugin)
{
    return QFileInfo::exists(QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/lib" + plugin + ".so");
}

// Runs the program as c says: no abort after a dozen lines of Qt's, but at most two
// lines that name the display, and exit status 1.
void expect_display_named(const start_case& c)
{
    SCOPED_TRACE(c.name);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE"})
        environment.remove(name);
    for (const QString& variable : c.variables)
        environment.insert(variable.section('=', 0, 0), variable.section('=', 1));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(KOVA_PROGRAM, {});
    ASSERT_TRUE(program.waitForStarted(10000));
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        FAIL() << "the program did not end";
    }
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(program.exitCode(), 1) << output.toStdString();
    EXPECT_LE(output.split('\n', Qt::SkipEmptyParts).size(), 2) << output.toStdString();
    EXPECT_TRUE(output.contains(c.display)) << output.toStdString();
    EXPECT_FALSE(output.contains("Reinstalling")) << output.toStdString();
}

}  // namespace

TEST(start_up, an_x_display_that_cannot_be_reached_is_named)
{
    const start_case cases[] = {
        {"DISPLAY with no server, no platform asked for", {"DISPLAY=:nonexistent"}, "\":nonexistent\""},
        {"DISPLAY with no server, xcb asked for", {"DISPLAY=:nonexistent", "QT_QPA_PLATFORM=xcb"}, "\":nonexistent\""},
        {"a numbered display with no server", {"DISPLAY=:64999", "QT_QPA_PLATFORM=xcb"}, "\":64999\""},
        {"no DISPLAY at all", {"QT_QPA_PLATFORM=xcb"}, "DISPLAY is not set"},
    };
    for (const start_case& c : cases)
        expect_display_named(c);
}

TEST(start_up, a_wayland_display_that_cannot_be_reached_is_named)
{
    // Qt's Wayland platform (Debian's qt6-wayland) is among the program's packages,
    // not necessarily among the tests'.
    if (!has_platform_plugin("qwayland-generic"))
        GTEST_SKIP() << "Qt's Wayland platform plugin is not installed (qt6-wayland)";
    expect_display_named({"WAYLAND_DISPLAY a socket that does not exist",
                          {"WAYLAND_DISPLAY=/nonexistent", "QT_QPA_PLATFORM=wayland"}, "\"/nonexistent\""});
}
