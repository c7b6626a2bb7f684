#pragma once
// The one exception type of the program. Whatever a command throws reaches the
// application's exception display, which shows what() in a message box.

#include <stdexcept>
#include <string>

class platform_error : public std::runtime_error {
public:
    explicit platform_error(const std::string& message);
};

// Replaces the first "%s" of pattern with value (the platform's Format with one text).
std::string format_text(const std::string& pattern, const std::string& value);
