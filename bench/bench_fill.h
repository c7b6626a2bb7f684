#pragma once
// The projects the benchmarks measure: a third each of meetings, requirements and
// test cases; every meeting with three names and one item, every requirement with
// two source files, every test case with three conditions; every record links to the
// next one in registry order (meetings, requirements, test cases; the last one to
// the first), every tenth also to the one half the project further on: 1.1 links
// per record.

#include "System_tracking.h"
#include "conversions.h"

#include <string>
#include <vector>

// Fills project with records records.
inline void fill(system_tracking& project, int records)
{
    const int requirements = records / 3;
    const int test_cases = records / 3;
    const int meetings = records - requirements - test_cases;
    for (int i = 0; i < meetings; ++i) {
        const std::string n = std::to_string(i);
        meeting_minutes m;
        m.set_date(encode_date({2000 + i % 30, 1 + i % 12, 1 + i % 28}));
        m.get_present_list().add("Present " + n);
        m.get_present_list().add("Chair " + n);
        m.get_absent_list().add("Absent " + n);
        meeting_item item;
        item.set_description("Discussed point " + n);
        item.set_action("Follow up " + n);
        item.set_owner("Owner " + n);
        item.set_due(encode_date({2001 + i % 30, 1 + i % 12, 1 + i % 28}));
        item.set_completed(i % 2 == 0, encode_date({2002 + i % 30, 1 + i % 12, 1 + i % 28}));
        m.add_item(item);
        project.add_meeting(m);
    }
    for (int i = 0; i < requirements; ++i) {
        const std::string n = std::to_string(i);
        implemented_requirement r;
        r.set_number(i);
        r.set_heading("Requirement " + n);
        r.set_description("What requirement " + n + " asks for.");
        r.add_source_code(source_code("src/unit_" + n + ".cpp"));
        r.add_source_code(source_code("src/unit_" + n + ".h"));
        project.add_requirement(r);
    }
    for (int i = 0; i < test_cases; ++i) {
        const std::string n = std::to_string(i);
        test_case t;
        t.set_title("Test case " + n);
        condition pre;
        pre.set_brief("Given " + n);
        pre.set_description("The state before");
        t.add_precondition(pre);
        condition step;
        step.set_brief("When " + n);
        step.set_description("What is done");
        step.set_passed(true);
        t.add_step(step);
        condition post;
        post.set_brief("Then " + n);
        post.set_comment("Checked by hand");
        t.add_postcondition(post);
        project.add_test_case(t);
    }
    // Every record links to the next one in registry order, every tenth also to the
    // one half the project further on: 1.1 links per record.
    std::vector<linkable*> all;
    for (auto& m : project.meeting_list)
        all.push_back(&m);
    for (auto& r : project.requirement_list)
        all.push_back(&r);
    for (auto& t : project.test_case_list)
        all.push_back(&t);
    for (std::size_t i = 0; i < all.size(); ++i) {
        all[i]->add_link(all[(i + 1) % all.size()]);
        if (i % 10 == 0)
            all[i]->add_link(all[(i + all.size() / 2) % all.size()]);
    }
}
