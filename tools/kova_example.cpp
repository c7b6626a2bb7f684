// kova_example SOURCE TARGET
// Writes the example project SOURCE, whose dates are in the US short date format, to
// TARGET with its dates in the short date format of the machine's locale (LC_TIME),
// the one the program reads, so that the run script's working copy always loads.

#include "conversions.h"
#include "example_copy.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: kova_example SOURCE TARGET\n";
        return 2;
    }
    try {
        load_short_date_format_from_locale();
        copy_project_file(argv[1], "%m/%d/%Y", argv[2], short_date_format());
    } catch (const std::exception& e) {
        std::cerr << "kova_example: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
