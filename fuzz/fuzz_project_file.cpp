// Loads arbitrary bytes as a project file and reads them into a project. Whatever the
// project then holds, also after a read that failed half way, must save to a file that
// loads and reads again without error and saves to the same bytes once more.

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

[[noreturn]] void fail(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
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

    xml_document reloaded;
    system_tracking again;
    again.project_document = &reloaded;
    try {
        reloaded.load_from_memory(saved, "saved.kva");
        again.attach_document();
        again.read_xml();
    } catch (const platform_error& error) {
        fail(error.what(), saved);
    }
    const std::string resaved = save(again);
    if (resaved != saved)
        fail("a saved project saves differently after a load:", saved + "\n----\n" + resaved);
    return 0;
}
