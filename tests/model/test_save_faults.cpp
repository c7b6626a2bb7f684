// The save's file calls under faults: each call failed in turn, short writes, the
// process killed before and after each call, leftovers of killed saves and a second
// save of the same file at the same time. The calls go through a recording shim put
// in place of the system's (current_save_calls()).
//
// The rule every case checks: after any failure or kill, every name of the file holds
// a whole version, old or new; a save that reports success leaves the new text under
// the saved name; a save that fails leaves no temporary file behind.

#include "model_test_support.h"

#include "durable_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using namespace kova_test;

namespace {

const std::string old_content = "<project>old, whole</project>\r\n";

struct call {
    std::string name;  // "open" (also of openat), "write", "fsync", ...
    std::string path;  // the file it works on (for a rename, the one renamed)
    int flags = 0;     // of an open
    std::string attribute;  // of a call on an extended attribute
};

// What the shim records and does. One at a time: the tests run one after another.
struct shim_state {
    std::vector<call> log;
    std::map<int, std::string> open_files;
    int fail_at = -1;  // the call that fails, counted from 0
    int fail_errno = EIO;
    int kill_at = -1;  // the call at which the process is killed
    bool kill_after = false;  // after the call has been made rather than before
    std::size_t longest_write = 0;  // when not 0, each write writes at most this much
    bool write_nothing = false;  // a write that writes nothing and reports no error
    std::function<void()> on_first_write;
    // Run before each call is made; a call for which fails_with gives an errno fails
    // with it (every time, not only at fail_at).
    std::function<void(const call&)> before;
    std::function<int(const call&)> fails_with;
};

shim_state* shim = nullptr;

// Records a call; true when it is to fail (errno set).
bool enter(const std::string& name, const std::string& path, int flags = 0, const std::string& attribute = "")
{
    const int index = static_cast<int>(shim->log.size());
    shim->log.push_back({name, path, flags, attribute});
    const call made = shim->log.back();
    if (index == shim->kill_at && !shim->kill_after)
        kill(getpid(), SIGKILL);
    if (shim->before)
        shim->before(made);
    if (index == shim->fail_at) {
        errno = shim->fail_errno;
        return true;
    }
    if (shim->fails_with) {
        if (const int reason = shim->fails_with(made); reason != 0) {
            errno = reason;
            return true;
        }
    }
    return false;
}

void leave()
{
    if (static_cast<int>(shim->log.size()) - 1 == shim->kill_at && shim->kill_after)
        kill(getpid(), SIGKILL);
}

std::string file_of(int fd)
{
    const auto found = shim->open_files.find(fd);
    return found == shim->open_files.end() ? "?" : found->second;
}

const save_calls& real() { return system_save_calls(); }

int shim_open(const char* path, int flags, mode_t mode)
{
    if (enter("open", path, flags))
        return -1;
    const int fd = real().open(path, flags, mode);
    if (fd >= 0)
        shim->open_files[fd] = path;
    leave();
    return fd;
}

int shim_openat(int folder, const char* name, int flags, mode_t mode)
{
    const std::string path = file_of(folder) + "/" + name;
    if (enter("open", path, flags))
        return -1;
    const int fd = real().openat(folder, name, flags, mode);
    if (fd >= 0)
        shim->open_files[fd] = path;
    leave();
    return fd;
}

ssize_t shim_write(int fd, const void* data, size_t size)
{
    if (shim->on_first_write) {
        auto hook = std::move(shim->on_first_write);
        shim->on_first_write = nullptr;
        hook();
    }
    if (enter("write", file_of(fd)))
        return -1;
    if (shim->write_nothing)
        return 0;
    const ssize_t n = real().write(fd, data, shim->longest_write ? std::min(size, shim->longest_write) : size);
    leave();
    return n;
}

ssize_t shim_pwrite(int fd, const void* data, size_t size, off_t offset)
{
    if (enter("pwrite", file_of(fd)))
        return -1;
    if (shim->write_nothing)
        return 0;
    const ssize_t n =
        real().pwrite(fd, data, shim->longest_write ? std::min(size, shim->longest_write) : size, offset);
    leave();
    return n;
}

// A call on a descriptor: recorded, failed or made.
template <class Call>
auto on_descriptor(const char* name, int fd, Call make, const std::string& attribute = "") -> decltype(make())
{
    if (enter(name, file_of(fd), 0, attribute))
        return -1;
    const auto r = make();
    leave();
    return r;
}

int shim_fsync(int fd) { return on_descriptor("fsync", fd, [&] { return real().fsync(fd); }); }
int shim_flock(int fd, int operation) { return on_descriptor("flock", fd, [&] { return real().flock(fd, operation); }); }
int shim_fchmod(int fd, mode_t mode) { return on_descriptor("fchmod", fd, [&] { return real().fchmod(fd, mode); }); }
int shim_fchown(int fd, uid_t owner, gid_t group)
{
    return on_descriptor("fchown", fd, [&] { return real().fchown(fd, owner, group); });
}
int shim_fallocate(int fd, int mode, off_t offset, off_t length)
{
    return on_descriptor("fallocate", fd, [&] { return real().fallocate(fd, mode, offset, length); });
}
int shim_ftruncate(int fd, off_t length)
{
    return on_descriptor("ftruncate", fd, [&] { return real().ftruncate(fd, length); });
}
ssize_t shim_flistxattr(int fd, char* list, size_t size)
{
    return on_descriptor("flistxattr", fd, [&] { return real().flistxattr(fd, list, size); });
}
ssize_t shim_fgetxattr(int fd, const char* name, void* value, size_t size)
{
    return on_descriptor("fgetxattr", fd, [&] { return real().fgetxattr(fd, name, value, size); }, name);
}
int shim_fsetxattr(int fd, const char* name, const void* value, size_t size, int flags)
{
    return on_descriptor("fsetxattr", fd, [&] { return real().fsetxattr(fd, name, value, size, flags); }, name);
}
int shim_fremovexattr(int fd, const char* name)
{
    return on_descriptor("fremovexattr", fd, [&] { return real().fremovexattr(fd, name); }, name);
}

int shim_close(int fd)
{
    const std::string path = file_of(fd);
    shim->open_files.erase(fd);
    // A failing close still closes the descriptor, as on Linux.
    const bool fails = enter("close", path);
    const int r = real().close(fd);
    leave();
    return fails ? -1 : r;
}

int shim_renameat(int from_folder, const char* from, int to_folder, const char* to)
{
    if (enter("rename", file_of(from_folder) + "/" + from))
        return -1;
    const int r = real().renameat(from_folder, from, to_folder, to);
    leave();
    return r;
}

int shim_unlinkat(int folder, const char* name, int flags)
{
    if (enter("unlink", file_of(folder) + "/" + name))
        return -1;
    const int r = real().unlinkat(folder, name, flags);
    leave();
    return r;
}

// Puts the shim in place of the system's calls for its lifetime.
class shimmed {
public:
    explicit shimmed(shim_state& state)
    {
        shim = &state;
        current_save_calls() =
            save_calls{shim_open,      shim_openat,    shim_write,      shim_pwrite,     shim_fsync,
                       shim_close,     shim_renameat,  shim_unlinkat,   shim_flock,      shim_fchmod,
                       shim_fchown,    shim_fallocate, shim_ftruncate,  shim_flistxattr, shim_fgetxattr,
                       shim_fsetxattr, shim_fremovexattr};
    }
    ~shimmed()
    {
        current_save_calls() = system_save_calls();
        shim = nullptr;
    }
    shimmed(const shimmed&) = delete;
    shimmed& operator=(const shimmed&) = delete;
};

int open_descriptors()
{
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                          std::filesystem::directory_iterator()));
}

