// Saving and loading under the conditions a real folder brings: symbolic and hard
// links, read-only files, saves that are killed, files too large to read, hostile
// entity declarations, parser errors libxml2 would go on after, and texts longer than
// libxml2's default limits.

#include "model_test_support.h"

#include "System_tracking.h"
#include "durable_save.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <grp.h>
#include <ostream>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace kova_test;

namespace {

// What the target holds before a save. Finding it unchanged proves that the file was neither cut
// short nor partly overwritten.
const std::string old_content = "<project>old, whole</project>\r\n";

// A document of a few kilobytes, so that a small file size limit stops its save part way.
void make_document(xml_document& document)
{
    const xml_node root = make_project(document, "big");
    // 200 entries of 100 characters come to 20,000 bytes before any markup, far above the limit of
    // 1024 bytes used below.
    for (int i = 0; i < 200; ++i) {
        xml_node entry = document.create_element("entry");
        entry.set_node_value(std::string(100, 'x'));
        root.child_nodes().add(entry);
    }
}

bool is_link(const std::string& path)
{
    struct stat info {};
    // lstat looks at the link itself, so a dangling link counts as a link too; a path that does
    // not exist gives false.
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

} // namespace

// ---- saving ------------------------------------------------------------------------

struct link_case {
    const char* what;
    const char* link;         // the name the user saves to
    const char* points_to;    // what the link holds
    const char* target;       // the file that must get the new text
    // False for the dangling link, where the save has to create the file the link points to.
    bool target_exists;
};

// Only in the chain do points_to and target differ: project.kva leads to middle.kva, which the
// test links on to sub/real.kva.
const link_case link_cases[] = {
    {"relative link", "project.kva", "real.kva", "real.kva", true},
    {"link into a sub-folder", "project.kva", "sub/real.kva", "sub/real.kva", true},
    {"chain of links", "project.kva", "middle.kva", "sub/real.kva", true},
    {"dangling link", "project.kva", "sub/new.kva", "sub/new.kva", false},
};

TEST(xml_save_links, symbolic_link_stays_and_its_file_gets_the_text)
{
    for (const auto& c : link_cases) {
        temp_folder folder;
        ASSERT_EQ(mkdir(folder.file("sub").c_str(), 0755), 0);
        if (c.target_exists)
            write_bytes(folder.file(c.target), old_content);
        if (std::string(c.points_to) == "middle.kva") {
            ASSERT_EQ(symlink("sub/real.kva", folder.file("middle.kva").c_str()), 0);
        }
        ASSERT_EQ(symlink(c.points_to, folder.file(c.link).c_str()), 0);

        xml_document document;
        make_project(document, "new");
        document.save_to_file(folder.file(c.link));

        EXPECT_TRUE(is_link(folder.file(c.link))) << c.what;
        EXPECT_EQ(read_bytes(folder.file(c.target)), document.save_to_string()) << c.what;
        EXPECT_EQ(document.file_name(), folder.file(c.link)) << c.what;
        // Nothing else appeared beside the link or beside its file.
        const std::string target = c.target;
        const bool in_sub = target.rfind("sub/", 0) == 0;
        std::vector<std::string> expected{c.link, "sub"};
        if (!in_sub)
            expected.push_back(target);
        if (std::string(c.points_to) == "middle.kva")
            expected.push_back("middle.kva");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folder.entries(), expected) << c.what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("sub")),
                                std::filesystem::directory_iterator()),
                  in_sub ? 1 : 0)
            << c.what;
    }
}

// A save replaces the file by a new one under the saved name, hard-linked or not: the
// other names of the old file keep its old text, whole.
TEST(xml_save_links, hard_linked_file_gets_a_new_file_and_its_other_names_keep_the_old_text)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    const std::string other = folder.file("other_name.kva");
    write_bytes(path, old_content);
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    const struct stat before = stat_of(path);

    xml_document document;
    make_project(document, "new");
    document.save_to_file(path);

    const struct stat after = stat_of(path);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 1u);
    EXPECT_EQ(stat_of(other).st_nlink, 1u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(read_bytes(path), document.save_to_string());
    EXPECT_EQ(read_bytes(other), old_content);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"other_name.kva", "project.kva"}));

    // Saved under the other name, the first one stays as it was.
    xml_document shorter;
    shorter.set_active(true);
    shorter.set_document_element(shorter.create_element("p"));
    shorter.save_to_file(other);
    EXPECT_EQ(read_bytes(other), shorter.save_to_string());
    EXPECT_EQ(read_bytes(path), document.save_to_string());
}

