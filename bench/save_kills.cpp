// Saves of a project at real size, killed at random moments or run two at once, and
// what every name of the file holds afterwards (run by hand, see bench_project.cpp):
//   model_bench --kill RUNS [FOLDER]  RUNS saves of a 100,000-record project killed
//                                     at a random moment, for a plain file, for one
//                                     with a second hard link and for one in a folder
//                                     the saving user may not write (saved in place),
//                                     while the file is read again and again
//   model_bench --race RUNS [FOLDER]  two programs saving one file at the same moment
// FOLDER is $TMPDIR/kova_bench by default. Each file read must be the old text or the
// new one, byte for byte; after a race the file holds the text of a save that
// reported success, never that of one that was refused.

#include "save_kills.h"

#include "System_tracking.h"
#include "bench_fill.h"
#include "durable_save.h"
#include "platform_error.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int records = 100000;

struct project_in_memory {
    xml_document document;
    system_tracking project;
};

// A project of the bench's size whose name tells it apart.
void build(project_in_memory& p, const std::string& name)
{
    p.project.project_document = &p.document;
    fill(p.project, records);
    project_information details = p.project.information;
    details.set_name(name);
    p.project.set_information(details);
    p.project.attach_document();
    p.project.write_xml();
}

std::string read_all(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void write_all(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string folder_or_default(const char* folder)
{
    const fs::path path = folder ? fs::path(folder) : fs::temp_directory_path() / "kova_bench";
    fs::create_directories(path);
    return path.string();
}

int leftovers(const std::string& folder)
{
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder))
        n += e.path().filename().string().ends_with(".kova-save");
    return n;
}

} // namespace

namespace {

// Where the file of a kill run stands.
struct kill_case {
    const char* what;
    bool hard_linked;       // with a second name beside it
    bool read_only_folder;  // in a folder the saving user may not write: saved in place
};

// Saves in a child process, as the user nobody for a read-only folder when run as
// root (the folder is root's then), and gives its process id.
pid_t start_save(const project_in_memory& project, const std::string& path, const kill_case& c)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    if (c.read_only_folder && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        _exit(2);
    try {
        project.document.save_to_file(path);
    } catch (const platform_error& e) {
        std::fprintf(stderr, "save failed: %s\n", e.what());
        _exit(1);
    }
    _exit(0);
}

// Puts back the old text of the case's file, in a folder as the case has it.
void put_back(const std::string& folder, const std::string& path, const std::string& other,
              const std::string& old_bytes, const kill_case& c)
{
    if (c.read_only_folder) {
        // Written over in place, as the saving user could not replace it either; a root
        // folder holding nobody's file as root, the owner's read-only folder otherwise.
        chmod(folder.c_str(), 0755);
        write_all(path, old_bytes);
        if (geteuid() == 0) {
            if (chown(path.c_str(), 65534, 65534) != 0)
                std::perror("chown");
        } else {
            chmod(folder.c_str(), 0555);
        }
        return;
    }
    fs::remove(path);
    fs::remove(other);
    write_all(path, old_bytes);
    if (c.hard_linked)
        fs::create_hard_link(path, other);
}

} // namespace