// How the file stands before the save.
struct setup_case {
    const char* what;
    bool exists;
    bool hard_linked;  // a second name, other.kva, for the same file
};

const setup_case setups[] = {
    {"existing file", true, false},
    {"hard-linked file", true, true},
    {"new file", false, false},
};

// A folder with project.kva as the setup has it.
struct save_scene {
    temp_folder folder;
    std::string path = folder.file("project.kva");
    std::string other = folder.file("other.kva");
    std::string temp = temporary_for(path);
    const setup_case& setup;

    explicit save_scene(const setup_case& s) : setup(s)
    {
        if (!s.exists)
            return;
        write_bytes(path, old_content);
        chmod(path.c_str(), 0640);
        if (s.hard_linked)
            link(path.c_str(), other.c_str());
    }

    bool holds_old() const
    {
        return setup.exists ? read_bytes(path) == old_content : !std::filesystem::exists(path);
    }

    // The names the folder may hold with no save running.
    std::vector<std::string> names() const
    {
        std::vector<std::string> expected;
        if (setup.hard_linked)
            expected.push_back("other.kva");
        if (setup.exists)
            expected.push_back("project.kva");
        return expected;
    }
    std::vector<std::string> names_with_new() const
    {
        std::vector<std::string> expected = names();
        if (!setup.exists)
            expected.push_back("project.kva");
        return expected;
    }
    // The other name of a hard-linked file keeps the old text, whatever happened.
    void check_other_name() const
    {
        if (setup.hard_linked) {
            EXPECT_EQ(read_bytes(other), old_content) << setup.what;
        }
    }
};

