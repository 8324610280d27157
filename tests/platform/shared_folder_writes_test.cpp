#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/paths.h"
#include "platform/staging_names.h"
#include "platform/update_lock.h"
#include "support/held_save.h"
#include "support/other_user.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::ElementsAreArray;
using testing::HasSubstr;
using testing::StartsWith;
using testing::ThrowsMessage;
using testing::UnorderedElementsAreArray;

// In a folder that others may write, what another user puts at a name, or in place of a folder on its path, at any
// moment, takes none of this user's output and leads no write to this user's files elsewhere.
using SharedFolderWrites = Sandbox;

/// This user's file outside the shared folder, which the other user's links lead to.
constexpr const char* letter = "../home/letter";

/// Runs `work` as the other user, who may write the folder, and expects it to work.
void as_colleague(const std::function<void()>& work) {
    EXPECT_EQ(as_another_user([&work] {
                  work();
                  return std::string();
              }),
              "");
}

/// How a message names the other user.
std::string colleague_named() { return fmt::format("user number {}", another_user()); }

/// Empties the current folder and gives it the mode; writes this user's letter afresh.
void start_shared_folder(unsigned mode) {
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    fs::permissions(".", fs::perms(mode));
    write_bytes(letter, "a letter");
    fs::permissions(letter, fs::perms(0666));
}

/// The writers of this layer, each writing "output" at the name.
struct NamedWriter {
    const char* name;
    std::function<void(const std::string&)> write;
};

const NamedWriter writers[] = {
    {"a save", [](const std::string& name) { write_file(name, "output"); }},
    {"an append", [](const std::string& name) { append_to_file(name, "output"); }},
    {"a copy",
     [](const std::string& name) {
         write_bytes("../source", "output");
         CopyFileBuffered("../source", name);
     }},
};

/// A test seam that acts once, at the first look of a write, and then no more.
std::function<void()> at_first_look;

void act_at_first_look(const std::string&) {
    if (at_first_look) std::exchange(at_first_look, nullptr)();
}

TEST_F(SharedFolderWrites, WriteNothingIntoAPipeADeviceOrASocketAndNameItsOwner) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    struct Standing {
        const char* what;
        std::function<void()> make;
        std::string owner;
        bool read = false;
    };
    const auto make_pipe = [] { as_colleague([] { ASSERT_EQ(mkfifo("out.txt", 0666), 0); }); };
    const Standing standing[] = {
        {"a pipe with a reader", make_pipe, colleague_named(), true},
        {"a pipe without one", make_pipe, colleague_named()},
        {"a socket",
         [] {
             as_colleague([] {
                 sockaddr_un address{.sun_family = AF_UNIX};
                 std::strcpy(address.sun_path, "out.txt");
                 const int end = socket(AF_UNIX, SOCK_STREAM, 0);
                 ASSERT_EQ(bind(end, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                 close(end);
             });
         },
         colleague_named()},
        // This user's own link is followed, and leads to a device, which is no file either.
        {"a device through this user's own link", [] { fs::create_symlink("/dev/null", "out.txt"); }, "user root"},
    };
    for (const Standing& thing : standing) {
        for (const NamedWriter& writer : writers) {
            SCOPED_TRACE(fmt::format("{} at the name of {}", thing.what, writer.name));
            start_shared_folder(01777);
            thing.make();
            const Descriptor reader(thing.read ? open("out.txt", O_RDONLY | O_NONBLOCK) : -1);
            const std::vector<std::string> before = files_in(".");
            EXPECT_THAT([&] { writer.write("out.txt"); },
                        ThrowsMessage<RefusedWrite>(AllOf(HasSubstr("Unable to save out.txt: it is "),
                                                          HasSubstr(thing.owner), HasSubstr("nothing is written"))));
            char byte = 0;
            if (reader.is_open()) {
                EXPECT_LE(read(reader.number(), &byte, 1), 0);
            }
            EXPECT_THAT(files_in("."), ElementsAreArray(before));
            EXPECT_FALSE(fs::is_regular_file("out.txt"));
        }
    }
}

TEST_F(SharedFolderWrites, FollowNoLinkOfAnotherUserInPlaceOfAFolderOnThePath) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    for (const unsigned mode : {01777U, 0777U}) {
        for (const NamedWriter& writer : writers) {
            SCOPED_TRACE(fmt::format("{} in a folder {:o}", writer.name, mode));
            start_shared_folder(mode);
            as_colleague([] { fs::create_symlink("../home", "sub"); });
            EXPECT_THAT([&] { writer.write("sub/letter"); },
                        ThrowsMessage<RefusedWrite>(
                            AllOf(HasSubstr("Unable to save sub/letter: sub is a link that " + colleague_named()),
                                  HasSubstr("nothing is written through another user's link"))));
            EXPECT_EQ(read_bytes(letter), "a letter");
            // Nor does a move by name.
            write_bytes("../source", "output");
            EXPECT_THAT([] { move_file(look_at_name("../source", "move"), look_at_new_name("sub/letter")); },
                        ThrowsMessage<RefusedWrite>(HasSubstr("sub is a link that " + colleague_named())));
            EXPECT_EQ(read_bytes(letter), "a letter");

            // This user's own links are followed as ever, also one to a file yet to be made.
            fs::create_symlink("../home", "mine");
            writer.write("mine/letter");
            EXPECT_THAT(read_bytes(letter), HasSubstr("output"));
            fs::create_symlink("../home/new", "to-new");
            writer.write("to-new");
            EXPECT_EQ(read_bytes(&writer == &writers[1] ? "../home/new" : "to-new"), "output");
            fs::remove("../home/new");
        }
    }
}

