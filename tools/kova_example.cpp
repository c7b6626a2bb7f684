// kova_example EXAMPLE COPY
// Keeps COPY, the run script's working copy of the example project EXAMPLE (whose
// dates are in the US short date format), loadable in the short date format of the
// machine's locale (LC_TIME), the one the program reads. Made once, the copy then
// holds the user's edits: after a change of the format its dates are rewritten and
// nothing else; a copy that cannot be read so is left alone, and one line says which
// file to delete and why (exit status 1).

#include "conversions.h"
#include "example_copy.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kova_example EXAMPLE COPY\n";
        return 2;
    }
    const std::string copy = argv[2];
    try {
        load_short_date_format_from_locale();
        const std::string machine_format = short_date_format();
        const working_copy_state state = keep_working_copy(argv[1], copy, machine_format);
        if (state.outcome == working_copy_outcome::converted)
            std::cout << copy << ": its dates rewritten from " << date_format_pattern(state.made_in) << " to "
                      << date_format_pattern(machine_format)
                      << ", this machine's short date format; everything else is as it was.\n";
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