// The calls that the save of document to path makes.
std::vector<call> recorded_save(const xml_document& document, const std::string& path)
{
    shim_state state;
    shimmed in_place(state);
    document.save_to_file(path);
    return state.log;
}

// The calls of one save that goes through.
std::vector<call> calls_of_a_save(const setup_case& setup)
{
    save_scene scene(setup);
    xml_document document;
    make_document(document, "new");
    return recorded_save(document, scene.path);
}

int index_of(const std::vector<call>& log, const std::string& name, const std::string& path)
{
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].name == name && log[i].path == path)
            return static_cast<int>(i);
    return -1;
}

int last_index_of(const std::vector<call>& log, const std::string& name, const std::string& path)
{
    for (std::size_t i = log.size(); i-- > 0;)
        if (log[i].name == name && log[i].path == path)
            return static_cast<int>(i);
    return -1;
}

std::string describe(const call& c) { return c.name + " " + c.path; }

// The start of the message of a save that fails at c: a file that cannot be made or
// put in place cannot be created, one whose text or attributes cannot be given to it
// cannot be written.
std::string failure_prefix(const call& c)
{
    static const std::vector<std::string> writing{"write",     "pwrite",    "fsync",     "fchmod",      "fallocate",
                                                  "ftruncate", "flistxattr", "fgetxattr", "fsetxattr", "fremovexattr"};
    const bool writes = std::find(writing.begin(), writing.end(), c.name) != writing.end();
    return writes ? "Cannot write file " : "Cannot create file ";
}

} // namespace

TEST(save_faults, calls_run_in_order_on_a_new_exclusive_temporary_file)
{
    for (const auto& setup : setups) {
        save_scene scene(setup);
        xml_document document;
        make_document(document, "new");
        const std::vector<call> log = recorded_save(document, scene.path);
        const std::string folder = scene.folder.path();
        ASSERT_FALSE(log.empty());

        // The folder is opened first, and the calls on its files are made relative to
        // it. The temporary file is made anew, never opened through a link.
        EXPECT_EQ(describe(log.front()), "open " + folder) << setup.what;
        EXPECT_NE(log.front().flags & O_DIRECTORY, 0) << setup.what;
        const int made = index_of(log, "open", scene.temp);
        ASSERT_EQ(made, 1) << setup.what;
        const int wanted = O_CREAT | O_EXCL | O_NOFOLLOW;
        EXPECT_EQ(log[made].flags & wanted, wanted) << setup.what;

        const int locked = index_of(log, "flock", scene.temp);
        const int first_write = index_of(log, "write", scene.temp);
        const int last_write = last_index_of(log, "write", scene.temp);
        const int synced = index_of(log, "fsync", scene.temp);
        const int renamed = index_of(log, "rename", scene.temp);
        const int folder_synced = index_of(log, "fsync", folder);
        EXPECT_TRUE(0 < locked && locked < first_write) << setup.what;
        EXPECT_TRUE(first_write >= 0 && last_write < synced) << setup.what;
        EXPECT_TRUE(synced < renamed) << setup.what;
        EXPECT_TRUE(renamed < folder_synced) << setup.what;
        // The saved file itself is opened for reading its attributes only: the old text
        // stays whole until the rename.
        for (const call& c : log) {
            if (c.name == "open" && c.path == scene.path) {
                EXPECT_EQ(c.flags & O_ACCMODE, O_RDONLY) << setup.what;
            }
        }
        EXPECT_EQ(read_bytes(scene.path), document.save_to_string()) << setup.what;
        EXPECT_EQ(scene.folder.entries(), scene.names_with_new()) << setup.what;
        scene.check_other_name();
    }
}

