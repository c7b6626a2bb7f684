#pragma once
// The two operations every list of the model uses.

#include <iterator>

// Removes the element at the 0-based position index; an index outside the list
// removes nothing. The elements after it keep their order (and, in a node-based
// list, their place in memory).
template <class List>
void erase_at(List& list, int index)
{
    if (index < 0 || static_cast<typename List::size_type>(index) >= list.size())
        return;
    list.erase(std::next(list.begin(), index));
}

// Appends a copy of item at the end of list. The item passed in is not the stored one.
template <class List, class Item>
void append_copy(List& list, const Item& item)
{
    list.push_back(item);
}
