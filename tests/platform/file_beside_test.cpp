#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/file.h"
#include "support/other_user.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;

// Whoever may write a folder may put anything at a name beside a file there, and a link in place of the folder: a
// reader beside an open file opens only a regular file at that name, in the file's own folder, and names the rest.
using FilesBeside = Sandbox;

/// What InputFile::beside found at the file's name with `suffix` beside it, in words: what stands there, or a regular
/// file's contents, owner and number of names.
std::string found_beside(const std::string& file, const std::string& suffix) {
    FileBeside beside = InputFile(file).beside(suffix);
    switch (beside.found) {
        case FileBeside::Found::nothing: return "nothing";
        case FileBeside::Found::unreadable: return "unreadable";
        case FileBeside::Found::replaced: return "replaced";
        case FileBeside::Found::regular_file:
            return fmt::format("{} of user {}, links {}", beside.file->read_string(beside.file->size()),
                               beside.file->owner_name(), beside.file->links());
        default: return std::string(beside.kind);
    }
}

/// Runs `work` as the other user, expecting no failure.
void as_neighbour(const std::function<void()>& work) {
    EXPECT_EQ(as_another_user([&work] {
                  work();
                  return std::string();
              }),
              "");
}

/// How a refusal names the other user, who has no name here.
std::string neighbour_name() { return fmt::format("number {}", another_user()); }

/// The current folder, which others may write, with this user's file "data" in it.
void share_with_data() {
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    write_bytes("data", "the data");
}