// Each call of the save fails in turn. Up to the rename the save fails and the file
// keeps its old text; after it the file holds the new one, and only a folder that
// cannot be flushed is told, as a save that may not outlast a crash of the system.
TEST(save_faults, each_call_failing_in_turn_leaves_a_whole_version)
{
    for (const auto& setup : setups) {
        const std::vector<call> clean = calls_of_a_save(setup);
        for (int errno_value : {EIO, ENOSPC}) {
            for (std::size_t at = 0; at < clean.size(); ++at) {
                save_scene scene(setup);
                const std::string folder = scene.folder.path();
                xml_document document;
                make_document(document, "new");
                const int descriptors = open_descriptors();
                shim_state state;
                state.fail_at = static_cast<int>(at);
                state.fail_errno = errno_value;
                std::string message = "(no error)";
                bool not_durable = false;
                {
                    shimmed in_place(state);
                    try {
                        document.save_to_file(scene.path);
                    } catch (const save_not_durable& e) {
                        message = e.what();
                        not_durable = true;
                    } catch (const platform_error& e) {
                        message = e.what();
                    }
                }
                ASSERT_GT(state.log.size(), at);
                const call& failed = state.log[at];
                const std::string what = std::string(setup.what) + ", " + describe(failed) + " failing with " +
                                         std::strerror(errno_value);
                const int renamed = index_of(state.log, "rename", scene.temp);
                const bool after_rename = renamed >= 0 && static_cast<int>(at) > renamed;
                EXPECT_EQ(open_descriptors(), descriptors) << what;

                if (failed.name == "fchown" || (failed.name == "close" && (after_rename || failed.path == scene.path))) {
                    // Keeping the owner is done where the system allows it; a close after
                    // the flushed rename, or of the old file read for its attributes,
                    // changes nothing of the file.
                    EXPECT_EQ(message, "(no error)") << what;
                    EXPECT_EQ(read_bytes(scene.path), document.save_to_string()) << what;
                } else if (after_rename) {
                    EXPECT_TRUE(failed.path == folder) << what;
                    EXPECT_TRUE(not_durable) << what;
                    EXPECT_EQ(message, "The project was saved to " + scene.path +
                                           ", but its folder could not be flushed to disk (" +
                                           std::strerror(errno_value) +
                                           "): after a crash of the system the file may hold its previous text.")
                        << what;
                    EXPECT_EQ(read_bytes(scene.path), document.save_to_string()) << what;
                    EXPECT_EQ(document.file_name(), scene.path) << what;
                } else {
                    EXPECT_FALSE(not_durable) << what;
                    EXPECT_EQ(message.rfind(failure_prefix(failed) + scene.path + ": ", 0), 0u)
                        << what << ": " << message;
                    EXPECT_NE(message.find(std::strerror(errno_value)), std::string::npos) << what << ": " << message;
                    EXPECT_TRUE(scene.holds_old()) << what;
                    EXPECT_EQ(document.file_name(), "") << what;
                }
                EXPECT_EQ(scene.folder.entries(),
                          message == "(no error)" || not_durable ? scene.names_with_new() : scene.names())
                    << what;
                scene.check_other_name();
            }
        }
    }
}

TEST(save_faults, short_writes_are_carried_on_and_a_write_of_nothing_is_a_full_disk)
{
    save_scene scene(setups[0]);
    xml_document document;
    make_document(document, "new");
    {
        shim_state state;
        state.longest_write = 1000;
        shimmed in_place(state);
        document.save_to_file(scene.path);
    }
    EXPECT_EQ(read_bytes(scene.path), document.save_to_string());

    xml_document next;
    make_document(next, "next");
    shim_state state;
    state.write_nothing = true;
    {
        shimmed in_place(state);
        EXPECT_EQ(error_of([&] { next.save_to_file(scene.path); }),
                  "Cannot write file " + scene.path + ": No space left on device");
    }
    EXPECT_EQ(read_bytes(scene.path), document.save_to_string());
    EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"});
}

// The save is killed before and after each of its calls. The file holds the old text
// until the rename has been made and the new one from then on; at most the one
// temporary file is left, and the next save goes through and removes it.
TEST(save_faults, killed_at_each_call_leaves_a_whole_version_and_one_leftover_at_most)
{
    for (const auto& setup : setups) {
        const std::vector<call> clean = calls_of_a_save(setup);
        for (std::size_t at = 0; at < clean.size(); ++at) {
            for (bool after : {false, true}) {
                save_scene scene(setup);
                xml_document document;
                make_document(document, "new");
                const std::string expected = document.save_to_string();
                const pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    rlimit none{0, 0};
                    setrlimit(RLIMIT_CORE, &none);
                    shim_state state;
                    state.kill_at = static_cast<int>(at);
                    state.kill_after = after;
                    shimmed in_place(state);
                    try {
                        document.save_to_file(scene.path);
                    } catch (...) {
                    }
                    _exit(0);
                }
                int status = 0;
                ASSERT_EQ(waitpid(child, &status, 0), child);
                const std::string what = std::string(setup.what) + ", killed " + (after ? "after " : "before ") +
                                         "call " + std::to_string(at) + ", " + clean[at].name;
                ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << what;

                const auto rename_at = static_cast<std::size_t>(
                    std::find_if(clean.begin(), clean.end(), [](const call& c) { return c.name == "rename"; }) -
                    clean.begin());
                const bool renamed = at > rename_at || (at == rename_at && after);
                if (renamed)
                    EXPECT_EQ(read_bytes(scene.path), expected) << what;
                else
                    EXPECT_TRUE(scene.holds_old()) << what;
                scene.check_other_name();
                std::vector<std::string> left = scene.folder.entries();
                std::erase(left, ".project.kva.kova-save");
                EXPECT_EQ(left, renamed ? scene.names_with_new() : scene.names()) << what;

                xml_document next;
                make_document(next, "next");
                EXPECT_EQ(error_of([&] { next.save_to_file(scene.path); }), "(no error)") << what;
                EXPECT_EQ(read_bytes(scene.path), next.save_to_string()) << what;
                EXPECT_EQ(scene.folder.entries(), scene.names_with_new()) << what;
                scene.check_other_name();
            }
        }
    }
}

