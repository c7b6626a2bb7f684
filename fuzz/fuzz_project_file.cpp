// Loads arbitrary bytes as a project file and reads them into a project. Whatever the
// project then holds, also after a read that failed half way, must save to a file that
// loads and reads again without error, into the same project. The file itself may
// change once: libxml2 writes the value of a namespace declaration on the root
// unescaped, so a tab, CR or LF in it comes back as a blank. After that one round it
// must stay the same.

#include "System_tracking.h"
#include "conversions.h"
#include "platform_error.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The project's file as it would be saved now.
std::string save(system_tracking& project)
{
    project.attach_document();
    project.write_xml();
    return project.project_document->save_to_string();
}

// The project alone, written into a new document: no kept root, nothing outside it.
std::string content(system_tracking& project)
{
    xml_document* kept = project.project_document;
    xml_document fresh;
    project.project_document = &fresh;
    const std::string bytes = save(project);
    project.project_document = kept;
    return bytes;
}

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

// Loads bytes into project, which must read without error.
void must_read(const std::string& bytes, system_tracking& project)
{
    try {
        project.project_document->load_from_memory(bytes, "saved.kva");
        project.attach_document();
        project.read_xml();
    } catch (const platform_error& error) {
        fail(error.what(), bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    set_short_date_format("%m/%d/%Y");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    xml_document document;
    try {
        document.load_from_memory(std::string(reinterpret_cast<const char*>(data), size), "input.kva");
    } catch (const platform_error&) {
        return 0;
    }
    system_tracking project;
    project.project_document = &document;
    project.attach_document();
    try {
        project.read_xml();
    } catch (const platform_error&) {
        // A file that fails to read leaves the records read before the failure.
    }
    const std::string saved = save(project);

    xml_document second_document;
    system_tracking second;
    second.project_document = &second_document;
    must_read(saved, second);
    const std::string first_content = content(project);
    const std::string second_content = content(second);
    if (second_content != first_content)
        fail("a saved project reads back as another project:", first_content + "\n----\n" + second_content);

    const std::string resaved = save(second);
    xml_document third_document;
    system_tracking third;
    third.project_document = &third_document;
    must_read(resaved, third);
    const std::string third_saved = save(third);
    if (third_saved != resaved)
        fail("a saved file changes with every save and load:", resaved + "\n----\n" + third_saved);
    return 0;
}