TEST_F(SharedFolderWrites, EnterNoFolderThroughAnotherUsersLink) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string here = fs::current_path();
    for (const unsigned mode : {01777U, 0777U}) {
        SCOPED_TRACE(fmt::format("folder {:o}", mode));
        start_shared_folder(mode);
        fs::create_directory("../home/private");
        fs::permissions("../home/private", fs::perms(0700));
        as_colleague([] {
            fs::create_symlink("../home/private", "week2");
            fs::create_directory("theirs");
            fs::permissions("theirs", fs::perms(0777));
            fs::create_symlink("../../home", "theirs/up");
        });
        // Refused where the link stands, and on a later part of the path too; the folder stays as it was.
        const std::pair<const char*, std::string> refused[] = {
            {"week2", "Unable to enter week2: it is a link that " + colleague_named()},
            {"WEEK2/", "Unable to enter week2/: week2 is a link that " + colleague_named()},
            {"theirs/up/private", "theirs/up is a link that " + colleague_named()},
        };
        for (const auto& [path, words] : refused) {
            EXPECT_THAT([path] { enter_folder(path); },
                        ThrowsMessage<RefusedWrite>(
                            AllOf(HasSubstr(words), HasSubstr("nothing is entered through another user's link"))));
            EXPECT_FALSE(ChangeDirIfExists(path));
            EXPECT_EQ(fs::current_path(), here);
        }
        // This user's own links are followed as ever.
        fs::create_symlink("../home/private", "mine");
        ASSERT_TRUE(create_folders("../home/private/Quarvex"));
        enter_folder("mine/Quarvex");
        EXPECT_EQ(fs::current_path(), fs::canonical(here + "/../home/private/Quarvex"));
        enter_folder(here);

        // A folder entered stays current whatever its name leads to since, where the other user may rename it: a
        // relative save goes into it.
        if (mode == 0777U) {
            fs::create_directory("project");
            enter_folder("project");
            as_colleague([&here] {
                fs::rename(here + "/project", here + "/moved");
                fs::create_symlink("../home/private", here + "/project");
            });
            write_file("x.txt", "output");
            EXPECT_EQ(read_bytes(here + "/moved/x.txt"), "output");
            EXPECT_FALSE(fs::exists(here + "/../home/private/x.txt"));
            enter_folder(here);
        }
        fs::remove_all("../home/private");
    }
}

