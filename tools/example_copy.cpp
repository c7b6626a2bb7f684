/*
 * Reads a project into the model under one global short date format and writes it back under
 * another.
 */
#include "example_copy.h"

#include "System_tracking.h"
#include "conversions.h"
#include "xml_document.h"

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
