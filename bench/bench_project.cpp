// Writing and reading whole projects: write_xml + save, and load + read_xml, for
// projects of 1,000 to 200,000 records (a third each of meetings, requirements and
// test cases; every record with two names, source files or conditions and one trace
// link). libxml2's own parse of the same file is timed alongside for comparison.
//
// The files stay in $TMPDIR/kova_bench/project_<records>.kva, so that other tools can
// be timed on the very same bytes: `model_bench --load FILE` does one load + read of
// FILE in a fresh process and nothing else, to compare with `xmllint --noout FILE`.

#include "System_tracking.h"
#include "conversions.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::string file_for(int records)
{
    const fs::path folder = fs::temp_directory_path() / "kova_bench";
    fs::create_directories(folder);
    return (folder / ("project_" + std::to_string(records) + ".kva")).string();
}

// Fills project with records records. Each record links to the next one in registry
// order (meetings, requirements, test cases), the last one to the first.
void fill(system_tracking& project, int records)
{
    const int requirements = records / 3;
    const int test_cases = records / 3;
    const int meetings = records - requirements - test_cases;
    for (int i = 0; i < meetings; ++i) {
        meeting_minutes m;
        m.set_date(encode_date({2000 + i % 30, 1 + i % 12, 1 + i % 28}));
        m.get_present_list().add("Present " + std::to_string(i));
        m.get_absent_list().add("Absent " + std::to_string(i));
        project.add_meeting(m);
    }
    for (int i = 0; i < requirements; ++i) {
        implemented_requirement r;
        r.set_number(i);
        r.set_heading("Requirement " + std::to_string(i));
        r.set_description("What requirement " + std::to_string(i) + " asks for.");
        r.add_source_code(source_code("src/unit_" + std::to_string(i) + ".cpp"));
        r.add_source_code(source_code("src/unit_" + std::to_string(i) + ".h"));
        project.add_requirement(r);
    }
    for (int i = 0; i < test_cases; ++i) {
        test_case t;
        t.set_title("Test case " + std::to_string(i));
        condition pre;
        pre.set_brief("Given " + std::to_string(i));
        pre.set_description("The state before");
        t.add_precondition(pre);
        condition step;
        step.set_brief("When " + std::to_string(i));
        step.set_description("What is done");
        step.set_passed(true);
        t.add_step(step);
        project.add_test_case(t);
    }
    std::vector<linkable*> all;
    for (auto& m : project.meeting_list)
        all.push_back(&m);
    for (auto& r : project.requirement_list)
        all.push_back(&r);
    for (auto& t : project.test_case_list)
        all.push_back(&t);
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i]->add_link(all[(i + 1) % all.size()]);
}

// One project per size, built once and kept for every run.
struct saved_project {
    xml_document document;
    system_tracking project;
    std::string path;
};

saved_project& project_of(int records)
{
    static std::map<int, std::unique_ptr<saved_project>> projects;
    auto& slot = projects[records];
    if (!slot) {
        set_short_date_format("%m/%d/%Y");
        slot = std::make_unique<saved_project>();
        slot->project.project_document = &slot->document;
        slot->path = file_for(records);
        fill(slot->project, records);
        slot->project.attach_document();
        slot->project.write_xml();
        slot->document.save_to_file(slot->path);
    }
    return *slot;
}

void write_and_save(benchmark::State& state)
{
    saved_project& p = project_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        p.project.attach_document();
        p.project.write_xml();
        p.document.save_to_file(p.path);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = static_cast<double>(fs::file_size(p.path));
}

void load_and_read(benchmark::State& state)
{
    const std::string path = project_of(static_cast<int>(state.range(0))).path;
    std::size_t read = 0;
    for (auto _ : state) {
        xml_document document;
        system_tracking project;
        document.load_from_file(path);
        project.project_document = &document;
        project.attach_document();
        project.read_xml();
        read = project.meeting_list.size() + project.requirement_list.size() + project.test_case_list.size();
    }
    if (read != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the file did not read back whole");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// libxml2 alone: parse the file into a tree and free it, as xmllint --noout does.
void libxml2_parse(benchmark::State& state)
{
    const std::string path = project_of(static_cast<int>(state.range(0))).path;
    for (auto _ : state) {
        xmlDocPtr doc = xmlReadFile(path.c_str(), nullptr, 0);
        benchmark::DoNotOptimize(doc);
        xmlFreeDoc(doc);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int records : {1000, 10000, 50000, 100000, 200000})
        b->Arg(records);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(write_and_save)->Apply(sizes);
BENCHMARK(load_and_read)->Apply(sizes);
BENCHMARK(libxml2_parse)->Apply(sizes);

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--load") {
        set_short_date_format("%m/%d/%Y");
        xml_document document;
        system_tracking project;
        document.load_from_file(argv[2]);
        project.project_document = &document;
        project.attach_document();
        project.read_xml();
        std::printf("%zu records\n",
                    project.meeting_list.size() + project.requirement_list.size() + project.test_case_list.size());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