TEST_F(SharedFolderWrites, JudgeTheWayOfANameThatClimbsAboveTheCurrentFolder) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string here = fs::current_path().filename();
    for (const unsigned mode : {01777U, 0777U}) {
        for (const NamedWriter& writer : writers) {
            SCOPED_TRACE(fmt::format("{} in a folder {:o}", writer.name, mode));
            start_shared_folder(mode);
            as_colleague([] { fs::create_symlink("../home", "sub"); });
            // Up and back into this folder, by name or by this user's link, to the other user's link.
            fs::create_symlink("../" + here + "/sub", "mine");
            const std::pair<std::string, std::string> refused[] = {
                {"../" + here + "/sub/letter", "../" + here + "/sub is a link that " + colleague_named()},
                {"mine/letter", here + "/sub is a link that " + colleague_named()},
                {"./../" + here + "/./sub/letter", "sub is a link that " + colleague_named()},
            };
            for (const auto& [path, words] : refused) {
                EXPECT_THAT([&] { writer.write(path); }, ThrowsMessage<RefusedWrite>(HasSubstr(words)));
            }
            EXPECT_EQ(read_bytes(letter), "a letter");
            // A name above this folder is the one there.
            writer.write(letter);
            EXPECT_THAT(read_bytes(letter), HasSubstr("output"));
        }
    }
    // The current folder itself, as "." or as its name from the folder above.
    enter_folder(".");
    enter_folder("../" + here + "/.");
    EXPECT_EQ(fs::current_path().filename(), here);
}

TEST_F(SharedFolderWrites, OpenWhatTheyLookedAtWhateverTheOtherUserPutsThereMeanwhile) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    struct Race {
        const char* what;
        /// What stands at "out/report.txt" before the look, and what the other user makes of it after the look.
        std::function<void()> before, after;
        /// Whether a save or copy, which stages the file and renames it into place, is refused too; whether the
        /// look already refuses.
        bool staged_refused, refused_at_look = false;
        /// Where the output is then, in the folder that the look opened.
        const char* lands = "out/report.txt";
    };
    const auto link_to_letter = [] {
        fs::remove("out/report.txt");
        fs::create_symlink("../../home/letter", "out/report.txt");
    };
    const Race races[] = {
        {"a link planted at a new name", [] {}, [=] { as_colleague(link_to_letter); }, false},
        {"the other user's file swapped for a link",
         [] {
             as_colleague([] {
                 write_bytes("out/report.txt", "theirs");
                 fs::permissions("out/report.txt", fs::perms(0666));
             });
         },
         [=] { as_colleague(link_to_letter); }, false},
        {"a pipe swapped for a link", [] { as_colleague([] { ASSERT_EQ(mkfifo("out/report.txt", 0666), 0); }); },
         [=] { as_colleague(link_to_letter); }, true, true},
        {"the folder swapped for a link", [] {},
         [] {
             as_colleague([] {
                 fs::rename("out", "out.old");
                 fs::create_symlink("../home", "out");
             });
         },
         false, false, "out.old/report.txt"},
    };
    look_and_open_seam = act_at_first_look;
    for (const Race& race : races) {
        for (const NamedWriter& writer : writers) {
            SCOPED_TRACE(fmt::format("{} as {} opens it", race.what, writer.name));
            start_shared_folder(0777);
            fs::create_directory("out");
            fs::permissions("out", fs::perms(0777));
            race.before();
            at_first_look = race.after;
            std::string said = "written";
            try {
                writer.write("out/report.txt");
            } catch (const FileError& error) {
                said = error.what();
            }
            EXPECT_EQ(read_bytes(letter), "a letter");
            EXPECT_EQ(files_in("../home"), std::vector<std::string>{"letter"});
            EXPECT_EQ(at_first_look == nullptr, !race.refused_at_look) << "the write did not reach its open";
            at_first_look = nullptr;
            const bool moved_folder = std::string(race.lands) != "out/report.txt";
            if (race.staged_refused || (std::string(writer.name) == "an append" && !moved_folder)) {
                EXPECT_THAT(said, AllOf(HasSubstr("Unable to save out/report.txt"), HasSubstr(colleague_named())));
            } else {
                // The staged file replaces what stands at the name, and follows no link put there; a folder moved
                // away keeps what is written in it.
                EXPECT_EQ(said, "written");
                EXPECT_FALSE(fs::is_symlink(race.lands));
                EXPECT_EQ(read_bytes(race.lands), "output");
            }
        }
    }
    look_and_open_seam = nullptr;
}