TEST(xml_save_links, read_only_file_is_refused_and_stays_as_it_was)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // The same through a link to it.
    ASSERT_EQ(symlink("project.kva", folder.file("link.kva").c_str()), 0);

    xml_document document;
    make_project(document, "new");
    for (const std::string& name : {path, folder.file("link.kva")}) {
        EXPECT_EQ(error_of([&] { document.save_to_file(name); }), "Cannot create file " + name + ": Permission denied");
        EXPECT_EQ(read_bytes(path), old_content);
        EXPECT_EQ(stat_of(path).st_mode & 07777, 0444u);
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"link.kva", "project.kva"}));
        EXPECT_EQ(document.file_name(), "");
    }
}

TEST(xml_save_links, killed_saves_leave_one_temporary_file_that_the_next_save_clears)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    write_bytes(path, old_content);
    xml_document document;
    make_document(document);
    ASSERT_GT(document.save_to_string().size(), 4096u);

    // Each child process is killed by the file size limit in the middle of its save.
    for (int kill = 0; kill < 3; ++kill) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit none{0, 0};
            setrlimit(RLIMIT_CORE, &none);
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit small{1024, 1024};
            setrlimit(RLIMIT_FSIZE, &small);
            document.save_to_file(path);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "save " << kill << " was not killed";
    }
    EXPECT_EQ(read_bytes(path), old_content);
    const std::vector<std::string> left = folder.entries();
    EXPECT_LE(left.size(), 2u);
    EXPECT_EQ(left.back(), "project.kva");

    document.save_to_file(path);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"project.kva"});
    EXPECT_EQ(read_bytes(path), document.save_to_string());
}

// Owned by another user and shared through its group, the file keeps that group when
// a member of the group saves it, so that its owner can still open it.
TEST(xml_save_links, group_shared_file_keeps_its_group)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    temp_folder folder;
    ASSERT_EQ(chmod(folder.path().c_str(), 0777), 0);
    const std::string path = folder.file("shared.kva");
    write_bytes(path, old_content);
    ASSERT_EQ(chown(path.c_str(), 5000, 5000), 0);
    ASSERT_EQ(chmod(path.c_str(), 0660), 0);
    xml_document document;
    make_project(document, "new");

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A member of the file's group, with a primary group of its own.
        const gid_t groups[] = {5000};
        if (setgroups(1, groups) != 0 || setgid(5001) != 0 || setuid(5001) != 0)
            _exit(2);
        try {
            document.save_to_file(path);
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const struct stat after = stat_of(path);
    EXPECT_EQ(after.st_uid, 5001u);
    EXPECT_EQ(after.st_gid, 5000u);
    EXPECT_EQ(after.st_mode & 07777, 0660u);
    EXPECT_EQ(read_bytes(path), document.save_to_string());
}

// Names up to the longest a folder entry may have save, though the temporary file's
// name, which is longer, must be cut to fit.
TEST(xml_save_links, longest_file_names_save)
{
    temp_folder folder;
    for (std::size_t length : {245u, 250u, 254u, 255u}) {
        const std::string name = std::string(length - 4, 'n') + ".kva";
        const std::string path = folder.file(name);
        xml_document document;
        make_project(document, "n" + std::to_string(length));
        EXPECT_EQ(error_of([&] { document.save_to_file(path); }), "(no error)") << length;
        EXPECT_EQ(read_bytes(path), document.save_to_string()) << length;
        // Saved once more over the file it made.
        EXPECT_EQ(error_of([&] { document.save_to_file(path); }), "(no error)") << length;
        EXPECT_EQ(std::filesystem::exists(temporary_for(path)), false) << length;
    }
    EXPECT_EQ(folder.entries().size(), 4u);
}

