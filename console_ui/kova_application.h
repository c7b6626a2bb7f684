#pragma once
// The application object and the exception display. What a command throws is caught
// where the command is called (run_command, as_command), ends that command and is
// shown in the error message box (caption "KOVA"); the event loop goes on. An
// exception must never unwind through Qt's event and signal frames: notify catches
// only as the last resort.

#include <QApplication>

#include <exception>
#include <functional>
#include <string>

class kova_application : public QApplication {
    Q_OBJECT
public:
    kova_application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// The application title, the caption of every message box.
extern const char* const application_title;

// The message of an exception: a platform_error's or another standard exception's
// text; an exception of any other type has an empty message.
std::string exception_message(const std::exception_ptr& error);
// The text the display shows: the message with a "." appended when the message is not
// empty and its last character sorts after "." (byte order).
std::string exception_display_text(const std::string& message);
// Shows the error message box for error; the warning box for a save whose folder
// could not be flushed (save_not_durable), since the project was saved.
void show_exception(const std::exception_ptr& error);

// Runs command; what it throws is shown by the exception display and goes no further.
void run_command(const std::function<void()>& command);

// The slot for connect() that runs object's member function handler (no arguments)
// as a command. Every command handler is connected through it:
//
//     connect(btn_ok, &QPushButton::clicked, this, as_command(this, &Tform_x::btn_okClick));
template <class Object, class Handler>
auto as_command(Object* object, Handler handler)
{
    return [object, handler] { run_command([object, handler] { (object->*handler)(); }); };
}

// Shows the busy cursor for as long as it lives (over a load, a save, a transform);
// an error unwinds it before the message box comes up.
class busy_cursor {
public:
    busy_cursor();
    ~busy_cursor();
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;
};
