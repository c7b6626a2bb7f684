/*
 * Adding and removing names both go through the helpers of Vectors.h.
 */
#include "Attendance_list.h"

#include "Vectors.h"

void attendance_list::add(const std::string& name) { append_copy(name_list_, name); }

void attendance_list::remove(int index) { erase_at(name_list_, index); }