TEST_F(FilesBeside, OpenOnlyARegularFileAndNameWhatElseStandsThere) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string neighbour = neighbour_name();
    struct Case {
        const char* what;
        std::function<void()> put;
        std::string found;
        /// Whether the other user reads, rather than this one.
        bool read_by_them = false;
    };
    const Case cases[] = {
        {"nothing", [] {}, "nothing"},
        {"their file", [] { as_neighbour([] { write_bytes("data-beside", "theirs"); }); },
         fmt::format("theirs of user {}, links 1", neighbour)},
        {"this user's file with a second name",
         [] {
             write_bytes("data-beside", "ours");
             fs::create_hard_link("data-beside", "kept");
         },
         "ours of user root, links 2"},
        {"their link to this user's file", [] { as_neighbour([] { fs::create_symlink("data", "data-beside"); }); },
         "a link"},
        {"their link to nothing", [] { as_neighbour([] { fs::create_symlink("none", "data-beside"); }); }, "a link"},
        {"their folder", [] { as_neighbour([] { fs::create_directory("data-beside"); }); }, "a folder"},
        {"their named pipe, which nobody writes",
         [] { as_neighbour([] { ASSERT_EQ(mkfifo("data-beside", 0666), 0); }); }, "a named pipe"},
        {"their socket",
         [] {
             as_neighbour([] {
                 sockaddr_un address{.sun_family = AF_UNIX};
                 std::strcpy(address.sun_path, "data-beside");
                 const int end = socket(AF_UNIX, SOCK_STREAM, 0);
                 ASSERT_EQ(bind(end, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                 close(end);
             });
         },
         "a socket"},
        {"a file of this user's that they may not read",
         [] {
             write_bytes("data-beside", "ours");
             fs::permissions("data-beside", fs::perms(0600));
         },
         "unreadable", true},
        {"their file, which they read", [] { as_neighbour([] { write_bytes("data-beside", "theirs"); }); },
         fmt::format("theirs of user {}, links 1", neighbour), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        share_with_data();
        for (const char* name : {"data-beside", "kept"}) fs::remove(name);
        c.put();
        const std::string found = c.read_by_them ? as_another_user([] { return found_beside("data", "-beside"); })
                                                 : found_beside("data", "-beside");
        EXPECT_EQ(found, c.found);
    }
}

/// What a test does between the open of a file and the look beside it.
std::function<void()> between_open_and_look;

void act_between_open_and_look(const std::string&) {
    if (between_open_and_look) std::exchange(between_open_and_look, {})();
}

TEST_F(FilesBeside, AreLookedForInTheFolderOfTheFileThatWasOpened) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string neighbour = neighbour_name();
    struct Race {
        const char* what;
        std::function<void()> meanwhile;
        std::string found;
    };
    const Race races[] = {
        {"nothing", [] {}, "ours of user root, links 1"},
        {"their file put at the file's name",
         [] {
             as_neighbour([] {
                 write_bytes("shared/theirs", "theirs");
                 fs::rename("shared/theirs", "shared/data");
             });
         },
         "replaced"},
        {"the file removed", [] { as_neighbour([] { fs::remove("shared/data"); }); }, "replaced"},
        // A folder of theirs, where their file of the same name stands beside one of the same name.
        {"the folder swapped for a link to one of theirs",
         [] {
             as_neighbour([] {
                 fs::create_directory("their");
                 write_bytes("their/data", "the data");
                 write_bytes("their/data-beside", "theirs");
                 fs::rename("shared", "old");
                 fs::create_directory_symlink("their", "shared");
             });
         },
         "replaced"},
        {"the folder moved, and a link to it put in its place",
         [] {
             as_neighbour([] {
                 fs::rename("shared", "moved");
                 fs::create_directory_symlink("moved", "shared");
             });
         },
         "ours of user root, links 1"},
    };
    open_beside_seam = act_between_open_and_look;
    struct Unset {
        ~Unset() { open_beside_seam = nullptr; }
    } unset;
    for (const Race& race : races) {
        SCOPED_TRACE(race.what);
        fs::permissions("..", fs::perms(0755));
        fs::permissions(".", fs::perms(0777));
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        fs::create_directory("shared");
        fs::permissions("shared", fs::perms(0777));
        write_bytes("shared/data", "the data");
        write_bytes("shared/data-beside", "ours");
        between_open_and_look = race.meanwhile;
        EXPECT_EQ(found_beside("shared/data", "-beside"), race.found);
        EXPECT_FALSE(between_open_and_look) << "the reader never looked";
    }
}

// A program that opens a file through a link looks for the files that go with it beside the file that the link leads
// to, and under that file's own name, as the system follows the link.
TEST_F(FilesBeside, AreLookedForBesideTheFileThatLinksOnItsPathLeadTo) {
    fs::create_directory("shared");
    fs::create_directory("other");
    write_bytes("shared/data", "the data");
    write_bytes("shared/data-beside", "beside the file");
    fs::create_directory_symlink("shared", "linked");
    fs::create_symlink("data", "shared/alias");
    fs::create_symlink("../shared/data", "other/alias");
    fs::create_symlink("alias", "other/chain");
    fs::create_symlink("../linked/data", "other/through");
    fs::create_symlink(fs::absolute("shared/data"), "other/absolute");
    // Beside each link, what stands beside a link's own name.
    for (const char* link : {"shared/alias", "other/alias", "other/chain", "other/through", "other/absolute"})
        write_bytes(std::string(link) + "-beside", "beside the link");
    const auto contents_beside = [](const std::string& file) {
        FileBeside beside = InputFile(file).beside("-beside");
        return beside.found == FileBeside::Found::regular_file
                   ? fmt::format("{} as {}", beside.file->read_string(beside.file->size()), beside.name)
                   : std::string("not found");
    };
    for (const char* link : {"shared/data", "linked/data", "shared/alias", "other/alias", "other/chain",
                             "other/through", "other/absolute"})
        EXPECT_EQ(contents_beside(link), "beside the file as data-beside") << link;

    // A link that leads elsewhere by the time of the look leads from the file that was opened.
    write_bytes("other/data", "other data");
    write_bytes("other/data-beside", "beside the other file");
    open_beside_seam = [](const std::string&) {
        fs::remove("other/alias");
        fs::create_symlink("data", "other/alias");
    };
    struct Unset {
        ~Unset() { open_beside_seam = nullptr; }
    } unset;
    EXPECT_EQ(InputFile("other/alias").beside("-beside").found, FileBeside::Found::replaced);
}

TEST_F(FilesBeside, AreOpenedAsEverOnADriveThatKeepsNoModes) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    fs::permissions("..", fs::perms(0755));
    const std::string found = on_drive_without_modes(std::nullopt, [] {
        write_bytes("data", "the data");
        write_bytes("data-beside", "beside it");
        fs::create_directory("data-folder");
        return as_another_user([] {
            return fmt::format("{}; {}; {}", found_beside("data", "-beside"), found_beside("data", "-folder"),
                               found_beside("data", "-none"));
        });
    });
    EXPECT_EQ(found, "beside it of user root, links 1; a folder; nothing");
}

}  // namespace
}  // namespace kovalt::test