TEST_F(SharedFolderWrites, ALookBeforeASaveOpensNothingAndNamesWhoseFileItWouldReplace) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // The user is the first other user, who may not replace the second one's files in a sticky folder.
    const std::string second = fmt::format("user number {}", another_user(1));
    const auto as_second = [](const std::function<void()>& work) {
        EXPECT_EQ(as_another_user(
                      [&work] {
                          work();
                          return std::string();
                      },
                      1),
                  "");
    };
    const auto make_file = [as_second](unsigned mode) {
        return [=] {
            as_second([=] {
                write_bytes("out.txt", "theirs");
                fs::permissions("out.txt", fs::perms(mode));
            });
        };
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        /// What the look says in a folder of mode 01777, and in one of 0777, or how it begins.
        std::string sticky, open;
    };
    const std::string mine = fs::current_path() / "mine.txt";
    const std::string sticky =
        ", in a folder that lets only a file's owner, the folder's owner and the superuser replace files there";
    const auto theirs = [&second](const std::string& unwritable, const std::string& kept) {
        return fmt::format(
            "Unable to save out.txt: it is a file of {}{}{}. Save it under another name, or ask {} to "
            "remove it.",
            second, unwritable, kept, second);
    };
    const std::string refused_link = "Unable to save out.txt: it is a link that " + second;
    const std::string refused_pipe = "Unable to save out.txt: it is a named pipe of " + second;
    const Case cases[] = {
        {"nothing", [] {}, "nothing", "nothing"},
        {"the user's own file", [] { as_colleague([] { write_bytes("out.txt", "mine"); }); }, "a file", "a file"},
        {"the user's own link",
         [] {
             as_colleague([] {
                 write_bytes("mine.txt", "mine");
                 fs::create_symlink("mine.txt", "out.txt");
             });
         },
         "a file past " + mine, "a file past " + mine},
        {"the other user's link", [=] { as_second([] { fs::create_symlink("../home/letter", "out.txt"); }); },
         refused_link, refused_link},
        // Neither read nor opened: a look that opened it would wait for good.
        {"the other user's pipe", [=] { as_second([] { ASSERT_EQ(mkfifo("out.txt", 0666), 0); }); }, refused_pipe,
         refused_pipe},
        {"the other user's file that all may write", make_file(0666), theirs("", sticky), "a file of " + second},
        {"the other user's file that only they may write", make_file(0644),
         theirs(", which this user may not write", sticky), theirs(", which this user may not write", "")},
    };
    const auto look = [](const char* name) {
        return as_another_user([name] {
            const std::optional<ReplacedFile> file = file_a_save_replaces(name);
            if (!file) return std::string("nothing");
            std::string said = "a file";
            if (!file->leads_to.empty()) said += " past " + file->leads_to;
            if (!file->other_owner.empty()) said += " of user " + file->other_owner;
            return said;
        });
    };
    for (const unsigned mode : {01777U, 0777U}) {
        for (const Case& thing : cases) {
            SCOPED_TRACE(fmt::format("{} in a folder {:o}", thing.what, mode));
            start_shared_folder(mode);
            thing.make();
            const std::vector<std::string> before = files_in(".");
            EXPECT_THAT(look("out.txt"), StartsWith(mode == 01777U ? thing.sticky : thing.open));
            EXPECT_EQ(files_in("."), before);
            EXPECT_EQ(read_bytes(letter), "a letter");
        }
    }
    // A save there would not find its folder, or could not make its file in it.
    start_shared_folder(0755);
    EXPECT_EQ(look("nowhere/out.txt"), "Unable to create file nowhere/out.txt: No such file or directory.");
    EXPECT_EQ(look("out.txt"), "Unable to create file out.txt: Permission denied.");
}

