// Saving where a team keeps its projects: folders of another user's, sticky folders,
// files with ACLs and extended attributes, long names and long paths, and what stands
// in a save's way there. A case that needs a second user runs its save in a child
// process that becomes the user nobody when the tests run as root; run by an ordinary
// user, the folder is made read-only by its owner instead, or the case is skipped.

#include "model_test_support.h"

#include "durable_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

using namespace kova_test;

namespace {

const std::string old_content = "<project>old, whole</project>\r\n";
constexpr uid_t nobody = 65534;

bool as_root() { return geteuid() == 0; }

// A document some kilobytes long.
// Runs step in a child process, as the user nobody when as_nobody, stopped by an alarm
// should it block, and gives the message of what it threw: "(no error)" when nothing.
template <class F>
std::string in_child(bool as_nobody, F step)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return "(no pipe)";
    const pid_t child = fork();
    if (child < 0)
        return "(no fork)";
    if (child == 0) {
        close(pipe_fds[0]);
        alarm(10);
        if (as_nobody && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0))
            _exit(2);
        const std::string message = error_of(step);
        if (write(pipe_fds[1], message.data(), message.size()) != static_cast<ssize_t>(message.size()))
            _exit(3);
        _exit(0);
    }
    close(pipe_fds[1]);
    std::string message;
    char buffer[512];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        message.append(buffer, static_cast<std::size_t>(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status))
        return "(child killed by signal " + std::to_string(WTERMSIG(status)) + ")";
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "(child failed with " + std::to_string(WEXITSTATUS(status)) + ")";
    return message;
}

// A folder the saving user may not write, holding files the user may write: as root,
// a folder of root's (0755) and files of nobody's; otherwise a folder its owner has
// made read-only (0555).
struct read_only_folder {
    temp_folder folder;
    std::string path = folder.file("project.kva");
    const bool as_nobody = as_root();

    // The file with the old text, the user's own and writable for them.
    void make_file(mode_t mode = 0644)
    {
        write_bytes(path, old_content);
        chmod(path.c_str(), mode);
        if (as_nobody) {
            EXPECT_EQ(chown(path.c_str(), nobody, nobody), 0);
        }
    }
    void close_folder() { EXPECT_EQ(chmod(folder.path().c_str(), as_nobody ? 0755 : 0555), 0); }
    ~read_only_folder() { chmod(folder.path().c_str(), 0700); }

    template <class F>
    std::string save(F step)
    {
        return in_child(as_nobody, step);
    }
};

} // namespace

