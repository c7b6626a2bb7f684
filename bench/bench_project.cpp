// Writing and reading whole projects: write_xml + save, and load + read_xml, for
// projects of 1,000 to 200,000 records (bench_fill.h). libxml2's own parse of the same
// file is timed alongside for comparison, and the bytes of the saved file written to
// a file of its own with and without the two fsyncs of a save (write_file_synced,
// write_file_unsynced): what making a save durable costs.
//
// The files stay in $TMPDIR/kova_bench/project_<records>.kva, so that other tools can
// be timed on the very same bytes. Modes that run once in a fresh process:
//   model_bench --make RECORDS FILE   writes a project of that size to FILE
//   model_bench --load FILE           load + read of FILE (compare: xmllint --noout FILE)
//   model_bench --save FILE [OUT]     load + read, then write + save to OUT (FILE when
//                                     omitted), as Save after a load does (compare:
//                                     xmllint --format FILE > OUT)
//   model_bench --compare RECORDS...  for each size: makes the file, then times the
//                                     modes above and xmllint in child processes, in
//                                     turns, and prints the medians and their ratios
// --load and --save print the time of each step on stderr. --kill and --race kill
// saves at random moments and run two at once (save_kills.cpp).

#include "System_tracking.h"
#include "bench_fill.h"
#include "conversions.h"
#include "save_kills.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string file_for(int records)
{
    const fs::path folder = fs::temp_directory_path() / "kova_bench";
    fs::create_directories(folder);
    return (folder / ("project_" + std::to_string(records) + ".kva")).string();
}

std::string file_bytes(const std::string& path)
{
    std::string bytes(static_cast<std::size_t>(fs::file_size(path)), '\0');
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) {
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    return bytes;
}

// One project per size, built once and kept for every run.
struct saved_project {
    xml_document document;
    system_tracking project;
    std::string path;
};

void make_file(int records, const std::string& path)
{
    saved_project p;
    p.project.project_document = &p.document;
    fill(p.project, records);
    p.project.attach_document();
    p.project.write_xml();
    p.document.save_to_file(path);
}

