/*
 * Splits a requirement in two: the base class keeps the plain details and ties the heading to the
 * label, and the derived class adds the list of source files and the XML exchange. The base
 * overrides neither write_xml nor read_xml.
 */
#pragma once
// Requirements: number, heading (the label), description, and the source files that
// implement them. Element `requirement` with `code` children.

#include "Linkable.h"

#include <string>
#include <vector>

class requirement : public linkable {
public:
    void set_number(int number) { number_ = number; }
    int get_number() const { return number_; }
    // Also sets the label.
    void set_heading(const std::string& heading);
    const std::string& get_heading() const { return heading_; }
    void set_description(const std::string& description) { description_ = description; }
    const std::string& get_description() const { return description_; }

private:
    int number_ = 0;
    // Written only by set_heading, which passes the same text on as the label.
    std::string heading_;
    std::string description_;
};

class source_code {
public:
    source_code() = default;
    explicit source_code(const std::string& name) : filename_(name) {}
    void set_filename(const std::string& name) { filename_ = name; }
    const std::string& get_filename() const { return filename_; }

private:
    std::string filename_;
};

class implemented_requirement final : public requirement {
public:
    void add_source_code(const source_code& file);
    // Returns a copy, so changing it leaves the list as it was. The index is not checked and must
    // lie in 0 to source_code_count() - 1.
    source_code get_source_code(int index) const { return source_code_list_[static_cast<std::size_t>(index)]; }
    int source_code_count() const { return static_cast<int>(source_code_list_.size()); }
    void clear_source_codes() { source_code_list_.clear(); }

    void write_xml() override;
    void read_xml(int index) override;

private:
    std::vector<source_code> source_code_list_;
};
