#pragma once
// The program's start: the application object, the windows created once in their
// start-up order, the event loop.

#include <string>
#include <vector>

int application_main(int argc, char** argv);

// Creates every window once, main window first, into its global instance pointer.
void create_windows();
// Destroys the windows created by create_windows, last created first, and clears
// their pointers (the tests start every case with fresh windows).
void destroy_windows();

// The command-line parameters after the program's name (ParamStr 1 onwards). Set by
// application_main; tests set them directly.
void set_command_line(const std::vector<std::string>& parameters);
int ParamCount();
// Parameter index (1-based); empty outside 1..ParamCount().
std::string ParamStr(int index);
