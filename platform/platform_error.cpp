/*
 * Builds the program's error and its message text; a pattern without "%s" comes back unchanged.
 */
#include "platform_error.h"

platform_error::platform_error(const std::string& message) : std::runtime_error(message) {}

std::string format_text(const std::string& pattern, const std::string& value)
{
    std::string result = pattern;
    auto at = result.find("%s");
    if (at != std::string::npos)
        result.replace(at, 2, value);
    return result;
}
