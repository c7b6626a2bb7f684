#include "durable_save.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

int system_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int system_openat(int folder, const char* name, int flags, mode_t mode) { return ::openat(folder, name, flags, mode); }

save_calls system_calls()
{
    return save_calls{system_open, system_openat, ::write,     ::pwrite,     ::fsync,     ::close,
                      ::renameat,  ::unlinkat,    ::flock,     ::fchmod,     ::fchown,    ::fallocate,
                      ::ftruncate, ::flistxattr,  ::fgetxattr, ::fsetxattr,  ::fremovexattr};
}

const save_calls real_calls = system_calls();
save_calls calls = real_calls;

// Every failing call's errno is taken into a local at once and handed on: building a
// message allocates, and an allocation may change errno.
std::string errno_text(int reason) { return std::strerror(reason); }

// A save of path that cannot go on, for reason.
[[noreturn]] void cannot_create(const std::string& path, int reason)
{
    throw platform_error("Cannot create file " + path + ": " + errno_text(reason));
}

[[noreturn]] void cannot_create(const std::string& path, const std::string& why)
{
    throw platform_error("Cannot create file " + path + ": " + why);
}

// What a file that is not a regular file is, for the messages that refuse it.
std::string not_regular(mode_t mode)
{
    const char* what = S_ISDIR(mode)    ? "a folder"
                       : S_ISFIFO(mode) ? "a named pipe (FIFO)"
                       : S_ISSOCK(mode) ? "a socket"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                                        : "of an unknown kind";
    return std::string("it is ") + what + ", not a regular file";
}

std::string folder_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string name_of(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The file a save writes: path with the symbolic links that name it followed, so that
// the link stays and the file it points to gets the new text; a dangling link names
// the file to create.
std::string save_target(const std::string& path)
{
    std::string target = path;
    for (int links = 0;; ++links) {
        struct stat info;
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return target;
        if (links == 40)
            cannot_create(path, ELOOP);
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 256, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0) {
            const int reason = errno;
            cannot_create(path, reason);
        }
        link.resize(static_cast<std::size_t>(n));
        target = !link.empty() && link[0] == '/' ? link : folder_of(target) + "/" + link;
    }
}

