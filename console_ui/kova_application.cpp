#include "kova_application.h"

#include "platform_error.h"
#include "prompts.h"

#include <QCursor>

const char* const application_title = "KOVA";

kova_application::kova_application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Only the name: a display name would be appended to every window title.
    setApplicationName(application_title);
}

bool kova_application::notify(QObject* receiver, QEvent* event)
{
    // The last resort: commands catch their own errors (run_command).
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        show_exception(std::current_exception());
    }
    return false;
}

std::string exception_message(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return {};
    }
}

std::string exception_display_text(const std::string& message)
{
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.')
        return message + ".";
    return message;
}

void show_exception(const std::exception_ptr& error)
{
    show_error_message(exception_display_text(exception_message(error)), application_title);
}

void run_command(const std::function<void()>& command)
{
    std::exception_ptr error;
    try {
        command();
    } catch (...) {
        error = std::current_exception();
    }
    // Shown outside the handler, once the command's own objects are gone.
    if (error)
        show_exception(error);
}

busy_cursor::busy_cursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

busy_cursor::~busy_cursor() { QApplication::restoreOverrideCursor(); }
