#include "example_copy.h"

#include "System_tracking.h"
#include "conversions.h"
#include "durable_save.h"
#include "platform_error.h"
#include "xml_document.h"

#include <fstream>
#include <unistd.h>

namespace {

// The example's own format.
const char* const us_format = "%m/%d/%Y";

// The short date format of the moment, set again when the scope ends.
class format_kept {
public:
    format_kept() : format_(short_date_format()) {}
    ~format_kept() { set_short_date_format(format_); }
    format_kept(const format_kept&) = delete;
    format_kept& operator=(const format_kept&) = delete;

private:
    std::string format_;
};

// Reads the project file path in format, throwing what the load or the read throws.
void check_loads(const std::string& path, const std::string& format)
{
    xml_document document;
    system_tracking project;
    project.project_document = &document;
    set_short_date_format(format);
    document.load_from_file(path);
    project.attach_document();
    project.read_xml();
}

// Two formats that write every date alike ("%m/%d/%y" and "%m/%d/%Y" do: a year
// always has four digits).
bool same_dates(const std::string& a, const std::string& b)
{
    const format_kept kept;
    const auto parts_of = [](const std::string& format) {
        set_short_date_format(format);
        std::string key;
        for (const short_date_part& p : short_date_parts())
            key += p.field ? std::string(1, p.field) + (p.two_digits ? "2" : "1") : "[" + p.text + "]";
        return key;
    };
    return parts_of(a) == parts_of(b);
}

// The format named in the note beside copy; empty when there is none.
std::string recorded_format(const std::string& copy)
{
    std::ifstream in(date_format_file_of(copy), std::ios::binary);
    std::string format;
    std::getline(in, format);
    return format;
}

// Writes the note of copy's format, replacing the old one whole.
void record_format(const std::string& copy, const std::string& format)
{
    save_durably(date_format_file_of(copy), format + "\n");
}

bool exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

} // namespace

void copy_project_file(const std::string& source, const std::string& source_format,
                       const std::string& target, const std::string& target_format)
{
    xml_document document;
    system_tracking project;
    project.project_document = &document;

    set_short_date_format(source_format);
    document.load_from_file(source);
    project.attach_document();
    project.read_xml();

    set_short_date_format(target_format);
    project.write_xml();
    // Saved last, so a date that does not fit source_format throws before target is written.
    document.save_to_file(target);
}

std::string date_format_file_of(const std::string& copy) { return copy + ".date_format"; }

std::string date_format_pattern(const std::string& strftime_format)
{
    const format_kept kept;
    set_short_date_format(strftime_format);
    std::string pattern;
    for (const short_date_part& p : short_date_parts()) {
        if (p.field == 'y')
            pattern += "YYYY";
        else if (p.field)
            pattern += std::string(p.two_digits ? 2 : 1, p.field == 'd' ? 'D' : 'M');
        else
            pattern += p.text;
    }
    return pattern;
}

working_copy_state keep_working_copy(const std::string& example, const std::string& copy,
                                     const std::string& machine_format)
{
    working_copy_outcome outcome;
    const std::string made_in = recorded_format(copy);
    const std::string delete_it =
        ". Delete it for a fresh copy of the example (the edits in it are lost), or run under the date format it was made in.";
    if (!exists(copy)) {
        copy_project_file(example, us_format, copy, machine_format);
        outcome = working_copy_outcome::made;
    } else if (made_in.empty()) {
        // A copy from before the note: it was made in the format of its day, most
        // likely this one. Whether it loads is all there is to go by.
        try {
            check_loads(copy, machine_format);
        } catch (const std::exception& e) {
            throw platform_error(copy + " was made in another short date format than this machine's (" +
                                 date_format_pattern(machine_format) + ") and does not load: " + e.what() +
                                 delete_it);
        }
        outcome = working_copy_outcome::recorded;
    } else if (same_dates(made_in, machine_format)) {
        outcome = working_copy_outcome::kept;
    } else {
        bool loads = true;
        std::string why_not;
        try {
            check_loads(copy, made_in);
        } catch (const std::exception& e) {
            loads = false;
            why_not = e.what();
        }
        if (loads) {
            copy_project_file(copy, made_in, copy, machine_format);
            outcome = working_copy_outcome::converted;
        } else {
            // The copy and its note are two saves: a run stopped between them leaves the
            // copy rewritten in machine_format beside the old note.
            try {
                check_loads(copy, machine_format);
            } catch (const std::exception&) {
                throw platform_error(copy + " loads neither in the date format it was made in (" +
                                     date_format_pattern(made_in) + ") nor in this machine's (" +
                                     date_format_pattern(machine_format) + "): " + why_not + delete_it);
            }
            outcome = working_copy_outcome::recorded;
        }
    }
    if (outcome != working_copy_outcome::kept)
        record_format(copy, machine_format);
    set_short_date_format(machine_format);
    return {outcome, made_in};
}
