// The entry of every UI test binary: Qt's offscreen platform unless another is asked
// for, the program's own application object (so the exception display is the real
// one), a fixed short date format, then the tests.

#include "conversions.h"
#include "kova_application.h"

#include <gtest/gtest.h>

#include <QtGlobal>

namespace {

QtMessageHandler default_handler = nullptr;

// The offscreen platform reports every window operation it lacks (raise, keyboard
// grab, size hints); those lines would bury the test output.
void quiet_platform_messages(QtMsgType type, const QMessageLogContext& context,
                             const QString& message)
{
    if (message.startsWith("This plugin does not support"))
        return;
    default_handler(type, context, message);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    default_handler = qInstallMessageHandler(quiet_platform_messages);
    kova_application app(argc, argv);
    // The C locale's format; a test that needs another sets its own.
    set_short_date_format("%m/%d/%y");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