TEST(save_faults, leftover_nobody_holds_is_removed_and_never_written_into)
{
    save_scene scene(setups[0]);
    // Left by a killed save, and given a second name meanwhile.
    write_bytes(scene.temp, "half a proj");
    const std::string kept = scene.folder.file("kept.txt");
    ASSERT_EQ(link(scene.temp.c_str(), kept.c_str()), 0);

    xml_document document;
    make_document(document, "new");
    document.save_to_file(scene.path);
    EXPECT_EQ(read_bytes(scene.path), document.save_to_string());
    EXPECT_EQ(read_bytes(kept), "half a proj");
    EXPECT_EQ(scene.folder.entries(), (std::vector<std::string>{"kept.txt", "project.kva"}));
}

TEST(save_faults, leftover_held_by_a_running_save_refuses_the_second_save)
{
    save_scene scene(setups[0]);
    write_bytes(scene.temp, "being written");
    // Another save holds it: a lock on a descriptor of its own.
    const int held = open(scene.temp.c_str(), O_RDWR);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);

    xml_document document;
    make_document(document, "new");
    EXPECT_EQ(error_of([&] { document.save_to_file(scene.path); }),
              "Cannot create file " + scene.path + ": another program is saving this file now (its temporary file " +
                  scene.temp + " is in use)");
    EXPECT_EQ(read_bytes(scene.path), old_content);
    EXPECT_EQ(read_bytes(scene.temp), "being written");
    EXPECT_EQ(document.file_name(), "");

    // Once it is let go, the next save takes its place.
    close(held);
    document.save_to_file(scene.path);
    EXPECT_EQ(read_bytes(scene.path), document.save_to_string());
    EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"});
}

// A second save of the same file begun while the first is writing is refused; the
// first one's text is what the file holds when it reports success.
TEST(save_faults, second_save_during_a_save_is_refused_and_the_first_one_stands)
{
    save_scene scene(setups[0]);
    xml_document first;
    make_document(first, "first");
    xml_document second;
    make_document(second, "second");
    std::string refused = "(not run)";
    shim_state state;
    state.on_first_write = [&] { refused = error_of([&] { second.save_to_file(scene.path); }); };
    {
        shimmed in_place(state);
        first.save_to_file(scene.path);
    }
    EXPECT_EQ(refused, "Cannot create file " + scene.path +
                           ": another program is saving this file now (its temporary file " + scene.temp +
                           " is in use)");
    EXPECT_EQ(read_bytes(scene.path), first.save_to_string());
    EXPECT_EQ(second.file_name(), "");

    second.save_to_file(scene.path);
    EXPECT_EQ(read_bytes(scene.path), second.save_to_string());
    EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"});
}

// What a save reports that is no failure: a folder that cannot be synced has nothing to
// sync, and a call interrupted by a signal is made again.
TEST(save_faults, interrupted_calls_and_a_folder_without_sync_are_no_failure)
{
    struct passing_case {
        const char* what;
        const char* call;
        bool of_folder;  // a call on the folder rather than on a file in it
        int reason;
        bool in_place;
    };
    const passing_case cases[] = {
        {"folder that cannot be synced", "fsync", true, EINVAL, false},
        {"write interrupted", "write", false, EINTR, false},
        {"write in place interrupted", "pwrite", false, EINTR, true},
    };
    for (const auto& c : cases) {
        save_scene scene(setups[0]);
        const std::string folder = scene.folder.path();
        xml_document document;
        make_document(document, "new");
        shim_state state;
        bool failed_once = false;
        state.fails_with = [&](const call& made) {
            if (c.in_place && made.name == "open" && made.path == scene.temp && (made.flags & O_CREAT))
                return EACCES;  // a folder that takes no new file
            if (made.name == c.call && (made.path == folder) == c.of_folder && !failed_once) {
                failed_once = true;
                return c.reason;
            }
            return 0;
        };
        std::string message;
        {
            shimmed in_place(state);
            message = error_of([&] { document.save_to_file(scene.path); });
        }
        EXPECT_TRUE(failed_once) << c.what;
        EXPECT_EQ(message, "(no error)") << c.what;
        EXPECT_EQ(read_bytes(scene.path), document.save_to_string()) << c.what;
        EXPECT_EQ(scene.folder.entries(), scene.names_with_new()) << c.what;
    }
}

