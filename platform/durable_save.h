#pragma once
// Writing a project file so that no moment of the save can lose it, and opening one
// for reading only when it is a regular file.
//
// A save writes the new text into a temporary file beside the target, gives it the
// old file's owner, group, extended attributes (its ACL among them) and mode, flushes
// it, renames it over the target and flushes the folder. At every moment, also after a
// kill, a full disk or any failed call, the target (and every other name of it) holds
// a whole version, old or new. The temporary file has one name of its own per target
// and is locked while a save writes it, so that a killed save leaves at most that one
// behind, which the next save removes, and a second program saving the same file
// at the same time is told so instead of having its text swapped for another's.
//
// A file the user may write in a folder that takes no new file, or that will not let
// the new file replace it (a sticky folder, a shared folder of another user's), is
// written in place instead: the room for the new text is reserved first, so that a
// full disk changes nothing, but a crash during that save can leave the file torn.
//
// Every call is made relative to a descriptor of the target's folder, so that every
// path that can be opened can also be saved.

#include "platform_error.h"

#include <cstdint>
#include <string>
#include <sys/types.h>

// The file calls a save makes, so that a test can fail any one of them or stop the
// process there. The real save uses the system's own.
struct save_calls {
    int (*open)(const char* path, int flags, mode_t mode);  // the target's folder
    int (*openat)(int folder, const char* name, int flags, mode_t mode);  // the files in it
    ssize_t (*write)(int fd, const void* data, size_t size);
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat)(int from_folder, const char* from, int to_folder, const char* to);
    int (*unlinkat)(int folder, const char* name, int flags);
    int (*flock)(int fd, int operation);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    int (*fallocate)(int fd, int mode, off_t offset, off_t length);
    int (*ftruncate)(int fd, off_t length);
    ssize_t (*flistxattr)(int fd, char* list, size_t size);
    ssize_t (*fgetxattr)(int fd, const char* name, void* value, size_t size);
    int (*fsetxattr)(int fd, const char* name, const void* value, size_t size, int flags);
    int (*fremovexattr)(int fd, const char* name);
};

// The calls every save makes; a test may replace them and must put back
// system_save_calls() afterwards.
save_calls& current_save_calls();
const save_calls& system_save_calls();

// The save succeeded (the file holds the new text), but the folder could not be
// flushed, so a crash of the system may still bring back the old text.
class save_not_durable : public platform_error {
public:
    using platform_error::platform_error;
};

// Replaces the file path names (the file a symbolic link points to) with bytes.
// Fails with "Cannot create file P: reason" or "Cannot write file P: reason", the
// file then holding its old text (a save in place says when it may not), or with
// save_not_durable.
void save_durably(const std::string& path, const std::string& bytes);

// The name of the temporary file that a save of the file target writes: in the
// target's folder, and of its own for every name the folder may hold.
std::string temporary_for(const std::string& target);

// Opens path for reading, following links, when it is a regular file, and gives its
// size; fails at once otherwise ("Cannot open file P: reason" when it cannot be
// opened, "Cannot read file P: it is ..., not a regular file").
int open_regular_file(const std::string& path, std::uintmax_t& size);