namespace {

struct special_case {
    const char* name;     // of the case, for the test's name
    const char* kind;     // as the refusal names it
    const char* outside;  // a special file of the system, reached through a link; or none
};

const special_case special_cases[] = {
    {"named_pipe", "named pipe (FIFO)", nullptr},
    {"socket", "socket", nullptr},
    // Made with mknod, which only root may do.
    {"character_device", "character device", nullptr},
    // A device that any user reaches, through a link beside the project files.
    {"character_device_through_a_link", "character device", "/dev/null"},
    {"folder", "folder", nullptr},
};

// As ctest names the case.
void PrintTo(const special_case& c, std::ostream* out) { *out << c.name; }

const std::string needs_root = "needs root to make a device (mknod)";

// Makes a special file of the kind named at path: "" when it is made, else why not.
std::string make_special(const std::string& kind, const std::string& path)
{
    const auto failed = [](const char* call) { return std::string(call) + ": " + std::strerror(errno); };
    if (kind == "named pipe (FIFO)")
        return mkfifo(path.c_str(), 0666) == 0 ? "" : failed("mkfifo");
    if (kind == "socket") {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (fd < 0 || path.size() >= sizeof address.sun_path)
            return "no socket for " + path;
        std::copy(path.begin(), path.end(), address.sun_path);
        const bool bound = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const std::string why = bound ? "" : failed("bind");
        close(fd);
        return why;
    }
    if (kind == "character device") {  // the same device as /dev/null
        if (mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
            return "";
        return errno == EPERM ? needs_root : failed("mknod");
    }
    if (kind == "folder")
        return mkdir(path.c_str(), 0777) == 0 ? "" : failed("mkdir");
    return "no such kind: " + kind;
}

mode_t kind_of(const std::string& path)
{
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? (info.st_mode & S_IFMT) : 0;
}

} // namespace

class xml_special_files : public ::testing::TestWithParam<special_case> {};

// A pipe, a socket, a device or a folder, named directly or through a symbolic link,
// is neither read nor replaced: load and save refuse it at once, leave it as it is and
// create nothing beside it.
TEST_P(xml_special_files, are_refused_at_once_by_load_and_save)
{
    const special_case& c = GetParam();
    const std::string kind = c.kind;
    temp_folder folder;
    const std::string link = folder.file("link.kva");
    std::string special;
    std::vector<std::string> entries{"link.kva"};
    if (c.outside) {
        special = c.outside;
        ASSERT_EQ(symlink(c.outside, link.c_str()), 0);
    } else {
        special = folder.file("special");
        const std::string why_not = make_special(kind, special);
        if (why_not == needs_root)
            GTEST_SKIP() << why_not;
        ASSERT_EQ(why_not, "") << "cannot make a " << kind << " here";
        ASSERT_EQ(symlink("special", link.c_str()), 0);
        entries.push_back("special");
    }
    const mode_t made = kind_of(special);
    const std::string reason = "it is a " + kind + ", not a regular file";
    for (const std::string& name : {special, link}) {
        SCOPED_TRACE(name);
        // In a process of its own, so that a load that blocked would not hang the
        // suite: it is stopped by an alarm.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            alarm(5);
            xml_document document;
            const bool refused =
                error_of([&] { document.load_from_file(name); }) == "Cannot read file " + name + ": " + reason;
            _exit(refused ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "load";

        xml_document document;
        make_project(document, "new");
        EXPECT_EQ(error_of([&] { document.save_to_file(name); }), "Cannot create file " + name + ": " + reason);
        EXPECT_EQ(kind_of(special), made);
        EXPECT_TRUE(is_link(link));
        EXPECT_EQ(document.file_name(), "");
        // Refused before anything is made: no temporary file beside the special file.
        EXPECT_FALSE(std::filesystem::exists(temporary_for(special)));
    }
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(folder.entries(), entries);
}

INSTANTIATE_TEST_SUITE_P(kinds, xml_special_files, ::testing::ValuesIn(special_cases),
                         [](const ::testing::TestParamInfo<special_case>& info) { return info.param.name; });

TEST(xml_special_files, endless_device_is_refused_without_reading_it)
{
    xml_document document;
    document.load_from_memory("<kept/>", "kept.kva");
    EXPECT_EQ(error_of([&] { document.load_from_file("/dev/zero"); }),
              "Cannot read file /dev/zero: it is a character device, not a regular file");
    EXPECT_EQ(document.file_name(), "kept.kva");
}

// ---- loading -----------------------------------------------------------------------

TEST(xml_load_limits, file_too_large_to_read_whole_is_refused)
{
    temp_folder folder;
    const std::string path = folder.file("huge.kva");
    // A valid project in the first 90 bytes of a sparse file of 4 GiB + 90 bytes.
    std::string head = "<project><requirements><requirement number=\"1\" heading=\"h\"/></requirements></project>";
    // The markup is 85 bytes long; the blanks that fill it up to 90 follow the root element, where
    // XML allows them.
    head.resize(90, ' ');
    write_bytes(path, head);
    // The size is 2^32 + 90. Cut down to 32 bits it would read as 90, exactly the valid part, and
    // the load would seem to succeed with most of the file ignored.
    ASSERT_EQ(truncate(path.c_str(), (off_t{1} << 32) + 90), 0);

    xml_document document;
    // Loaded beforehand so that the checks below can show a refused load keeping both the old tree
    // and the old name.
    document.load_from_memory("<kept/>", "kept.kva");
    EXPECT_EQ(error_of([&] { document.load_from_file(path); }), "Cannot read file " + path + ": File too large");
    EXPECT_EQ(document.file_name(), "kept.kva");
    EXPECT_EQ(document.document_element().node_name(), "kept");
}

TEST(xml_load_limits, every_error_the_parser_reports_fails_the_load)
{
    xml_document document;
    const std::string message = error_of([&] { document.load_from_file(fixture("rec_undeclared_entity.kva")); });
    EXPECT_EQ(message, fixture("rec_undeclared_entity.kva") + ", line 5: Entity 'undeclared' not defined");
    // The document was inactive before the failed load and has to stay so.
    EXPECT_FALSE(document.active());

    // A namespace declaration libxml2 drops would leave its prefix unbound.
    EXPECT_NE(error_of([&] { document.load_from_memory("<r xmlns:p=''><p:a/></r>", "ns.kva"); }), "(no error)");
    // A prefix no declaration binds stays in the name as written, and loads.
    EXPECT_EQ(error_of([&] { document.load_from_memory("<r><q:a q:b='1'/></r>", "prefix.kva"); }), "(no error)");
    // The name keeps its prefix although no declaration binds it.
    EXPECT_EQ(document.document_element().child_nodes().get(0).node_name(), "q:a");
}

namespace {

std::string with_entity(const std::string& value, int uses)
{
    std::string references;
    for (int i = 0; i < uses; ++i)
        references += "&e;";
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE project [\n<!ENTITY e \"" + value +
           "\">\n]>\n<project><requirements><requirement number=\"1\" heading=\"" + references +
           "\"/></requirements></project>\n";
}

} // namespace

TEST(xml_load_limits, entity_references_are_bounded_and_expanded_once)
{
    xml_document document;
    // 70 KB whose one attribute would expand to 200 MB.
    const std::string bomb = with_entity(std::string(10000, 'x'), 20000);
    const std::string message = error_of([&] { document.load_from_memory(bomb, "bomb.kva"); });
    // Only the beginning is compared, which leaves the bound named after it open.
    EXPECT_EQ(message.rfind("bomb.kva, line 5: the entity references expand to more than ", 0), 0u) << message;
    EXPECT_FALSE(document.active());
    // The same from a file.
    temp_folder folder;
    // Loading from a file has to meet the same bound as loading from memory; its message begins
    // with the full path instead.
    write_bytes(folder.file("bomb.kva"), bomb);
    const std::string from_file = error_of([&] { document.load_from_file(folder.file("bomb.kva")); });
    EXPECT_EQ(from_file.rfind(folder.file("bomb.kva") + ", line 5: the entity references expand to more than ", 0), 0u)
        << from_file;
    EXPECT_FALSE(document.active());

    // Many short references within the bound: the value reads whole.
    document.load_from_memory(with_entity("ab", 20000), "many.kva");
    const xml_node requirement =
        document.document_element().child_nodes().find_node("requirements").child_nodes().get(0);
    // The number of references is the same as in the refused text, but they expand to just 40,000
    // characters. The bound therefore goes by expanded size, not by count.
    std::string expected;
    for (int i = 0; i < 20000; ++i)
        expected += "ab";
    EXPECT_EQ(requirement.attribute_nodes().find_node("heading").node_value(), std::optional<std::string>(expected));

    // Nested entities in an attribute of the root, which a save keeps.
    document.load_from_memory("<!DOCTYPE p [<!ENTITY a 'A&amp;'><!ENTITY b '&a;-&a;'>]><p t='&b;!'/>", "nested.kva");
    // Entity b becomes two uses of a with a hyphen between them, and each a gives A&, so the value
    // is A&-A& and the final exclamation mark.
    EXPECT_EQ(document.document_element().attribute_nodes().find_node("t").node_value(),
              std::optional<std::string>("A&-A&!"));
    // The save writes the expanded value with its ampersands escaped, not the reference to b.
    EXPECT_NE(document.save_to_string().find("t=\"A&amp;-A&amp;!\""), std::string::npos);
}

namespace {

// A document of exactly size bytes whose entity references, in the text of its root,
// expand to exactly expansion bytes: references to an entity of 10,000 characters, then
// one to an entity of the rest; a comment fills the file up to size. The references
// stand on line 6.
std::string document_expanding_to(std::size_t size, std::size_t expansion)
{
    const std::size_t piece = 10000;
    std::string references;
    for (std::size_t i = 0; i < expansion / piece; ++i)
        references += "&e;";
    references += "&rest;";
    const std::string head = "<?xml version=\"1.0\"?>\n<!DOCTYPE p [\n<!ENTITY e \"" + std::string(piece, 'e') +
                             "\">\n<!ENTITY rest \"" + std::string(expansion % piece, 'r') + "\">\n]>\n<p>" +
                             references + "<!--";
    const std::string tail = "--></p>\n";
    if (head.size() + tail.size() > size) {
        ADD_FAILURE() << "a document expanding to " << expansion << " bytes needs more than " << size;
        return {};
    }
    return head + std::string(size - head.size() - tail.size(), 'c') + tail;
}

} // namespace

// The references of a file may expand to five times its size plus 1,000,000 bytes, all
// references together: at that bound the file loads, one byte beyond it is refused.
// From memory and from a file alike.
TEST(xml_load_limits, entity_references_may_expand_to_five_times_the_file_plus_a_million_bytes)
{
    struct bound_case {
        std::size_t size;
        std::size_t expansion;
        bool loads;
    };
    const bound_case cases[] = {
        {20000, 1100000, true},   // 5 x 20,000 + 1,000,000
        {20000, 1100001, false},
        {300000, 2500000, true},  // 5 x 300,000 + 1,000,000
        {300000, 2500001, false},
    };
    temp_folder folder;
    for (const bound_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes expanding to " + std::to_string(c.expansion));
        const std::string bytes = document_expanding_to(c.size, c.expansion);
        ASSERT_EQ(bytes.size(), c.size);
        const std::string path = folder.file("bound.kva");
        write_bytes(path, bytes);
        const std::string beyond = ", line 6: the entity references expand to more than " +
                                   std::to_string(c.expansion - 1) + " bytes";
        xml_document from_memory, from_file;
        EXPECT_EQ(error_of([&] { from_memory.load_from_memory(bytes, "bound.kva"); }),
                  c.loads ? "(no error)" : "bound.kva" + beyond);
        EXPECT_EQ(error_of([&] { from_file.load_from_file(path); }), c.loads ? "(no error)" : path + beyond);
        for (const xml_document* document : {&from_memory, &from_file}) {
            EXPECT_EQ(document->active(), c.loads);
            if (c.loads) {
                EXPECT_EQ(document->document_element().node_name(), "p");
            }
        }
    }
}

// A file of 2 GiB (2^31 bytes) is the smallest that cannot be read whole: libxml2 takes
// the length of a document as an int. Sparse files, with a project in their first
// bytes: the refusal comes before any reading; one byte less is not refused for its size.
TEST(xml_load_limits, a_file_of_two_gib_is_refused_one_byte_less_is_not)
{
    struct size_case {
        off_t size;
        bool refused;
    };
    const size_case cases[] = {
        {(off_t{1} << 31) - 1, false},
        {off_t{1} << 31, true},
    };
    temp_folder folder;
    const std::string path = folder.file("sparse.kva");
    const std::string too_large = "Cannot read file " + path + ": File too large";
    for (const size_case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes");
        write_bytes(path, "<project><requirements/></project>");
        ASSERT_EQ(truncate(path.c_str(), c.size), 0);
        xml_document document;
        const std::string message = error_of([&] { document.load_from_file(path); });
        if (c.refused) {
            EXPECT_EQ(message, too_large);
            EXPECT_FALSE(document.active());
        } else {
            EXPECT_NE(message, too_large);
        }
    }
}

TEST(xml_load_limits, nesting_deeper_than_libxml2_allows_is_refused)
{
    auto nested = [](int depth) {
        std::string xml;
        for (int i = 0; i < depth; ++i)
            xml += "<a>";
        for (int i = 0; i < depth; ++i)
            xml += "</a>";
        return xml;
    };
    xml_document document;
    // 257 nested elements load and 258 do not, although the message speaks of 256. The two calls
    // pin the border from both sides.
    EXPECT_EQ(error_of([&] { document.load_from_memory(nested(257), "deep.kva"); }), "(no error)");
    EXPECT_EQ(error_of([&] { document.load_from_memory(nested(258), "deeper.kva"); }),
              "deeper.kva, line 1: Excessive depth in document: 256");
    EXPECT_EQ(error_of([&] { document.load_from_memory(nested(1000000), "deepest.kva"); }),
              "deepest.kva, line 1: Excessive depth in document: 256");
    // The name is still that of the last load that succeeded; neither refusal replaced it.
    EXPECT_EQ(document.file_name(), "deep.kva");
}

// ---- what a save writes loads again ------------------------------------------------

TEST(xml_long_texts, texts_over_ten_million_bytes_save_and_load_again)
{
    temp_folder folder;
    const std::string path = folder.file("long.kva");
    // One byte more than the 10,000,000 that libxml2 allows a single text by default. The heading
    // and the name test the limit in other places than the description.
    const std::string heading(10000001, 'h');
    const std::string description(10000001, 'd');
    {
        // The writing document and project end with this block, so what is checked below can only
        // come from the file.
        xml_document document;
        system_tracking project;
        project.project_document = &document;
        implemented_requirement r;
        r.set_heading(heading);
        r.set_description(description);
        project.add_requirement(r);
        project_information details;
        details.set_name(heading);
        project.set_information(details);
        project.attach_document();
        project.write_xml();
        document.save_to_file(path);
    }
    xml_document document;
    system_tracking project;
    document.load_from_file(path);
    project.project_document = &document;
    project.attach_document();
    project.read_xml();
    // Fatal, because front() on an empty list is undefined.
    ASSERT_EQ(project.requirement_list.size(), 1u);
    // Compared inside EXPECT_TRUE, so that a mismatch does not print ten million characters.
    EXPECT_TRUE(project.requirement_list.front().get_heading() == heading);
    EXPECT_TRUE(project.requirement_list.front().get_description() == description);
    EXPECT_TRUE(project.information.get_name() == heading);
}

// Rules of a kept DTD other than entities can make saved bytes that do not load: an
// attribute declared as an ID must be unique.
TEST(xml_long_texts, save_against_a_kept_attribute_declaration_is_refused_before_writing)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    const std::string with_dtd = "<!DOCTYPE project [<!ATTLIST requirement heading ID #IMPLIED>]>\n"
                                 "<project><requirement heading=\"Login\"/></project>\n";
    write_bytes(path, with_dtd);
    xml_document document;
    document.load_from_file(path);
    xml_node second = document.create_element("requirement");
    xml_node heading = document.create_attribute("heading");
    heading.set_node_value("Login");
    second.attribute_nodes().add(heading);
    document.document_element().child_nodes().add(second);

    const std::string message = error_of([&] { document.save_to_file(path); });
    EXPECT_EQ(message.rfind("Cannot create file " + path + ": the saved file would not load again: " + path, 0), 0u)
        << message;
    EXPECT_NE(message.find("ID Login already defined"), std::string::npos) << message;
    EXPECT_EQ(read_bytes(path), with_dtd);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"project.kva"});
}

