#pragma once
// The working copy of the example project: the example's dates are written in one
// short date format, the program reads them in the machine's. The copy holds the
// user's edits, so it is never made afresh once it is there: beside it a small file
// (the copy's name with ".date_format") names the format its dates are written in.

#include <string>

// Reads the project file source with its dates in source_format and saves it to
// target with its dates in target_format; everything else stays as it is. The short
// date format is target_format afterwards.
void copy_project_file(const std::string& source, const std::string& source_format,
                       const std::string& target, const std::string& target_format);

// The file beside copy that names the date format copy is written in.
std::string date_format_file_of(const std::string& copy);

// A short date format as a user reads it: "DD.MM.YYYY", "M/D/YYYY". The short date
// format in force stays as it is.
std::string date_format_pattern(const std::string& strftime_format);

enum class working_copy_outcome {
    made,       // there was no copy: made from the example
    kept,       // written in machine_format already
    converted,  // its dates rewritten from the format it was made in, nothing else
    recorded,   // loads in machine_format, but its note was missing or names another
                // format (one that it does not load in): noted so
};

struct working_copy_state {
    working_copy_outcome outcome;
    std::string made_in;  // the format the note named before; empty when there was none
};

// Makes sure that copy is a copy of example (whose dates are in the US short date
// format) that loads in machine_format, keeping what the user changed in it. Each
// file is replaced as a whole (temporary file and rename), the copy before the note
// of its format; a copy left rewritten beside its old note, by a run stopped between
// the two, loads in machine_format and is kept as it is. Fails with one line, naming
// copy and why it must go, when the copy is there and loads neither in the format it
// was made in nor in machine_format; then nothing changes. The short date format is
// machine_format afterwards.
working_copy_state keep_working_copy(const std::string& example, const std::string& copy,
                                     const std::string& machine_format);