// The user's file in a folder that takes no new file is written in place: the same
// file, its owner and mode as they were, nothing left beside it.
TEST(save_shared_folders, users_file_in_a_folder_they_may_not_write_is_saved_in_place)
{
    read_only_folder scene;
    scene.make_file();
    const struct stat before = stat_of(scene.path);
    scene.close_folder();

    xml_document document;
    make_document(document, "new");
    EXPECT_EQ(scene.save([&] { document.save_to_file(scene.path); }), "(no error)");
    EXPECT_EQ(read_bytes(scene.path), document.save_to_string());
    const struct stat after = stat_of(scene.path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"});

    // A shorter text is cut to its length.
    xml_document shorter;
    make_project(shorter, "short");
    EXPECT_EQ(scene.save([&] { shorter.save_to_file(scene.path); }), "(no error)");
    EXPECT_EQ(read_bytes(scene.path), shorter.save_to_string());
}

// Where neither the folder nor the file can take the text, the message names the
// folder; a new file in such a folder too.
TEST(save_shared_folders, folder_that_takes_no_new_file_is_named_when_the_file_cannot_be_written)
{
    read_only_folder scene;
    write_bytes(scene.path, old_content);
    // Root's own file for nobody; the owner's read-only file otherwise.
    chmod(scene.path.c_str(), scene.as_nobody ? 0644 : 0444);
    scene.close_folder();
    const std::string folder = scene.folder.path();
    xml_document document;
    make_document(document, "new");

    EXPECT_EQ(scene.save([&] { document.save_to_file(scene.path); }),
              "Cannot create file " + scene.path + ": neither the file nor its folder " + folder +
                  " may be written (Permission denied)");
    EXPECT_EQ(read_bytes(scene.path), old_content);

    const std::string fresh = scene.folder.file("new.kva");
    EXPECT_EQ(scene.save([&] { document.save_to_file(fresh); }),
              "Cannot create file " + fresh + ": its folder " + folder + " takes no new file (Permission denied)");
    EXPECT_EQ(scene.folder.entries(), std::vector<std::string>{"project.kva"});
}

// In a sticky folder only a file's owner may replace it: another user's file that
// everyone may write is saved in place, and keeps its owner.
TEST(save_shared_folders, writable_file_of_another_user_in_a_sticky_folder_is_saved_in_place)
{
    if (!as_root())
        GTEST_SKIP() << "needs root to make a file of another user";
    temp_folder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
    const std::string path = folder.file("shared.kva");
    write_bytes(path, old_content);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    const struct stat before = stat_of(path);

    xml_document document;
    make_document(document, "new");
    EXPECT_EQ(in_child(true, [&] { document.save_to_file(path); }), "(no error)");
    EXPECT_EQ(read_bytes(path), document.save_to_string());
    const struct stat after = stat_of(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, 0u);
    EXPECT_EQ(after.st_mode & 07777, 0666u);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"shared.kva"});
}

// A temporary file another user's killed save left in a sticky folder cannot be
// removed by this user: the message names it, and its maker.
TEST(save_shared_folders, leftover_of_another_user_that_cannot_be_removed_is_named)
{
    if (!as_root())
        GTEST_SKIP() << "needs root to make files of two other users";
    struct leftover_case {
        mode_t mode;
        std::string reason;
    };
    for (const auto& c : {leftover_case{0644, " cannot be removed: Operation not permitted"},
                          leftover_case{0600, " cannot be opened: Permission denied; remove it if no program is "
                                              "saving this file"}}) {
        temp_folder folder;
        ASSERT_EQ(chmod(folder.path().c_str(), 01777), 0);
        const std::string path = folder.file("shared.kva");
        write_bytes(path, old_content);
        ASSERT_EQ(chmod(path.c_str(), 0666), 0);
        const std::string temp = temporary_for(path);
        write_bytes(temp, "half a proj");
        ASSERT_EQ(chmod(temp.c_str(), c.mode), 0);
        ASSERT_EQ(chown(temp.c_str(), 5000, 5000), 0);

        xml_document document;
        make_document(document, "new");
        EXPECT_EQ(in_child(true, [&] { document.save_to_file(path); }),
                  "Cannot create file " + path + ": the temporary file " + temp +
                      " of an earlier save (made by user id 5000)" + c.reason);
        EXPECT_EQ(read_bytes(path), old_content);
        EXPECT_EQ(read_bytes(temp), "half a proj");
    }
}

namespace {

// The bytes of an access ACL: owner rw-, user nobody rw-, group r--, mask rw-,
// others r-- (the kernel's posix_acl_xattr layout, version 2).
std::string acl_with_nobody()
{
    struct entry {
        std::uint16_t tag, perm;
        std::uint32_t id;
    };
    const std::uint32_t version = 2;
    const entry entries[] = {{0x01, 6, 0xffffffff}, {0x02, 6, nobody}, {0x04, 4, 0xffffffff},
                             {0x10, 6, 0xffffffff}, {0x20, 4, 0xffffffff}};
    std::string bytes(reinterpret_cast<const char*>(&version), sizeof version);
    bytes.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return bytes;
}

// The bytes of a default ACL giving nobody r-- to every new file of a folder.
std::string default_acl_reading_for_nobody()
{
    std::string bytes = acl_with_nobody();
    bytes[4 + 8 + 2] = 4;  // user nobody: r--
    return bytes;
}

} // namespace