// A descriptor the save made, closed through the call table when it goes.
class descriptor {
public:
    explicit descriptor(int fd = -1) : fd_(fd) {}
    ~descriptor() { reset(); }
    descriptor(const descriptor&) = delete;
    descriptor& operator=(const descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            calls.close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

// Whether fd is the file that name names in folder now.
bool names(int folder, int fd, const std::string& name)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// A file system without flock (some network and FUSE file systems) says so in one of
// these ways.
bool no_locks(int reason) { return reason == ENOLCK || reason == EOPNOTSUPP || reason == EINVAL; }

// Who made a leftover temporary file, when it was not the saving user.
std::string made_by(int folder, const std::string& name)
{
    struct stat info;
    if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || info.st_uid == geteuid())
        return "";
    return " (made by user id " + std::to_string(info.st_uid) + ")";
}

// The folder of a save: where the temporary file goes and what is flushed at the end.
struct save_folder {
    std::string path;
    descriptor fd;
    int flush_error = 0;  // why it cannot be flushed, when it cannot
};

// Opens the folder path for the save of file. A folder the user may write and search
// but not read (mode -wx) is opened by path only: that is enough for the calls made
// relative to it, not for flushing it, which the save then reports.
void open_folder(save_folder& folder, const std::string& file)
{
    const int fd = calls.open(folder.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    const int reason = errno;
    if (fd >= 0) {
        folder.fd.reset(fd);
        return;
    }
    if (reason != EACCES)
        cannot_create(file, reason);
    const int by_path = calls.open(folder.path.c_str(), O_PATH | O_CLOEXEC, 0);
    const int path_reason = errno;
    if (by_path < 0)
        cannot_create(file, path_reason);
    folder.fd.reset(by_path);
    folder.flush_error = reason;
}

// Creates the temporary file of a save of path (named name in folder, temp in
// messages) and locks it. One that an earlier save left behind when it was killed,
// which nobody holds any more, is removed first; one that is held belongs to a save
// running now, which this one leaves alone. On a file system without locks the
// exclusive create alone keeps two saves apart, and a leftover, which nothing tells
// from a save running now, is left for the user to remove.
// Returns -1 with refused set when the folder takes no new file.
int claim_temporary(int folder, const std::string& name, const std::string& temp, const std::string& path,
                    mode_t mode, int& refused)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int created = calls.openat(folder, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        const int create_error = errno;
        if (created < 0 && create_error != EEXIST) {
            if (create_error == EACCES || create_error == EPERM) {
                refused = create_error;
                return -1;
            }
            cannot_create(path, create_error);
        }
        int fd = created;
        if (fd < 0) {
            // Without blocking: a named pipe put there would block a plain open.
            fd = calls.openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
            const int open_error = errno;
            if (fd < 0 && open_error == ENOENT)
                continue;  // gone since: its save has just ended
            if (fd < 0)
                cannot_create(path, "the temporary file " + temp + " of an earlier save" + made_by(folder, name) +
                                        " cannot be opened: " + errno_text(open_error) +
                                        "; remove it if no program is saving this file");
        }
        bool locked = true;
        if (calls.flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int reason = errno;
            if (no_locks(reason) && created >= 0) {
                locked = false;  // ours by the exclusive create
            } else if (no_locks(reason)) {
                calls.close(fd);
                cannot_create(path, "the temporary file " + temp + " of an earlier save" + made_by(folder, name) +
                                        " is in the way, and without locks on this file system nothing tells "
                                        "whether a save is still writing it; remove it if no program is saving "
                                        "this file");
            } else {
                // One made just now that cannot be locked is taken away again; one that
                // another save has locked meanwhile is its to remove.
                if (created >= 0 && reason != EWOULDBLOCK)
                    calls.unlinkat(folder, name.c_str(), 0);
                calls.close(fd);
                if (reason == EWOULDBLOCK)
                    cannot_create(path, "another program is saving this file now (its temporary file " + temp +
                                            " is in use)");
                cannot_create(path, reason);
            }
        }
        // Locked, but the name may since have gone to another file: a save that held it
        // has renamed it into place or removed it, and yet another may have begun. Only
        // the file the name still names counts.
        if (locked && !names(folder, fd, name)) {
            calls.close(fd);
            continue;
        }
        if (created >= 0)
            return fd;
        struct stat info;
        if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
            calls.close(fd);
            cannot_create(path, "the temporary file " + temp + " is in the way: " + not_regular(info.st_mode));
        }
        // Left by a save that was killed: never written into (it may have other names),
        // only removed, while it is held so that no other save takes it meanwhile.
        const std::string maker = made_by(folder, name);
        const bool removed = calls.unlinkat(folder, name.c_str(), 0) == 0;
        const int reason = errno;
        calls.close(fd);
        if (!removed && reason != ENOENT)
            cannot_create(path, "the temporary file " + temp + " of an earlier save" + maker +
                                    " cannot be removed: " + errno_text(reason));
    }
    cannot_create(path, EBUSY);
}

// Writes bytes from offset on, through pwrite when at_offset, else through write; a
// write interrupted by a signal is made again, and one that writes nothing is a full
// disk. Gives 0 or the errno of the failure.
int write_all(int fd, const char* data, std::size_t size, off_t offset, bool at_offset)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = at_offset ? calls.pwrite(fd, data + done, size - done, offset + static_cast<off_t>(done))
                                    : calls.write(fd, data + done, size - done);
        const int reason = errno;
        if (n < 0 && reason == EINTR)
            continue;
        if (n < 0)
            return reason;
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

bool is_restricted(const char* name)
{
    return std::strncmp(name, "security.", 9) == 0 || std::strncmp(name, "trusted.", 8) == 0;
}

const char access_acl[] = "system.posix_acl_access";