TEST(xml_long_texts, save_that_would_not_load_again_is_refused_before_writing)
{
    temp_folder folder;
    const std::string path = folder.file("project.kva");
    const std::string with_dtd = "<!DOCTYPE project [<!ENTITY e 'x'>]>\n<project/>\n";
    write_bytes(path, with_dtd);
    xml_document document;
    document.load_from_file(path);
    // The kept DTD declares an entity: the next load keeps libxml2's limits on.
    xml_node heading = document.create_attribute("heading");
    // The same length loads in the test above, where the document has no DTD; here the declared
    // entity makes the difference.
    heading.set_node_value(std::string(10000001, 'h'));
    document.document_element().attribute_nodes().add(heading);

    const std::string message = error_of([&] { document.save_to_file(path); });
    // The path appears twice: once as the target of the save and once at the start of the load
    // error quoted inside the message. The failure output is cut to 300 characters because the
    // message may be long.
    EXPECT_EQ(message.rfind("Cannot create file " + path + ": the saved file would not load again: " + path, 0), 0u)
        << message.substr(0, 300);
    EXPECT_EQ(read_bytes(path), with_dtd);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"project.kva"});

    // The held node is still the one in the tree, so shortening it is enough for the next save to
    // succeed. A refusal leaves the document usable.
    heading.set_node_value(std::string(1000, 'h'));
    document.save_to_file(path);
    EXPECT_EQ(read_bytes(path), document.save_to_string());
}