// The new file gets the old one's extended attributes: its ACL (so that the user it
// names may still write the project) and the user's own.
TEST(save_shared_folders, acl_and_extended_attributes_survive_a_save)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    const std::string acl = acl_with_nobody();
    if (setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        setxattr(path.c_str(), "user.note", "reviewed", 8, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no ACLs or user attributes: "
                     << std::strerror(errno);
    const mode_t mode = stat_of(path).st_mode & 07777;
    ASSERT_EQ(mode, 0664u);

    xml_document document;
    make_document(document, "new");
    document.save_to_file(path);
    EXPECT_EQ(read_bytes(path), document.save_to_string());
    EXPECT_EQ(attribute_of(path, "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute_of(path, "user.note"), "reviewed");
    EXPECT_EQ(stat_of(path).st_mode & 07777, mode);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"project.kva"});
}

// A folder's default ACL is for new files: a file saved there that had no ACL gets
// none.
TEST(save_shared_folders, folder_default_acl_is_not_given_to_a_saved_file)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    const std::string acl = default_acl_reading_for_nobody();
    if (setxattr(folder.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no ACLs: " << std::strerror(errno);

    xml_document document;
    make_document(document, "new");
    document.save_to_file(path);
    EXPECT_EQ(read_bytes(path), document.save_to_string());
    EXPECT_EQ(attribute_of(path, "system.posix_acl_access"), "(none)");
    EXPECT_EQ(stat_of(path).st_mode & 07777, 0640u);
}

// A set-user and set-group file saved keeps both bits: they are given after the owner,
// whose change clears them.
TEST(save_shared_folders, set_id_file_keeps_its_bits)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    if (as_root()) {
        ASSERT_EQ(chown(path.c_str(), 5000, 5000), 0);
    }
    ASSERT_EQ(chmod(path.c_str(), 06755), 0);
    const struct stat before = stat_of(path);
    ASSERT_EQ(before.st_mode & 07777, 06755u);

    xml_document document;
    make_document(document, "new");
    document.save_to_file(path);
    const struct stat after = stat_of(path);
    EXPECT_EQ(after.st_mode & 07777, 06755u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(read_bytes(path), document.save_to_string());
}

// A named pipe at the temporary file's name is refused without blocking the save.
TEST(save_shared_folders, named_pipe_at_the_temporary_name_is_refused_without_blocking)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    const std::string temp = temporary_for(path);
    ASSERT_EQ(mkfifo(temp.c_str(), 0600), 0);
    xml_document document;
    make_document(document, "new");
    EXPECT_EQ(in_child(false, [&] { document.save_to_file(path); }),
              "Cannot create file " + path + ": the temporary file " + temp +
                  " is in the way: it is a named pipe (FIFO), not a regular file");
    EXPECT_EQ(read_bytes(path), old_content);
}

// Two names that share their first 244 bytes have temporary files of their own: one
// saves while the other is being saved.
TEST(save_shared_folders, long_names_sharing_their_beginning_have_temporary_files_of_their_own)
{
    temp_folder folder;
    const std::string common(244, 'n');
    const std::string first = folder.file(common + "1.kva");
    const std::string second = folder.file(common + "2.kva");
    ASSERT_NE(temporary_for(first), temporary_for(second));
    for (const std::string& path : {first, second}) {
        const std::string temp = temporary_for(path);
        EXPECT_EQ(temp.rfind(folder.path() + "/.", 0), 0u);
        EXPECT_LE(temp.size() - folder.path().size() - 1, 255u);
    }
    // Not even with a name as long as a cut one and holding its beginning and hash.
    const std::string cut_name = temporary_for(first).substr(folder.path().size() + 2);
    const std::string look_alike = folder.file(cut_name.substr(0, cut_name.size() - 10));
    EXPECT_NE(temporary_for(look_alike), temporary_for(first));

    // The first one's save is running: its temporary file is held.
    const int held = open(temporary_for(first).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    xml_document document;
    make_document(document, "second");
    EXPECT_EQ(error_of([&] { document.save_to_file(second); }), "(no error)");
    EXPECT_EQ(read_bytes(second), document.save_to_string());
    close(held);
    unlink(temporary_for(first).c_str());
}

// Every path that loads also saves: up to the longest path the system opens (4,095
// bytes), though the temporary file's path is longer.
TEST(save_shared_folders, longest_paths_save_and_load)
{
    temp_folder folder;
    for (const std::size_t length : {4085u, 4090u, 4095u}) {
        // Folders of 200-byte names down to where the file's name fits.
        std::string path = folder.path();
        for (int level = 0; path.size() + 1 + 200 + 1 + 10 <= length; ++level) {
            path += "/" + std::string(200, static_cast<char>('a' + level % 26));
            ASSERT_TRUE(mkdir(path.c_str(), 0700) == 0 || errno == EEXIST) << path.size();
        }
        path += "/" + std::string(length - path.size() - 1 - 4, 'f') + ".kva";
        ASSERT_EQ(path.size(), length);
        xml_document document;
        make_document(document, "long" + std::to_string(length));
        EXPECT_EQ(error_of([&] { document.save_to_file(path); }), "(no error)") << length;
        EXPECT_EQ(error_of([&] { document.save_to_file(path); }), "(no error)") << length;
        xml_document loaded;
        EXPECT_EQ(error_of([&] { loaded.load_from_file(path); }), "(no error)") << length;
        EXPECT_EQ(loaded.save_to_string(), document.save_to_string()) << length;
    }
}

// A new file gets the mode every new file gets there: the umask's, or the folder's
// default ACL.
TEST(save_shared_folders, new_file_gets_the_mode_of_any_new_file)
{
    temp_folder folder;
    xml_document document;
    make_project(document, "new");
    const mode_t previous = umask(027);
    const std::string path = folder.file("project.kva");
    const std::string message = error_of([&] { document.save_to_file(path); });
    umask(previous);
    EXPECT_EQ(message, "(no error)");
    EXPECT_EQ(stat_of(path).st_mode & 07777, 0640u);

    const std::string acl = default_acl_reading_for_nobody();
    if (setxattr(folder.path().c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no ACLs: " << std::strerror(errno);
    const std::string shared = folder.file("shared.kva");
    document.save_to_file(shared);
    // The default ACL's entries, masked by rw- for the group class: 0664.
    EXPECT_EQ(stat_of(shared).st_mode & 07777, 0664u);
    EXPECT_NE(attribute_of(shared, "system.posix_acl_access"), "(none)");
}

// A file capability (security.capability) stays when root saves the file, given after
// the owner, whose change drops it; a user who may not set one saves the file without.
TEST(save_shared_folders, file_capability_is_kept_by_root_and_left_out_by_a_user)
{
    if (!as_root())
        GTEST_SKIP() << "needs root to give a file a capability";
    temp_folder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    // Revision 2, the capability to bind low ports permitted.
    const std::uint32_t capability[5] = {0x02000000, 1u << 10, 0, 0, 0};
    const std::string bytes(reinterpret_cast<const char*>(capability), sizeof capability);
    if (setxattr(path.c_str(), "security.capability", bytes.data(), bytes.size(), 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no file capabilities: " << std::strerror(errno);

    xml_document document;
    make_document(document, "new");
    document.save_to_file(path);
    EXPECT_EQ(attribute_of(path, "security.capability"), bytes);
    EXPECT_EQ(stat_of(path).st_uid, nobody);

    xml_document next;
    make_document(next, "next");
    EXPECT_EQ(in_child(true, [&] { next.save_to_file(path); }), "(no error)");
    EXPECT_EQ(read_bytes(path), next.save_to_string());
    EXPECT_EQ(attribute_of(path, "security.capability"), "(none)");
}