TEST_F(SharedFolderWrites, AppendToNoFileWithASecondLinkThere) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    for (const unsigned mode : {01777U, 0777U}) {
        SCOPED_TRACE(fmt::format("folder {:o}", mode));
        start_shared_folder(mode);
        // The system lets the other user link a file that they may write.
        as_colleague([] { fs::create_hard_link(letter, "report.txt"); });
        EXPECT_THAT([] { append_to_file("report.txt", "output"); },
                    ThrowsMessage<RefusedWrite>(AllOf(HasSubstr("Unable to save report.txt"), HasSubstr("2 links"))));
        EXPECT_EQ(read_bytes(letter), "a letter");
    }
    // In a folder of this user's alone, a second link is this user's own.
    start_shared_folder(0755);
    fs::create_hard_link(letter, "report.txt");
    append_to_file("report.txt", " and more");
    EXPECT_EQ(read_bytes(letter), "a letter and more");
}

/// The number of a process that has ended.
pid_t an_ended_process() {
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    EXPECT_EQ(waitpid(ended, nullptr, 0), ended);
    return ended;
}

/// Hidden names for the files of a user, `who`: an earlier version's workbook staging, a backup of the user's own of
/// the same form, and, last, a staging file of a program of this system that has ended.
std::vector<std::string> hidden_names(const std::string& who, pid_t ended) {
    return {fmt::format(".book-{}.xlsx.aB3xY9", who), fmt::format(".budget-{}.xlsx.backup", who),
            fmt::format(".kovalt-{}-{}-{:0>16}.tmp", ended, detail::process_space(), who)};
}

/// Writes the current user's files at those names, as an hour ago.
void write_hidden_files(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        write_bytes(name, "kept");
        fs::last_write_time(name, fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
}

TEST_F(SharedFolderWrites, TheTidyRemovesOnlyWhatTheUsersOwnEndedProgramsStaged) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const pid_t ended = an_ended_process();
    const std::vector<std::string> own = hidden_names("a1", ended), theirs = hidden_names("b2", ended);
    for (const unsigned mode : {0755U, 01777U, 0777U}) {
        SCOPED_TRACE(fmt::format("folder {:o}", mode));
        start_shared_folder(mode);
        write_hidden_files(own);
        std::vector<std::string> staying(own.begin(), own.end() - 1);
        if (mode != 0755U) {
            // Files of theirs at markers' names that this user cannot read as records, one unreadable, one that holds
            // no record, keep none of this user's files.
            const std::vector<std::string> markers = {".kovalt-pair-0123456789abcdef", ".kovalt-pair-fedcba9876543210"};
            as_colleague([&theirs, &markers] {
                write_hidden_files(theirs);
                write_bytes(markers[0], "no record");
                write_bytes(markers[1], "no record");
                fs::permissions(markers[1], fs::perms(0600));
            });
            staying.insert(staying.end(), theirs.begin(), theirs.end());
            staying.insert(staying.end(), markers.begin(), markers.end());
        }
        for (const NamedWriter& writer : writers) writer.write("out.txt");
        staying.emplace_back("out.txt");
        EXPECT_THAT(files_in("."), UnorderedElementsAreArray(staying));
    }
    // A drive that keeps no modes shows every file as the user's for whom it is mounted.
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    fs::permissions("..", fs::perms(0755));
    const std::string names_left = on_drive_without_modes(another_user(), [&own] {
        return as_another_user([&own] {
            write_hidden_files(own);
            write_file("out.txt", "output");
            std::vector<std::string> names = files_in(".");
            std::ranges::sort(names);
            return fmt::format("{}", fmt::join(names, ", "));
        });
    });
    EXPECT_EQ(names_left, fmt::format("{}, {}, out.txt", own[0], own[1]));
}

/// The staged file that the other user replaces with a file of their own, at the tidy's settle of a marker.
std::string swapped_at_settle;

