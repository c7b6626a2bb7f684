#pragma once
// An ordered list of person names; empty and repeated names are allowed.

#include <string>
#include <vector>

class attendance_list {
public:
    void add(const std::string& name);
    std::string get(int index) const { return name_list_[static_cast<std::size_t>(index)]; }
    void set(int index, const std::string& name) { name_list_[static_cast<std::size_t>(index)] = name; }
    int count() const { return static_cast<int>(name_list_.size()); }
    void remove(int index);

private:
    std::vector<std::string> name_list_;
};
