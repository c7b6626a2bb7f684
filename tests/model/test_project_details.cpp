// The project details record: the element `project_details` under `project_info`.

#include "model_test_support.h"

#include "Project_information.h"

#include <gtest/gtest.h>

#include <string>

using namespace kova_test;

namespace {

// The first three texts are written, and the two with _back are what a load has to give. They
// differ only for problem and solution texts made up of whitespace, which come back empty. The
// name has no such field because it is an attribute and comes back unchanged, even as two blanks.
struct details_case {
    const char* what;
    std::string name, problem, solution;
    std::string problem_back, solution_back;
};

// Writes details the way the project file does: under the project_info element it has
// just created, held as the cached node.
void write_details(xml_document& document, project_information& details)
{
    const xml_node info = make_project(document, "project_info");
    details.set_node(info);
    write_record(document, "project_info", details);
}

project_information make_details(const std::string& name, const std::string& problem, const std::string& solution)
{
    project_information details;
    details.set_name(name);
    details.set_problem(problem);
    details.set_solution(solution);
    return details;
}

} // namespace

TEST(project_details_xml, written_and_read_back)
{
    const details_case cases[] = {
        {"never filled in", "", "", "", "", ""},
        {"one line each", "KOVA", "The problem.", "The solution.", "The problem.", "The solution."},
        {"line breaks", "N", "one\r\ntwo\r\n", "a\nb", "one\r\ntwo\r\n", "a\nb"},
        {"non-ASCII", "Größe – 東京", "Problème ✓", "Lösung €", "Problème ✓", "Lösung €"},
        {"whitespace only", "  ", " \r\n ", "\t", "", ""},
    };
    for (const auto& c : cases) {
        xml_document document;
        project_information details = make_details(c.name, c.problem, c.solution);
        write_details(document, details);
        // Loading into a second document makes sure that no value comes from the tree that was
        // just written.
        xml_document loaded;
        save_and_load(document, loaded);
        const auto back = read_record<project_information>(loaded, "project_info", 0);
        EXPECT_EQ(back.get_name(), c.name) << c.what;
        EXPECT_EQ(back.get_problem(), c.problem_back) << c.what;
        EXPECT_EQ(back.get_solution(), c.solution_back) << c.what;
        // The label has no place in the written element, so it is empty after a load.
        EXPECT_EQ(back.get_label(), "") << c.what;
    }
}

TEST(project_details_xml, written_form)
{
    xml_document document;
    project_information details;
    write_details(document, details);
    // Empty texts are still written, each as a start and an end tag on one line. The comparison
    // also fixes the indent of two blanks a level and the CR LF line ends.
    EXPECT_EQ(excerpt(document.save_to_string(), "  <project_info>", "</project_info>"),
              "  <project_info>\r\n"
              "    <project_details name=\"\">\r\n"
              "      <problemdescription></problemdescription>\r\n"
              "      <solutiondescription></solutiondescription>\r\n"
              "    </project_details>\r\n"
              "  </project_info>");
}

TEST(project_details_xml, first_child_read_whatever_its_name_texts_found_by_name)
{
    xml_document document;
    document.load_from_file(fixture("rec_project_details_reading.kva"));
    // The record is chosen by its position, here child 0, and its element name is not checked. The
    // order of the two texts inside does not matter.
    const auto details = read_record<project_information>(document, "project_info", 0);
    EXPECT_EQ(details.get_name(), "Any element name");
    EXPECT_EQ(details.get_problem(), "problem second");
    EXPECT_EQ(details.get_solution(), "solution first");
    EXPECT_EQ(details.get_label(), "");

    // Filled beforehand, so that empty results prove the read cleared the old values.
    project_information bare = make_details("was", "here", "before");
    bare.set_document(&document);
    bare.set_section("project_info");
    bare.read_xml(1);  // a bare element: every part reads as empty
    EXPECT_EQ(bare.get_name(), "");
    EXPECT_EQ(bare.get_problem(), "");
    EXPECT_EQ(bare.get_solution(), "");
}

TEST(project_details_xml, text_element_with_other_content_fails)
{
    xml_document document;
    document.load_from_file(fixture("rec_project_details_reading.kva"));
    // Each index gets a record of its own, so one failed read cannot influence the next.
    for (int index : {2, 3}) {
        project_information details;
        details.set_document(&document);
        details.set_section("project_info");
        EXPECT_EQ(error_of([&] { details.read_xml(index); }), "Element does not contain a single text node")
            << "child " << index;
    }
}

TEST(project_details_xml, section_without_children_leaves_the_record_as_it_was)
{
    xml_document document;
    // The section exists but has no child 0. A missing child leaves the three values alone,
    // whereas the bare element in the reading test above empties them.
    make_project(document, "project_info");
    project_information details = make_details("kept", "problem", "solution");
    details.set_document(&document);
    details.set_section("project_info");
    details.read_xml(0);
    EXPECT_EQ(details.get_name(), "kept");
    EXPECT_EQ(details.get_problem(), "problem");
    EXPECT_EQ(details.get_solution(), "solution");
}
