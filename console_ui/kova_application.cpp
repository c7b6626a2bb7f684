#include "kova_application.h"

#include "durable_save.h"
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

namespace {

// A save whose folder could not be flushed has saved the project: its message is a
// warning, not an error.
bool is_warning(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const save_not_durable&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

void show_exception(const std::exception_ptr& error)
{
    const std::string text = exception_display_text(exception_message(error));
    if (is_warning(error))
        show_warning_message(text, application_title);
    else
        show_error_message(text, application_title);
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