int run_kills(int runs, const char* folder_argument)
{
    const std::string folder = folder_or_default(folder_argument) + "/kills";
    const std::string path = folder + "/project.kva";
    const std::string other = folder + "/other_name.kva";

    project_in_memory old_project, new_project;
    build(old_project, "Old text");
    build(new_project, "New text");
    const std::string old_bytes = old_project.document.save_to_string();
    const std::string new_bytes = new_project.document.save_to_string();
    std::printf("%d records, %zu bytes\n", records, new_bytes.size());

    std::mt19937 random(20261230);
    int failures = 0;
    const kill_case cases[] = {
        {"plain", false, false},
        {"hard-linked", true, false},
        {"read-only folder (saved in place)", false, true},
    };
    for (const kill_case& c : cases) {
        chmod(folder.c_str(), 0755);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // How long one save takes here: the kills fall anywhere in it.
        put_back(folder, path, other, old_bytes, c);
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        waitpid(start_save(new_project, path, c), &status, 0);
        const double save_time = seconds_since(start);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || read_all(path) != new_bytes) {
            std::printf("%s file: the save without a kill failed\n", c.what);
            ++failures;
            continue;
        }
        std::uniform_real_distribution<double> moment(0.0, save_time);

        int killed = 0, finished = 0, old_after = 0, new_after = 0, wrong_after = 0, other_wrong = 0;
        int reads = 0, reads_old = 0, reads_new = 0, reads_mixed = 0, most_leftovers = 0;
        for (int run = 0; run < runs; ++run) {
            // The file as the previous run left it, put back to the old text; a
            // leftover of the previous kill stays for this save to deal with.
            put_back(folder, path, other, old_bytes, c);
            const pid_t child = start_save(new_project, path, c);
            const double kill_at = moment(random);
            const auto began = std::chrono::steady_clock::now();
            // Meanwhile the file is read, as a second program loading it would.
            while (seconds_since(began) < kill_at) {
                const std::string read = read_all(path);
                ++reads;
                if (read == old_bytes)
                    ++reads_old;
                else if (read == new_bytes)
                    ++reads_new;
                else
                    ++reads_mixed;
            }
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            if (WIFSIGNALED(status))
                ++killed;
            else if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                ++finished;
            else
                ++failures;

            const std::string after = read_all(path);
            if (after == old_bytes)
                ++old_after;
            else if (after == new_bytes)
                ++new_after;
            else
                ++wrong_after;
            if (c.hard_linked && read_all(other) != old_bytes)
                ++other_wrong;
            most_leftovers = std::max(most_leftovers, leftovers(folder));
        }
        std::printf("%s file, %d runs (one save %.3f s): %d killed during the save, %d finished first; the file "
                    "then held the old text %d times, the new one %d times, anything else %d times%s; %d reads "
                    "during the saves: %d old, %d new, %d anything else; at most %d temporary file left\n",
                    c.what, runs, save_time, killed, finished, old_after, new_after, wrong_after,
                    c.hard_linked ? (", the other name held anything but the old text " + std::to_string(other_wrong) +
                                     " times")
                                        .c_str()
                                  : "",
                    reads, reads_old, reads_new, reads_mixed, most_leftovers);
        // A save in place can be torn by a kill: that is what its figures show, and
        // they count as no failure of the bench.
        if (!c.read_only_folder)
            failures += wrong_after + other_wrong + reads_mixed;
        failures += most_leftovers > (c.read_only_folder ? 0 : 1);

        // The next save after all those kills goes through and leaves no leftover.
        put_back(folder, path, other, old_bytes, c);
        waitpid(start_save(new_project, path, c), &status, 0);
        const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0 && read_all(path) == new_bytes &&
                           leftovers(folder) == 0;
        std::printf("  the save after the kills: %s\n", clean ? "whole, no temporary file left" : "WRONG");
        failures += !clean;
    }
    chmod(folder.c_str(), 0755);
    return failures == 0 ? 0 : 1;
}

int run_race(int runs, const char* folder_argument)
{
    const std::string folder = folder_or_default(folder_argument) + "/race";
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string path = folder + "/project.kva";
    project_in_memory first, second;
    build(first, "First saver");
    build(second, "Second saver");
    const std::string bytes[2] = {first.document.save_to_string(), second.document.save_to_string()};
    const xml_document* documents[2] = {&first.document, &second.document};
    write_all(path, "<project/>\r\n");

    int both = 0, one_refused = 0, wrong = 0;
    for (int run = 0; run < runs; ++run) {
        int pipes[2][2];
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            if (pipe(pipes[i]) != 0)
                return 1;
            children[i] = fork();
            if (children[i] == 0) {
                close(pipes[i][0]);
                // Reports whether the save succeeded and when it ended.
                char ok = 1;
                try {
                    documents[i]->save_to_file(path);
                } catch (const platform_error&) {
                    ok = 0;
                }
                if (write(pipes[i][1], &ok, 1) != 1)
                    _exit(2);
                _exit(0);
            }
            close(pipes[i][1]);
        }
        char ok[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            if (read(pipes[i][0], &ok[i], 1) != 1)
                ok[i] = 0;
            close(pipes[i][0]);
            waitpid(children[i], nullptr, 0);
        }
        // Two saves that both succeeded ran one after the other: the file holds the text
        // of one of them. A refused one must have left nothing of its own.
        const std::string held = read_all(path);
        both += ok[0] && ok[1];
        one_refused += ok[0] != ok[1];
        if (!((ok[0] && held == bytes[0]) || (ok[1] && held == bytes[1])))
            ++wrong;
    }
    std::printf("%d races of two %zu-byte saves: both succeeded %d times, one was refused %d times; the file held "
                "the text of a refused save or anything else %d times; %d temporary file left\n",
                runs, bytes[0].size(), both, one_refused, wrong, leftovers(folder));
    return wrong == 0 && leftovers(folder) == 0 ? 0 : 1;
}
