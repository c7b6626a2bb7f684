#pragma once
// Small helpers shared by the model tests.

#include "conversions.h"
#include "platform_error.h"
#include "xml_document.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace kova_test {

// A file of the fixture folder.
inline std::string fixture(const std::string& name) { return std::string(KOVA_FIXTURES) + "/" + name; }

inline std::string read_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void write_bytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The message of the platform_error that f throws; "(no error)" when it throws none.
// Any other exception escapes and fails the test.
template <class F>
std::string error_of(F&& f)
{
    try {
        f();
    } catch (const platform_error& e) {
        return e.what();
    }
    return "(no error)";
}

// The document saved to bytes and loaded again into other.
inline void save_and_load(const xml_document& document, xml_document& other)
{
    other.load_from_memory(document.save_to_string(), "round-trip.kva");
}

// Makes document an active document whose root <project> holds one empty element
// named section, and returns that element.
inline xml_node make_project(xml_document& document, const std::string& section)
{
    document.set_active(true);
    xml_node root = document.create_element("project");
    document.set_document_element(root);
    return root.add_child(section);
}

// Binds record to document and section and appends its element to the section.
template <class Record>
void write_record(xml_document& document, const std::string& section, Record& record)
{
    record.set_document(&document);
    record.set_section(section);
    record.write_xml();
}

// A fresh record read from the index-th child of the section, as the project file's
// reader does it.
template <class Record>
Record read_record(xml_document& document, const std::string& section, int index)
{
    Record record;
    record.set_document(&document);
    record.set_section(section);
    record.read_xml(index);
    return record;
}

// The text between the first occurrence of from and the end of the first occurrence
// of to after it, or "(not found)".
inline std::string excerpt(const std::string& text, const std::string& from, const std::string& to)
{
    const auto start = text.find(from);
    const auto end = start == std::string::npos ? start : text.find(to, start);
    if (end == std::string::npos)
        return "(not found)";
    return text.substr(start, end + to.size() - start);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class temp_folder {
public:
    temp_folder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "kova-test-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~temp_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;
    std::string path() const { return path_.string(); }
    std::string file(const std::string& name) const { return (path_ / name).string(); }
    // The names of the files in the folder, in sorted order.
    std::vector<std::string> entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline struct stat stat_of(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info;
}

// The extended attribute name of path, or "(none)".
inline std::string attribute_of(const std::string& path, const char* name)
{
    std::string value(1024, '\0');
    const ssize_t n = getxattr(path.c_str(), name, value.data(), value.size());
    return n < 0 ? "(none)" : value.substr(0, static_cast<std::size_t>(n));
}

// A project document some kilobytes long, its section named section.
inline void make_document(xml_document& document, const std::string& section)
{
    const xml_node root = make_project(document, section);
    for (int i = 0; i < 100; ++i)
        root.add_child("entry").set_node_value(section + std::string(100, 'x'));
}

// Sets the short date format for a test and puts the previous one back afterwards.
class date_format_test : public ::testing::Test {
protected:
    void SetUp() override { saved_ = short_date_format(); }
    void TearDown() override { set_short_date_format(saved_); }
    std::string saved_;
};

} // namespace kova_test