// Reads a list or a value of unknown size through get(buffer, size), flistxattr or
// fgetxattr: its size first, then the bytes, again when it has grown since. Gives 0 and
// the bytes, or the errno of the failure.
template <class Get>
int read_sized(Get get, std::string& bytes)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        const int reason = errno;
        if (size < 0)
            return reason;
        bytes.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t n = size == 0 ? 0 : get(bytes.data(), bytes.size());
        const int read_reason = errno;
        if (n < 0 && read_reason == ERANGE)
            continue;
        if (n < 0)
            return read_reason;
        bytes.resize(static_cast<std::size_t>(n));
        return 0;
    }
}

// Gives the new file the extended attributes of the old file from (its access ACL
// among them). One of the security or trusted kind that the user may not set is left
// out. Gives "" or what failed.
std::string copy_attributes(int from, int to)
{
    std::string list;
    const int unlisted = read_sized([from](char* b, std::size_t n) { return calls.flistxattr(from, b, n); }, list);
    if (unlisted == EOPNOTSUPP)
        return "";  // a file system without extended attributes
    if (unlisted != 0)
        return "its extended attributes cannot be read: " + errno_text(unlisted);
    bool has_acl = false;
    std::string value;
    for (std::size_t at = 0, end; at < list.size() && (end = list.find('\0', at)) != std::string::npos;
         at = end + 1) {
        const char* name = list.c_str() + at;
        const int unread =
            read_sized([from, name](char* b, std::size_t n) { return calls.fgetxattr(from, name, b, n); }, value);
        if (unread == ENODATA)
            continue;  // removed since
        if (unread != 0)
            return "its extended attribute " + std::string(name) + " cannot be read: " + errno_text(unread);
        if (calls.fsetxattr(to, name, value.data(), value.size(), 0) != 0) {
            const int reason = errno;
            if (is_restricted(name) && (reason == EPERM || reason == EACCES || reason == EOPNOTSUPP))
                continue;
            return "its extended attribute " + std::string(name) + " cannot be copied: " + errno_text(reason);
        }
        has_acl = has_acl || std::strcmp(name, access_acl) == 0;
    }
    // A folder with a default ACL gives the new file an ACL the old one did not have.
    if (!has_acl && calls.fremovexattr(to, access_acl) != 0) {
        const int reason = errno;
        if (reason != ENODATA && reason != EOPNOTSUPP)
            return "the ACL its folder gives a new file cannot be taken off: " + errno_text(reason);
    }
    return "";
}

// Makes room for size bytes in fd, a file of old_size bytes, without changing a byte
// of it. fallocate reserves the blocks beyond the end and fills any hole, the size
// staying as it is. A file system without it (NFS before 4.2, many FUSE file systems)
// gets the bytes beyond the old end written first instead, and is cut back to its old
// size when they do not fit: either way a full disk refuses the save before the old
// text changes. On a copy-on-write file system (btrfs) an overwrite needs new blocks
// of its own, which neither way reserves. Gives 0 or the errno of the failure.
int reserve(int fd, off_t old_size, const std::string& bytes)
{
    const off_t size = static_cast<off_t>(bytes.size());
    if (size == 0 || calls.fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0)
        return 0;
    const int reason = errno;
    if (reason != EOPNOTSUPP && reason != ENOSYS)
        return reason;
    if (size <= old_size)
        return 0;
    const int failed = write_all(fd, bytes.data() + old_size, bytes.size() - static_cast<std::size_t>(old_size),
                                 old_size, true);
    if (failed != 0)
        calls.ftruncate(fd, old_size);
    return failed;
}

