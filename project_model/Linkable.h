#pragma once
// A record that can take part in trace links: its outgoing links (non-owning, in the
// order they were added; repeats and self links allowed) and its display label.

#include "Documentor.h"

#include <string>
#include <vector>

class linkable : public documentor {
public:
    linkable() = default;

    void add_link(linkable* target);
    void remove_link(int index);
    linkable* get_link(int index) const { return link_list_[static_cast<std::size_t>(index)]; }
    int link_count() const { return static_cast<int>(link_list_.size()); }
    // Removes every link to target; returns how many went.
    int drop_links_to(const linkable* target);

    void set_label(const std::string& text) { label_ = text; }
    const std::string& get_label() const { return label_; }

protected:
    ~linkable() = default;
    linkable(const linkable&) = default;
    linkable& operator=(const linkable&) = default;
    linkable(linkable&&) = default;
    linkable& operator=(linkable&&) = default;

private:
    std::vector<linkable*> link_list_;
    std::string label_;
};
