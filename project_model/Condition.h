#pragma once
// A pre-condition, post-condition or step of a test case. Element `condition`.
// Its test case binds it to the document and to the list element that holds it
// (the cached node) before writing or reading it.

#include "Linkable.h"

#include <string>

class condition final : public linkable {
public:
    void set_brief(const std::string& text) { brief_ = text; }
    const std::string& get_brief() const { return brief_; }
    void set_description(const std::string& text) { description_ = text; }
    const std::string& get_description() const { return description_; }
    void set_comment(const std::string& text) { comment_ = text; }
    const std::string& get_comment() const { return comment_; }
    void set_passed(bool passed) { passed_ = passed; }
    void mark_passed() { set_passed(true); }
    void mark_failed() { set_passed(false); }
    bool get_passed() const { return passed_; }

    void write_xml() override;
    void read_xml(int index) override;

private:
    std::string brief_;
    std::string description_;
    std::string comment_;
    bool passed_ = false;
};