// Writes bytes over the file name in folder, which the user may write while the folder
// takes no new file or will not let one replace it: the only way to save it.
void save_in_place(int folder, const std::string& name, const std::string& path, const std::string& bytes)
{
    descriptor file(calls.openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
    const int open_error = errno;
    if (file.get() < 0)
        cannot_create(path, open_error);
    struct stat info;
    if (fstat(file.get(), &info) != 0) {
        const int reason = errno;
        cannot_create(path, reason);
    }
    if (!S_ISREG(info.st_mode))
        cannot_create(path, not_regular(info.st_mode));
    // Two saves in place at once would mix their texts; without locks there is no
    // telling, and the save goes on.
    if (calls.flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
        const int reason = errno;
        if (reason == EWOULDBLOCK)
            cannot_create(path, "another program is saving this file now");
        if (!no_locks(reason))
            cannot_create(path, reason);
    }
    const int unreserved = reserve(file.get(), info.st_size, bytes);
    if (unreserved != 0)
        throw platform_error("Cannot write file " + path + ": " + errno_text(unreserved));
    // From here on the old text changes.
    auto torn = [&](int reason) {
        throw platform_error("Cannot write file " + path + ": " + errno_text(reason) +
                             "; the file, which its folder lets be saved only in place, may now hold part of the "
                             "new text");
    };
    const int unwritten = write_all(file.get(), bytes.data(), bytes.size(), 0, true);
    if (unwritten != 0)
        torn(unwritten);
    if (calls.ftruncate(file.get(), static_cast<off_t>(bytes.size())) != 0) {
        const int reason = errno;
        torn(reason);
    }
    if (calls.fsync(file.get()) != 0) {
        const int reason = errno;
        torn(reason);
    }
}

} // namespace

save_calls& current_save_calls() { return calls; }
const save_calls& system_save_calls() { return real_calls; }

// One fixed name per file, so that the saves of one file meet at it. A name too long
// to take the dot and the suffix is cut, and a hash of the whole name follows the cut
// part, so that names sharing their beginning still get names of their own. A cut
// name is 255 bytes long and every other one shorter, so none equals another's.
std::string temporary_for(const std::string& target)
{
    const std::string name = name_of(target);
    const std::string suffix = ".kova-save";
    const std::size_t longest_kept = 255 - 1 - suffix.size() - 1;
    std::string temp;
    if (name.size() <= longest_kept) {
        temp = "." + name + suffix;
    } else {
        std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
        for (const unsigned char c : name) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        char digits[17];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
        temp = "." + name.substr(0, longest_kept + 1 - 17) + "~" + digits + suffix;
    }
    return folder_of(target) + "/" + temp;
}

