#pragma once
// The project details: name, problem and solution. Element `project_details`, the
// only child of the section `project_info`.

#include "Linkable.h"

#include <string>

class project_information final : public linkable {
public:
    void set_name(const std::string& text) { name_ = text; }
    const std::string& get_name() const { return name_; }
    void set_problem(const std::string& text) { problemdescription_ = text; }
    const std::string& get_problem() const { return problemdescription_; }
    void set_solution(const std::string& text) { solutiondescription_ = text; }
    const std::string& get_solution() const { return solutiondescription_; }

    void write_xml() override;
    void read_xml(int index) override;

private:
    std::string name_;
    std::string problemdescription_;
    std::string solutiondescription_;
};
