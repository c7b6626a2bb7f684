/*
 * Edits the outgoing links only; the linked records are neither owned nor changed.
 */
#include "Linkable.h"

#include "Vectors.h"

#include <algorithm>

void linkable::add_link(linkable* target) { append_copy(link_list_, target); }

void linkable::remove_link(int index) { erase_at(link_list_, index); }

int linkable::drop_links_to(const linkable* target)
{
    const auto before = link_list_.size();
    // Kept links stay in order: dropping A from A, B, A leaves B and returns 3 - 1 = 2.
    link_list_.erase(std::remove(link_list_.begin(), link_list_.end(), target), link_list_.end());
    return static_cast<int>(before - link_list_.size());
}