// Between the create and the lock, another save may put the temporary file in place
// and free its name: the file this save then holds has no name to be renamed from, and
// the save starts again with a temporary file of its own.
TEST(save_faults, temporary_file_gone_from_its_name_before_the_lock_is_not_used)
{
    save_scene scene(setups[0]);
    const std::string aside = scene.folder.file("aside.kva");
    xml_document document;
    make_document(document, "new");
    shim_state state;
    bool moved = false;
    state.before = [&](const call& made) {
        if (made.name == "flock" && made.path == scene.temp && !moved) {
            moved = true;
            ASSERT_EQ(rename(scene.temp.c_str(), aside.c_str()), 0);
        }
    };
    std::string message;
    {
        shimmed in_place(state);
        message = error_of([&] { document.save_to_file(scene.path); });
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(message, "(no error)");
    EXPECT_EQ(read_bytes(scene.path), document.save_to_string());
    EXPECT_EQ(read_bytes(aside), "");
    EXPECT_EQ(scene.folder.entries(), (std::vector<std::string>{"aside.kva", "project.kva"}));
}

// On a file system without flock the exclusive create alone keeps saves apart; a
// leftover there cannot be told from a save running now, so it is named for the user
// to remove and left as it is.
TEST(save_faults, without_locks_the_save_goes_on_and_names_a_leftover)
{
    for (const int reason : {ENOLCK, EOPNOTSUPP, EINVAL}) {
        for (const bool leftover : {false, true}) {
            save_scene scene(setups[0]);
            if (leftover)
                write_bytes(scene.temp, "half a proj");
            xml_document document;
            make_document(document, "new");
            shim_state state;
            state.fails_with = [&](const call& made) { return made.name == "flock" ? reason : 0; };
            std::string message;
            {
                shimmed in_place(state);
                message = error_of([&] { document.save_to_file(scene.path); });
            }
            const std::string what = std::string(std::strerror(reason)) + (leftover ? ", leftover" : "");
            if (leftover) {
                EXPECT_EQ(message, "Cannot create file " + scene.path + ": the temporary file " + scene.temp +
                                       " of an earlier save is in the way, and without locks on this file system "
                                       "nothing tells whether a save is still writing it; remove it if no program "
                                       "is saving this file")
                    << what;
                EXPECT_EQ(read_bytes(scene.path), old_content) << what;
                EXPECT_EQ(read_bytes(scene.temp), "half a proj") << what;
            } else {
                EXPECT_EQ(message, "(no error)") << what;
                EXPECT_EQ(read_bytes(scene.path), document.save_to_string()) << what;
                EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"}) << what;
            }
        }
    }
}

namespace {

// How the folder refuses the rename's way of saving: it takes no new file, or it
// takes one but will not let it replace the old (a sticky folder).
enum class refusal { create, rename };

// A shim state that has the folder refuse as given.
void refuse(shim_state& state, const save_scene& scene, refusal how)
{
    state.fails_with = [&scene, how](const call& made) {
        if (how == refusal::create && made.name == "open" && made.path == scene.temp && (made.flags & O_CREAT))
            return EACCES;
        if (how == refusal::rename && made.name == "rename")
            return EPERM;
        return 0;
    };
}

ino_t inode_of(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// A file the user may write, in a folder that refuses the new file or its rename, is
// written in place: the same file gets the new text (every name of it), nothing is
// left beside it.
TEST(save_faults, folder_refusing_the_rename_saves_the_file_in_place)
{
    for (const refusal how : {refusal::create, refusal::rename}) {
        for (const auto& setup : {setups[0], setups[1]}) {
            save_scene scene(setup);
            const ino_t before = inode_of(scene.path);
            xml_document document;
            make_document(document, "new");
            shim_state state;
            refuse(state, scene, how);
            std::string message;
            {
                shimmed in_place(state);
                message = error_of([&] { document.save_to_file(scene.path); });
            }
            const std::string what = std::string(setup.what) + (how == refusal::create ? ", create" : ", rename");
            EXPECT_EQ(message, "(no error)") << what;
            EXPECT_EQ(read_bytes(scene.path), document.save_to_string()) << what;
            EXPECT_EQ(inode_of(scene.path), before) << what;
            if (setup.hard_linked) {
                EXPECT_EQ(read_bytes(scene.other), document.save_to_string()) << what;
            }
            EXPECT_EQ(scene.folder.entries(), scene.names()) << what;
            // Room is reserved before the first byte is written, and the file is cut to
            // the new length and flushed after the last.
            const int reserved = index_of(state.log, "fallocate", scene.path);
            const int first = index_of(state.log, "pwrite", scene.path);
            const int cut = index_of(state.log, "ftruncate", scene.path);
            const int synced = index_of(state.log, "fsync", scene.path);
            EXPECT_TRUE(0 <= reserved && reserved < first && first < cut && cut < synced) << what;

            // A shorter text leaves nothing of the longer one.
            xml_document shorter;
            make_project(shorter, "short");
            {
                shimmed in_place(state);
                message = error_of([&] { shorter.save_to_file(scene.path); });
            }
            EXPECT_EQ(message, "(no error)") << what;
            EXPECT_EQ(read_bytes(scene.path), shorter.save_to_string()) << what;
        }
    }
}

// Each call of a save in place fails in turn. Up to the reservation the file keeps its
// old text; once its bytes change, the message says the file may be torn.
TEST(save_faults, each_call_of_a_save_in_place_failing_in_turn)
{
    const std::string in_place_note =
        "; the file, which its folder lets be saved only in place, may now hold part of the new text";
    std::vector<call> clean;
    {
        save_scene scene(setups[0]);
        xml_document document;
        make_document(document, "new");
        shim_state state;
        refuse(state, scene, refusal::create);
        shimmed in_place(state);
        document.save_to_file(scene.path);
        clean = state.log;
    }
    // The folder is opened, the temporary file refused; the save in place follows.
    ASSERT_GT(clean.size(), 2u);
    ASSERT_EQ(clean[1].name, "open");
    ASSERT_NE(clean[1].flags & O_CREAT, 0);
    for (int errno_value : {EIO, ENOSPC}) {
        for (std::size_t at = 2; at < clean.size(); ++at) {
            save_scene scene(setups[0]);
            xml_document document;
            make_document(document, "new");
            const int descriptors = open_descriptors();
            shim_state state;
            refuse(state, scene, refusal::create);
            state.fail_at = static_cast<int>(at);
            state.fail_errno = errno_value;
            std::string message;
            {
                shimmed in_place(state);
                message = error_of([&] { document.save_to_file(scene.path); });
            }
            ASSERT_GT(state.log.size(), at);
            const call& failed = state.log[at];
            const std::string what = describe(failed) + " failing with " + std::strerror(errno_value);
            const std::string reason = std::strerror(errno_value);
            EXPECT_EQ(open_descriptors(), descriptors) << what;
            EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"}) << what;
            const auto first_write = std::find_if(clean.begin(), clean.end(),
                                                  [](const call& c) { return c.name == "pwrite"; }) -
                                     clean.begin();
            if (failed.name == "close") {
                EXPECT_EQ(message, "(no error)") << what;
                EXPECT_EQ(read_bytes(scene.path), document.save_to_string()) << what;
            } else if (static_cast<int>(at) < first_write) {
                EXPECT_EQ(message, failure_prefix(failed) + scene.path + ": " + reason) << what;
                EXPECT_EQ(read_bytes(scene.path), old_content) << what;
                EXPECT_EQ(document.file_name(), "") << what;
            } else {
                EXPECT_EQ(message, "Cannot write file " + scene.path + ": " + reason + in_place_note) << what;
                EXPECT_EQ(document.file_name(), "") << what;
            }
        }
    }
}

// Where the file system has no fallocate, the bytes beyond the old end are written
// first; when they do not fit, the file is cut back to its old text.
TEST(save_faults, save_in_place_without_fallocate_reserves_by_writing_the_growth_first)
{
    for (const bool disk_full : {false, true}) {
        save_scene scene(setups[0]);
        xml_document document;
        make_document(document, "new");
        const std::string bytes = document.save_to_string();
        shim_state state;
        int growth_writes = 0;
        state.fails_with = [&](const call& made) {
            if (made.name == "open" && made.path == scene.temp && (made.flags & O_CREAT))
                return EACCES;
            if (made.name == "fallocate")
                return EOPNOTSUPP;
            if (made.name == "pwrite" && disk_full && ++growth_writes == 2)
                return ENOSPC;
            return 0;
        };
        state.longest_write = 1000;
        std::string message;
        {
            shimmed in_place(state);
            message = error_of([&] { document.save_to_file(scene.path); });
        }
        if (disk_full) {
            EXPECT_EQ(message, "Cannot write file " + scene.path + ": No space left on device");
            EXPECT_EQ(read_bytes(scene.path), old_content);
        } else {
            EXPECT_EQ(message, "(no error)");
            EXPECT_EQ(read_bytes(scene.path), bytes);
        }
        EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"});
    }
}

namespace {

// Gives path the attribute user.note; false where the file system takes no user
// attributes.
bool note_on(const std::string& path, const std::string& note)
{
    return setxattr(path.c_str(), "user.note", note.data(), note.size(), 0) == 0;
}

} // namespace

// Each call that copies the extended attributes fails in turn: the save fails, the
// file keeps its old text, and the message names the attribute.
TEST(save_faults, each_attribute_call_failing_in_turn_leaves_the_old_text)
{
    std::vector<call> clean;
    {
        save_scene scene(setups[0]);
        if (!note_on(scene.path, "kept"))
            GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
        xml_document document;
        make_document(document, "new");
        clean = recorded_save(document, scene.path);
        EXPECT_EQ(attribute_of(scene.path, "user.note"), "kept");
    }
    const std::map<std::string, std::string> messages{
        {"flistxattr", "its extended attributes cannot be read: "},
        {"fgetxattr", "its extended attribute user.note cannot be read: "},
        {"fsetxattr", "its extended attribute user.note cannot be copied: "},
        {"fremovexattr", "the ACL its folder gives a new file cannot be taken off: "},
    };
    int tried = 0;
    for (std::size_t at = 0; at < clean.size(); ++at) {
        const auto expected = messages.find(clean[at].name);
        if (expected == messages.end())
            continue;
        ++tried;
        save_scene scene(setups[0]);
        ASSERT_TRUE(note_on(scene.path, "kept"));
        xml_document document;
        make_document(document, "new");
        shim_state state;
        state.fail_at = static_cast<int>(at);
        std::string message;
        {
            shimmed in_place(state);
            message = error_of([&] { document.save_to_file(scene.path); });
        }
        EXPECT_EQ(message, "Cannot write file " + scene.path + ": " + expected->second + "Input/output error")
            << clean[at].name;
        EXPECT_EQ(read_bytes(scene.path), old_content) << clean[at].name;
        EXPECT_EQ(attribute_of(scene.path, "user.note"), "kept") << clean[at].name;
        EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"}) << clean[at].name;
    }
    // Both sizes and values read, the value set, the folder's ACL taken off.
    EXPECT_EQ(tried, 6);
}

// An attribute of the security or trusted kind that the user may not set is left out;
// any other that cannot be set fails the save.
TEST(save_faults, attribute_the_user_may_not_set_is_left_out_only_when_restricted)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file a trusted attribute";
    struct restricted_case {
        const char* refused;  // the attribute whose set is refused with EPERM
        bool saves;
    };
    for (const auto& c : {restricted_case{"trusted.note", true}, restricted_case{"user.note", false}}) {
        save_scene scene(setups[0]);
        if (!note_on(scene.path, "kept"))
            GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
        ASSERT_EQ(setxattr(scene.path.c_str(), "trusted.note", "t", 1, 0), 0);
        xml_document document;
        make_document(document, "new");
        shim_state state;
        state.fails_with = [&](const call& made) {
            return made.name == "fsetxattr" && made.attribute == c.refused ? EPERM : 0;
        };
        std::string message;
        {
            shimmed in_place(state);
            message = error_of([&] { document.save_to_file(scene.path); });
        }
        if (c.saves) {
            EXPECT_EQ(message, "(no error)");
            EXPECT_EQ(read_bytes(scene.path), document.save_to_string());
            EXPECT_EQ(attribute_of(scene.path, "user.note"), "kept");
            EXPECT_EQ(attribute_of(scene.path, "trusted.note"), "(none)");
        } else {
            EXPECT_EQ(message, "Cannot write file " + scene.path +
                                   ": its extended attribute user.note cannot be copied: Operation not permitted");
            EXPECT_EQ(read_bytes(scene.path), old_content);
        }
    }
}
