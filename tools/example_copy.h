#pragma once
// The working copy of the example project: the example's dates are written in one
// short date format, the program reads them in the machine's.

#include <string>

// Reads the project file source with its dates in source_format and saves it to
// target with its dates in target_format; everything else stays as it is. The short
// date format is target_format afterwards.
void copy_project_file(const std::string& source, const std::string& source_format,
                       const std::string& target, const std::string& target_format);