TEST_F(SharedFolderWrites, TheTidyKeepsAFileThatAnotherUserPutsAtAStagedNameWhileItWorks) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string own = hidden_names("a1", an_ended_process()).back();
    start_shared_folder(0777);
    // A save of a pair cut short, whose marker the tidy settles before it removes what ended programs staged.
    ASSERT_TRUE(killed_at_step(3, [] {
        StagedFile header("net.##h"), data("net.##d");
        header.write("header");
        data.write("data");
        commit_pair(header, data);
    }));
    write_hidden_files({own});
    swapped_at_settle = own;
    commit_pair_seam = [](int step) {
        if (step != 8 || swapped_at_settle.empty()) return;
        const std::string name = std::exchange(swapped_at_settle, {});
        as_colleague([&name] {
            write_bytes(name + ".new", "theirs");
            fs::rename(name + ".new", name);
        });
    };
    write_file("out.txt", "output");
    commit_pair_seam = nullptr;
    EXPECT_TRUE(swapped_at_settle.empty()) << "the settle made no change";
    EXPECT_EQ(fs::exists(own) ? read_bytes(own) : "removed", "theirs");
    EXPECT_EQ(read_bytes("net.##h") + read_bytes("net.##d"), "headerdata");
}

TEST_F(SharedFolderWrites, TakeTheLockBesideAFileThroughNoLinkOfAnotherUser) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // The user's settings folder is the user's own link into the shared folder.
    const std::string settings = "../home/settings/kovalt.ini";
    for (const unsigned mode : {01777U, 0777U}) {
        SCOPED_TRACE(fmt::format("folder {:o}", mode));
        start_shared_folder(mode);
        fs::remove("../home/settings");
        fs::create_symlink(fs::current_path(), "../home/settings");
        as_colleague([] { fs::create_symlink("../home/planted", "kovalt.ini.lock"); });
        {
            const UpdateLock lock(settings);
            EXPECT_FALSE(lock.held());
            write_file(settings, "settings");
        }
        EXPECT_EQ(read_bytes("kovalt.ini"), "settings");
        EXPECT_TRUE(fs::is_symlink("kovalt.ini.lock"));
        EXPECT_EQ(files_in("../home"), std::vector<std::string>{"letter"});

        // The user's own link is followed as ever, and a lock file of none is made.
        fs::remove("kovalt.ini.lock");
        fs::create_symlink("../home/own.lock", "kovalt.ini.lock");
        EXPECT_TRUE(UpdateLock(settings).held());
        EXPECT_TRUE(fs::is_regular_file("../home/own.lock"));
        fs::remove("../home/own.lock");
        fs::remove("kovalt.ini.lock");
        EXPECT_TRUE(UpdateLock(settings).held());
        EXPECT_TRUE(fs::is_regular_file("kovalt.ini.lock"));
    }
    fs::remove("../home/settings");
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    fs::permissions("..", fs::perms(0755));
    EXPECT_EQ(on_drive_without_modes(another_user(),
                                     [] {
                                         return as_another_user([] {
                                             const bool new_lock = UpdateLock("kovalt.ini").held();
                                             return fmt::format("{} {}", new_lock, UpdateLock("kovalt.ini").held());
                                         });
                                     }),
              "true true");
}

TEST_F(SharedFolderWrites, GoOnAsEverWhereEveryFileAndFolderLooksWritableByAll) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // As on a drive that keeps no modes, or a share of 0777: another user's files, each of one link, that all may
    // write, in a folder that all may write.
    start_shared_folder(0777);
    as_another_user(
        [] {
            for (const char* name : {"log.txt", "out.txt"}) {
                write_bytes(name, "theirs ");
                fs::permissions(name, fs::perms(0777));
            }
            return std::string();
        },
        1);
    EXPECT_EQ(as_another_user([] {
                  append_to_file("log.txt", "appended");
                  write_file("out.txt", "replaced");
                  append_to_file("new.txt", "created");
                  return read_bytes("log.txt") + ", " + read_bytes("out.txt") + ", " + read_bytes("new.txt");
              }),
              "theirs appended, replaced, created");
}