saved_project& project_of(int records)
{
    static std::map<int, std::unique_ptr<saved_project>> projects;
    auto& slot = projects[records];
    if (!slot) {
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

// The bytes of the saved file written again and made durable, alone: what the two
// fsyncs of a save (the file's and its folder's) cost on top of the write.
void write_file(benchmark::State& state, bool sync)
{
    const std::string path = project_of(static_cast<int>(state.range(0))).path;
    const std::string bytes = file_bytes(path);
    const std::string copy = path + ".copy";
    for (auto _ : state) {
        const int fd = open(copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 || write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            state.SkipWithError("cannot write the copy");
        if (sync) {
            fsync(fd);
            const int folder = open(fs::path(copy).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            fsync(folder);
            close(folder);
        }
        close(fd);
    }
    unlink(copy.c_str());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void write_file_unsynced(benchmark::State& state) { write_file(state, false); }
void write_file_synced(benchmark::State& state) { write_file(state, true); }

void sizes(benchmark::internal::Benchmark* b)
{
    for (int records : {1000, 10000, 50000, 100000, 200000})
        b->Arg(records);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(write_and_save)->Apply(sizes);
BENCHMARK(load_and_read)->Apply(sizes);
BENCHMARK(libxml2_parse)->Apply(sizes);
BENCHMARK(write_file_unsynced)->Apply(sizes);
BENCHMARK(write_file_synced)->Apply(sizes);

// ---- single runs in a fresh process ------------------------------------------------

// Wall and CPU (user + system) seconds.
struct run_time {
    double cpu = 0;
    double wall = 0;
};

run_time operator-(run_time a, const run_time& b)
{
    a.cpu -= b.cpu;
    a.wall -= b.wall;
    return a;
}

run_time now()
{
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    run_time t;
    t.cpu = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) / 1e9;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    return t;
}

std::size_t records_of(const system_tracking& project)
{
    return project.meeting_list.size() + project.requirement_list.size() + project.test_case_list.size();
}

// Load + read of path, and with out also write + save to out. Prints the records read
// on stdout, then one line per step: its name, CPU and wall seconds.
int run_load(const std::string& path, const std::string* out)
{
    std::vector<std::pair<const char*, run_time>> steps;
    run_time start = now();
    auto step = [&](const char* name) {
        const run_time end = now();
        steps.emplace_back(name, end - start);
        start = end;
    };
    xml_document document;
    system_tracking project;
    document.load_from_file(path);
    step("load");
    project.project_document = &document;
    project.attach_document();
    project.read_xml();
    step("read");
    if (out) {
        project.attach_document();
        project.write_xml();
        step("write");
        document.save_to_file(*out);
        step("save");
    }
    std::printf("%zu records\n", records_of(project));
    for (const auto& [name, t] : steps)
        std::printf("%s %.4f %.4f\n", name, t.cpu, t.wall);
    return 0;
}

// Runs args in a child process with stdout to out (or nowhere); its CPU time from
// wait4 and its wall time.
run_time run_child(const std::vector<std::string>& args, const std::string& out)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.empty() ? "/dev/null" : out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    run_time t;
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    t.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return t;
}

// The step times that run_load printed into the file at path.
std::map<std::string, run_time> steps_in(const std::string& path)
{
    std::map<std::string, run_time> steps;
    std::FILE* f = std::fopen(path.c_str(), "r");
    char name[32];
    run_time t;
    if (f) {
        std::fscanf(f, "%*s records ");
        while (std::fscanf(f, "%31s %lf %lf ", name, &t.cpu, &t.wall) == 3)
            steps[name] = t;
        std::fclose(f);
    }
    return steps;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// For each size: makes the file, then runs in turns, rounds times, load + read (a whole
// process), xmllint --noout, load + read + write + save (a whole process, of which
// write + save is what Save after a load does) and xmllint --format, and prints the
// medians of their CPU seconds and the ratios of ours to xmllint's; the ratios of the
// wall times follow in brackets.
int run_compare(const std::vector<int>& sizes_to_run, int rounds)
{
    const char* self = "/proc/self/exe";
    std::printf("CPU seconds, medians of %d rounds; [ratio of wall times]\n", rounds);
    std::printf("%8s %9s | %6s %6s %6s %6s | %6s %6s %6s %6s | %6s %6s %6s %6s\n", "records", "MB", "l+r", "noout",
                "ratio", "[wall]", "w+s", "format", "ratio", "[wall]", "load", "read", "write", "save");
    for (int records : sizes_to_run) {
        const std::string path = file_for(records);
        const std::string out = path + ".out";
        const std::string steps_file = path + ".steps";
        make_file(records, path);
        enum { load_read, noout, write_save, format, load, read, write, save, kinds };
        std::vector<double> cpu[kinds], wall[kinds];
        for (int r = 0; r < rounds; ++r) {
            run_time t[kinds];
            t[load_read] = run_child({self, "--load", path}, "");
            t[noout] = run_child({"xmllint", "--noout", path}, "");
            run_child({self, "--save", path, out}, steps_file);
            auto steps = steps_in(steps_file);
            t[load] = steps["load"];
            t[read] = steps["read"];
            t[write] = steps["write"];
            t[save] = steps["save"];
            t[write_save].cpu = t[write].cpu + t[save].cpu;
            t[write_save].wall = t[write].wall + t[save].wall;
            t[format] = run_child({"xmllint", "--format", path}, out);
            for (int k = 0; k < kinds; ++k) {
                cpu[k].push_back(t[k].cpu);
                wall[k].push_back(t[k].wall);
            }
        }
        double c[kinds], w[kinds];
        for (int k = 0; k < kinds; ++k) {
            c[k] = median(cpu[k]);
            w[k] = median(wall[k]);
        }
        std::printf("%8d %9.1f | %6.3f %6.3f %6.2f [%4.2f] | %6.3f %6.3f %6.2f [%4.2f] | %6.3f %6.3f %6.3f %6.3f\n",
                    records, static_cast<double>(fs::file_size(path)) / 1e6, c[load_read], c[noout],
                    c[load_read] / c[noout], w[load_read] / w[noout], c[write_save], c[format],
                    c[write_save] / c[format], w[write_save] / w[format], c[load], c[read], c[write], c[save]);
        std::fflush(stdout);
        fs::remove(out);
        fs::remove(steps_file);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    set_short_date_format("%m/%d/%Y");
    const std::string mode = argc >= 2 ? argv[1] : "";
    if (mode == "--make" && argc == 4) {
        make_file(std::atoi(argv[2]), argv[3]);
        return 0;
    }
    if (mode == "--load" && argc == 3)
        return run_load(argv[2], nullptr);
    if (mode == "--save" && (argc == 3 || argc == 4)) {
        const std::string out = argv[argc - 1];
        return run_load(argv[2], &out);
    }
    if ((mode == "--kill" || mode == "--race") && (argc == 3 || argc == 4))
        return (mode == "--kill" ? run_kills : run_race)(std::atoi(argv[2]), argc == 4 ? argv[3] : nullptr);
    if (mode == "--compare" && argc >= 3) {
        std::vector<int> records;
        for (int i = 2; i < argc; ++i)
            records.push_back(std::atoi(argv[i]));
        const char* rounds = std::getenv("KOVA_BENCH_ROUNDS");
        return run_compare(records, rounds ? std::max(1, std::atoi(rounds)) : 5);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
