/*
 * Writes a project without records, loads the saved bytes into a second document and expects that
 * document to save the same bytes.
 */
#include "System_tracking.h"

#include <gtest/gtest.h>

TEST(project_file, empty_project_round_trip)
{
    xml_document document;
    system_tracking project;
    project.project_document = &document;
    project.attach_document();
    project.write_xml();
    const std::string bytes = document.save_to_string();
    xml_document loaded;
    loaded.load_from_memory(bytes, "empty.kva");
    EXPECT_EQ(loaded.save_to_string(), bytes);
}
