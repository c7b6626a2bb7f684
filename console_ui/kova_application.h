#pragma once
// The application object. Its notify is the application's exception display: what a
// command throws ends that command and is shown in the error message box (caption
// "KOVA"); the event loop goes on.

#include <QApplication>

#include <exception>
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
// Shows the error message box for error.
void show_exception(const std::exception_ptr& error);
