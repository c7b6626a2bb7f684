#include "durable_save.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int system_open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

save_calls system_calls()
{
    return save_calls{system_open, ::write, ::fsync, ::close, ::rename, ::unlink, ::flock, ::fchmod, ::fchown};
}

const save_calls real_calls = system_calls();
save_calls calls = real_calls;

std::string errno_text() { return std::strerror(errno); }

// A save of path that cannot go on, for the reason errno holds.
[[noreturn]] void cannot_create(const std::string& path)
{
    throw platform_error("Cannot create file " + path + ": " + errno_text());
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
        if (links == 40) {
            errno = ELOOP;
            cannot_create(path);
        }
        std::string link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0) + 256, '\0');
        const ssize_t n = readlink(target.c_str(), link.data(), link.size());
        if (n < 0)
            cannot_create(path);
        link.resize(static_cast<std::size_t>(n));
        target = !link.empty() && link[0] == '/' ? link : folder_of(target) + "/" + link;
    }
}

// Whether fd is the file that name names now.
bool names(int fd, const std::string& name)
{
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(name.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

// Creates the temporary file temp of a save of path and locks it. One that an earlier
// save left behind when it was killed, which nobody holds any more, is removed first;
// one that is held belongs to a save running now, which this one leaves alone.
int claim_temporary(const std::string& temp, const std::string& path)
{
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int created = calls.open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (created < 0 && errno != EEXIST)
            cannot_create(path);
        const int fd = created >= 0 ? created
                                    : calls.open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
        if (fd < 0 && errno == ENOENT)
            continue;  // gone since: its save has just ended
        if (fd < 0)
            throw platform_error("Cannot create file " + path + ": the temporary file " + temp +
                                 " of an earlier save cannot be opened: " + errno_text());
        if (calls.flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int reason = errno;
            // One made just now that cannot be locked is taken away again; one that
            // another save has locked meanwhile is its to remove.
            if (created >= 0 && reason != EWOULDBLOCK)
                calls.unlink(temp.c_str());
            calls.close(fd);
            if (reason == EWOULDBLOCK)
                throw platform_error("Cannot create file " + path + ": another program is saving this file now " +
                                     "(its temporary file " + temp + " is in use)");
            errno = reason;
            cannot_create(path);
        }
        // Locked, but the name may since have gone to another file: a save that held it
        // has renamed it into place or removed it, and yet another may have begun. Only
        // the file the name still names counts.
        if (!names(fd, temp)) {
            calls.close(fd);
            continue;
        }
        if (created >= 0)
            return fd;
        struct stat info;
        if (fstat(fd, &info) == 0 && !S_ISREG(info.st_mode)) {
            calls.close(fd);
            throw platform_error("Cannot create file " + path + ": the temporary file " + temp + " is in the way: " +
                                 not_regular(info.st_mode));
        }
        // Left by a save that was killed: never written into (it may have other names),
        // only removed, while it is held so that no other save takes it meanwhile.
        const bool removed = calls.unlink(temp.c_str()) == 0;
        const int reason = errno;
        calls.close(fd);
        if (!removed && reason != ENOENT) {
            errno = reason;
            cannot_create(path);
        }
    }
    errno = EBUSY;
    cannot_create(path);
}

bool write_all(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Makes the folder's entries durable; a file system that cannot sync a folder has
// nothing to sync.
bool sync_folder(const std::string& folder)
{
    const int fd = calls.open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool synced = calls.fsync(fd) == 0 || errno == EINVAL;
    const int reason = errno;
    calls.close(fd);
    errno = reason;
    return synced;
}

} // namespace

save_calls& current_save_calls() { return calls; }
const save_calls& system_save_calls() { return real_calls; }

// One fixed name per file, so that the saves of one file meet at it.
std::string temporary_for(const std::string& target)
{
    const auto slash = target.find_last_of('/');
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string suffix = ".kova-save";
    const std::size_t longest_name = 255 - 1 - suffix.size();
    if (name.size() > longest_name)
        name.resize(longest_name);
    return folder_of(target) + "/." + name + suffix;
}

void save_durably(const std::string& path, const std::string& bytes)
{
    const std::string target = save_target(path);
    struct stat existing;
    const bool exists = stat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        cannot_create(path);
    if (exists) {
        // A pipe, a socket or a device is never replaced by a file.
        if (!S_ISREG(existing.st_mode))
            throw platform_error("Cannot create file " + path + ": " + not_regular(existing.st_mode));
        // Refused, as writing over it would be: a file without any write permission
        // stays read-only also for a user whom the system would let write it.
        if (access(target.c_str(), W_OK) != 0 || (existing.st_mode & 0222) == 0) {
            errno = EACCES;
            cannot_create(path);
        }
    }
    mode_t mode;
    if (exists) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    const std::string temp = temporary_for(target);
    const int fd = claim_temporary(temp, path);
    // Until the rename, the target holds its old text whole; a failure leaves it so and
    // takes the temporary file away (it is ours: we hold it).
    auto fail = [&](const char* what) {
        const std::string reason = errno_text();
        calls.unlink(temp.c_str());
        calls.close(fd);
        throw platform_error(what + path + ": " + reason);
    };
    if (exists) {
        // The file keeps its owner and group where the system lets the saving user give
        // them: root keeps both, a member of the file's group keeps the group.
        if (calls.fchown(fd, existing.st_uid, existing.st_gid) != 0) {
            const int kept = calls.fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
            (void)kept;
        }
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    if (calls.fchmod(fd, mode) != 0)
        fail("Cannot write file ");
    if (!write_all(fd, bytes))
        fail("Cannot write file ");
    if (calls.fsync(fd) != 0)
        fail("Cannot write file ");
    // Still holding the lock, so that no other save can take the file over meanwhile.
    if (calls.rename(temp.c_str(), target.c_str()) != 0)
        fail("Cannot create file ");
    // The target holds the new text, flushed: a failing close changes nothing of it.
    calls.close(fd);
    if (!sync_folder(folder_of(target)))
        throw save_not_durable("The project was saved to " + path + ", but its folder could not be flushed to disk (" +
                               errno_text() + "): after a crash of the system the file may hold its previous text.");
}

int open_regular_file(const std::string& path, std::uintmax_t& size)
{
    struct stat info;
    if (stat(path.c_str(), &info) != 0)
        throw platform_error("Cannot open file " + path + ": " + errno_text());
    if (!S_ISREG(info.st_mode))
        throw platform_error("Cannot read file " + path + ": " + not_regular(info.st_mode));
    // Without blocking, should it have been replaced by a pipe since.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw platform_error("Cannot open file " + path + ": " + errno_text());
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const std::string reason = errno_text();
        close(fd);
        throw platform_error("Cannot read file " + path + ": " +
                             (S_ISREG(info.st_mode) ? reason : not_regular(info.st_mode)));
    }
    size = static_cast<std::uintmax_t>(info.st_size);
    return fd;
}