TEST_F(SharedFolderWrites, GoOnAsEverOnAnExfatDrive) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    fs::permissions("..", fs::perms(0755));
    const auto write_everything = [] {
        fs::create_directory("sub");
        write_file("out.txt", "first");
        write_file("out.txt", "second");
        append_to_file("log.txt", "one ");
        append_to_file("log.txt", "two");
        CopyFileBuffered("out.txt", "sub/copy.txt");
        move_file(look_at_name("sub/copy.txt", "move"), look_at_new_name("moved.txt"));
        return read_bytes("out.txt") + ", " + read_bytes("log.txt") + ", " + read_bytes("moved.txt");
    };
    for (const std::optional<unsigned> owner : {std::optional(another_user()), std::optional<unsigned>()}) {
        for (const bool as_owner : {false, true}) {
            SCOPED_TRACE(fmt::format("mounted for {}, written by {}", owner ? "the user" : "all",
                                     as_owner ? "the user" : "another user"));
            EXPECT_EQ(
                on_drive_without_modes(owner, [&] { return as_another_user(write_everything, as_owner ? 0 : 1); }),
                "second, one two, second");
        }
    }
}

TEST_F(SharedFolderWrites, AReplacedFileKeepsItsModeOnlyWhereItWasTheWritersOwn) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    // The files that each writer replaces: a dataset's save commits its two files as a pair.
    struct Replacer {
        const char* name;
        std::vector<std::string> files;
        void (*write)();
    };
    const Replacer replacers[] = {
        {"a dataset's save",
         {"net.##h", "net.##d"},
         [] {
             StagedFile header("net.##h"), data("net.##d");
             header.write("output");
             data.write("output");
             commit_pair(header, data);
         }},
        {"a copy",
         {"out.txt"},
         [] {
             write_bytes("source.txt", "output");
             CopyFileBuffered("source.txt", "out.txt");
         }},
    };
    // Who writes, over whose files of what mode, and the mode that the new files have: under the umask 027, a new file
    // has 0640. In a sticky folder, the superuser may replace another user's file.
    constexpr int superuser = -1, writer = 0, colleague = 1;
    struct Case {
        unsigned folder;
        int by, over;
        unsigned old_mode, new_mode;
    };
    const Case cases[] = {
        {01777U, superuser, colleague, 0666U, 0640U},
        {01777U, superuser, superuser, 0606U, 0606U},
        {0777U, writer, colleague, 0666U, 0640U},
        {0777U, writer, writer, 0606U, 0606U},
    };
    const auto as = [](int who, const std::function<void()>& work) {
        const auto with_umask = [&work] {
            const mode_t before = umask(027);
            work();
            umask(before);
            return std::string();
        };
        EXPECT_EQ(who == superuser ? with_umask() : as_another_user(with_umask, who), "");
    };
    for (const Case& c : cases) {
        for (const Replacer& replacer : replacers) {
            const auto named = [](int who) {
                return who == superuser ? std::string("the superuser") : fmt::format("user {}", who);
            };
            SCOPED_TRACE(fmt::format("{} by {} over files of {} of mode {:o}, in a folder {:o}", replacer.name,
                                     named(c.by), named(c.over), c.old_mode, c.folder));
            start_shared_folder(c.folder);
            as(c.over, [&] {
                for (const std::string& file : replacer.files) {
                    write_bytes(file, "theirs");
                    fs::permissions(file, fs::perms(c.old_mode));
                }
            });
            as(c.by, replacer.write);
            const uid_t owner = c.by == superuser ? 0 : another_user(c.by);
            for (const std::string& file : replacer.files) {
                struct stat status {};
                ASSERT_EQ(lstat(file.c_str(), &status), 0);
                EXPECT_EQ(fmt::format("{:o} of {}, {}", status.st_mode & 07777, status.st_uid, read_bytes(file)),
                          fmt::format("{:o} of {}, output", c.new_mode, owner))
                    << file;
            }
        }
    }
}

}  // namespace
}  // namespace kovalt::test