void save_durably(const std::string& path, const std::string& bytes)
{
    const std::string target = save_target(path);
    const std::string name = name_of(target);
    if (name.empty() || name == "." || name == "..")
        cannot_create(path, EISDIR);
    save_folder folder;
    folder.path = folder_of(target);
    open_folder(folder, path);
    const int dir = folder.fd.get();

    struct stat existing;
    const bool exists = fstatat(dir, name.c_str(), &existing, 0) == 0;
    const int stat_error = errno;
    if (!exists && stat_error != ENOENT)
        cannot_create(path, stat_error);
    if (exists) {
        // A pipe, a socket or a device is never replaced by a file.
        if (!S_ISREG(existing.st_mode))
            cannot_create(path, not_regular(existing.st_mode));
        // Refused, as writing over it would be: a file without any write permission
        // stays read-only also for a user whom the system would let write it.
        int unwritable = faccessat(dir, name.c_str(), W_OK, 0) == 0 ? 0 : errno;
        if (unwritable == 0 && (existing.st_mode & 0222) == 0)
            unwritable = EACCES;
        if (unwritable != 0) {
            if (faccessat(dir, ".", W_OK | X_OK, 0) != 0) {
                const int reason = errno;
                cannot_create(path, "neither the file nor its folder " + folder.path + " may be written (" +
                                        errno_text(reason) + ")");
            }
            cannot_create(path, unwritable);
        }
    }

    const std::string temp = temporary_for(target);
    const std::string temp_name = name_of(temp);
    // A new file is made with the mode any new file gets here: the kernel applies the
    // umask, or the folder's default ACL, as to every file a program creates; so the
    // umask is never read (reading it means setting it, for the whole process). The
    // replacement of an existing file starts private and gets the old one's mode.
    int refused = 0;
    descriptor file(claim_temporary(dir, temp_name, temp, path, exists ? 0600 : 0666, refused));
    if (file.get() < 0) {
        if (!exists)
            cannot_create(path, "its folder " + folder.path + " takes no new file (" + errno_text(refused) + ")");
        save_in_place(dir, name, path, bytes);
        return;
    }
    // Until the rename, the target holds its old text whole; a failure leaves it so and
    // takes the temporary file away (it is ours: we hold it).
    auto fail = [&](const char* what, const std::string& why) {
        calls.unlinkat(dir, temp_name.c_str(), 0);
        file.reset();
        throw platform_error(what + path + ": " + why);
    };
    // The text first: a write by a user other than root clears the set-user and
    // set-group bits and drops a file capability.
    const int unwritten = write_all(file.get(), bytes.data(), bytes.size(), 0, false);
    if (unwritten != 0)
        fail("Cannot write file ", errno_text(unwritten));
    if (exists) {
        // The file keeps its owner and group where the system lets the saving user give
        // them: root keeps both, a member of the file's group keeps the group.
        if (calls.fchown(file.get(), existing.st_uid, existing.st_gid) != 0) {
            const int kept = calls.fchown(file.get(), static_cast<uid_t>(-1), existing.st_gid);
            (void)kept;
        }
        // After the owner, since a change of owner drops a file capability. The old
        // file is opened for reading only, and one the user may not read keeps its
        // attributes to itself.
        descriptor old(calls.openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0));
        const int old_error = errno;
        if (old.get() < 0 && old_error != EACCES)
            fail("Cannot create file ", errno_text(old_error));
        if (old.get() >= 0) {
            const std::string uncopied = copy_attributes(old.get(), file.get());
            if (!uncopied.empty())
                fail("Cannot write file ", uncopied);
        }
        // Last: a change of owner clears the set-user and set-group bits, and an ACL
        // sets the group bits to its mask.
        if (calls.fchmod(file.get(), existing.st_mode & 07777) != 0) {
            const int reason = errno;
            fail("Cannot write file ", errno_text(reason));
        }
    }
    if (calls.fsync(file.get()) != 0) {
        const int reason = errno;
        fail("Cannot write file ", errno_text(reason));
    }
    // Still holding the lock, so that no other save can take the file over meanwhile.
    if (calls.renameat(dir, temp_name.c_str(), dir, name.c_str()) != 0) {
        const int reason = errno;
        // A sticky folder lets only a file's owner replace it; a file the user may
        // write there is saved in place.
        if (exists && (reason == EPERM || reason == EACCES)) {
            calls.unlinkat(dir, temp_name.c_str(), 0);
            file.reset();
            save_in_place(dir, name, path, bytes);
            return;
        }
        fail("Cannot create file ", errno_text(reason));
    }
    // The target holds the new text, flushed: a failing close changes nothing of it.
    file.reset();
    if (folder.flush_error == 0 && calls.fsync(dir) != 0) {
        const int reason = errno;
        // A file system that cannot sync a folder has nothing to sync.
        if (reason != EINVAL)
            folder.flush_error = reason;
    }
    if (folder.flush_error != 0)
        throw save_not_durable("The project was saved to " + path + ", but its folder could not be flushed to disk (" +
                               errno_text(folder.flush_error) +
                               "): after a crash of the system the file may hold its previous text.");
}

int open_regular_file(const std::string& path, std::uintmax_t& size)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        const int reason = errno;
        throw platform_error("Cannot open file " + path + ": " + errno_text(reason));
    }
    if (!S_ISREG(info.st_mode))
        throw platform_error("Cannot read file " + path + ": " + not_regular(info.st_mode));
    // Without blocking, should it have been replaced by a pipe since.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int reason = errno;
        throw platform_error("Cannot open file " + path + ": " + errno_text(reason));
    }
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int reason = errno;
        close(fd);
        throw platform_error("Cannot read file " + path + ": " +
                             (S_ISREG(info.st_mode) ? errno_text(reason) : not_regular(info.st_mode)));
    }
    size = static_cast<std::uintmax_t>(info.st_size);
    return fd;
}
