#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/pair_commit.h"
#include "platform/paths.h"
#include "storage/dataset_files.h"
#include "storage/staged_dataset.h"
#include "storage/stored_header.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"
#include "support/others_locks.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::ThrowsMessage;

// A folder that others may write holds whatever they put there, at any name, also at the hidden names beside a
// dataset where a save keeps its bookkeeping.
using SharedFolder = Sandbox;

const Rows old_cells{{0, 1, 1}, {1, 0, 0}, {1, 0, 0}};
void save_new_net() { write_dataset("net", {{0, 7}, {7, 0}}, {.title = "new"}); }

/// What a load of `name` gives, in words.
std::string in_words(const std::string& name) {
    const tsmat loaded = read_dataset(name);
    return fmt::format("{}, {} rows", loaded.title, loaded.nr());
}

/// The hidden name at which a save of "net", or the one given, keeps what it does, as such a save shows it.
std::string bookkeeping_name(const std::function<void()>& save_it = save_new_net) {
    HeldSave save({2}, save_it);
    EXPECT_TRUE(save.await_hold());
    std::string name;
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with(".kovalt-pair-")) name = entry.path().filename();
    }
    save.kill();
    for (const auto& entry : fs::directory_iterator(".")) {
        if (entry.path().filename().string().starts_with(".")) fs::remove(entry.path());
    }
    EXPECT_FALSE(name.empty());
    return name;
}

/// Does `work` as the other user `which`, expecting no failure.
void act_as(int which, const std::function<void()>& work) {
    EXPECT_EQ(as_another_user(
                  [&work] {
                      work();
                      return std::string();
                  },
                  which),
              "");
}

/// Empties the folder and puts the user's two datasets and a note there.
void fill_folder() {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    write_dataset("net", old_cells, {.title = "old"});
    write_dataset("other", {{1}}, {.title = "other"});
    write_bytes("notes.txt", "notes");
}

/// Every file of the folder and of the home beside it, with its contents.
std::map<std::string, std::string> files_around() {
    std::map<std::string, std::string> files;
    for (const char* folder : {".", "../home"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string path = entry.path().lexically_normal();
            files[path] = fs::is_regular_file(fs::symlink_status(path)) ? read_bytes(path) : "(no file)";
        }
    }
    return files;
}

/// A record in the form that a save writes, of files named by their paths, with the identity and size that each of
/// the first two staged files has now.
std::string record_of(const std::string& first_staging, const std::string& first_target,
                      const std::string& second_staging, const std::string& second_target, const std::string& backup) {
    std::string text = "pair";
    text.push_back('\0');
    const auto add = [&text](const std::string& field) { text.append(field).push_back('\0'); };
    const fs::path here = fs::current_path();
    for (const auto& [staging, target] : {std::pair(first_staging, first_target), {second_staging, second_target}}) {
        struct stat status {};
        stat(staging.c_str(), &status);
        for (const std::string& field :
             {(here / staging).lexically_normal().string(), (here / target).string(), std::to_string(status.st_dev),
              std::to_string(status.st_ino), std::to_string(status.st_size)}) {
            add(field);
        }
    }
    add(backup.empty() ? backup : (here / backup).lexically_normal().string());
    return text;
}

/// Writes the record at the hidden name, and its own identity after it.
void plant(const std::string& name, std::string record) {
    write_bytes(name, "");
    struct stat status {};
    stat(name.c_str(), &status);
    record.append(std::to_string(status.st_dev)).push_back('\0');
    record.append(std::to_string(status.st_ino)).push_back('\0');
    write_bytes(name, record);
}

/// A removal's record in the form of an earlier version, which names its two files alone, as they are named here.
std::string removal_of(const std::string& first, const std::string& second) {
    std::string text = "remove";
    text.push_back('\0');
    for (const std::string& name : {first, second}) text.append(fs::current_path() / name).push_back('\0');
    return text;
}

TEST_F(SharedFolder, ARecordOfFilesThatNoSaveOfTheDatasetNamesChangesNothing) {
    const std::string hidden = bookkeeping_name();
    struct Case {
        const char* name;
        std::function<std::string()> record;
    };
    // Finished, each would remove or move a file that is no staged file of the dataset's save.
    const Case cases[] = {
        {"a backup outside the folder",
         [] { return record_of("net.##h", "net.##h", "net.##d", "net.##d", "../home/precious"); }},
        {"a staged file outside the folder",
         [] { return record_of("../home/precious", "net.##h", "net.##d", "net.##d", ""); }},
        {"a staged file that is no staging file",
         [] { return record_of("notes.txt", "net.##h", "net.##d", "net.##d", ""); }},
        {"a staged file that is a link of the staging form",
         [] {
             fs::create_symlink("../home/precious", ".kovalt-1-1.tmp");
             return record_of(".kovalt-1-1.tmp", "net.##h", "net.##d", "net.##d", "");
         }},
        {"another dataset as its first file",
         [] {
             write_bytes(".kovalt-1-2.tmp", "theirs");
             return record_of(".kovalt-1-2.tmp", "other.##h", "net.##d", "net.##d", "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill_folder();
        write_bytes("../home/precious", "precious");
        plant(hidden, c.record());
        const std::map<std::string, std::string> before = files_around();

        // A load reads the dataset as it stands, and a write into the folder leaves the record and its files.
        const tsmat loaded = read_dataset("net");
        EXPECT_EQ(loaded.title, "old");
        EXPECT_TRUE(has_cells(loaded, old_cells));
        EXPECT_EQ(read_dataset("other").title, "other");
        write_bytes("kept", "");
        StagedFile("kept").commit();
        fs::remove("kept");
        EXPECT_EQ(files_around(), before);

        // A save of the dataset refuses, in words that name it.
        for (const std::function<void()>& save :
             {std::function<void()>(save_new_net), std::function<void()>([] { replace_header("net", {}); })}) {
            EXPECT_THAT(save, ThrowsMessage<FileError>(AllOf(HasSubstr("net.##h"), HasSubstr("no save of this program"),
                                                             Not(HasSubstr(hidden)))));
        }
        EXPECT_EQ(files_around(), before);
    }
}

TEST_F(SharedFolder, SomethingThatIsNoFileAtTheHiddenNameEndsLoadsAndSavesAtOnce) {
    const std::string hidden = bookkeeping_name();
    const std::vector<std::pair<const char*, std::function<void()>>> strangers{
        {"a link that leads nowhere", [&] { fs::create_symlink("none", hidden); }},
        {"a link to a file", [&] { fs::create_symlink("../home/precious", hidden); }},
        {"a named pipe", [&] { ASSERT_EQ(mkfifo(hidden.c_str(), 0666), 0); }},
        {"a folder", [&] { fs::create_directory(hidden); }},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> uses{
        {"load", [] { read_dataset("net"); }},
        {"save", save_new_net},
        {"save the header", [] { replace_header("net", {}); }},
    };
    for (const auto& [stranger, put] : strangers) {
        SCOPED_TRACE(stranger);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
        write_dataset("net", old_cells, {.title = "old"});
        write_bytes("../home/precious", "precious");
        put();
        for (const auto& [use, run] : uses) {
            SCOPED_TRACE(use);
            EXPECT_THAT(run, ThrowsMessage<FileError>(
                                 AllOf(HasSubstr("net.##h"), HasSubstr("Remove it"), Not(HasSubstr(hidden)))));
        }
        // Other datasets of the folder are saved as ever, and the dataset is once the stranger is gone.
        write_dataset("other", {{1}});
        fs::remove(hidden);
        save_new_net();
        EXPECT_EQ(read_dataset("net").title, "new");
        EXPECT_EQ(read_bytes("../home/precious"), "precious");
    }
}

/// Set for the seam: the hidden name at which the other user puts a named pipe of theirs, once, when a step of the
/// user's is about to remove what it looked at there.
std::string pipe_at;

void put_pipe_at_step(int step) {
    if (step != 16 || pipe_at.empty()) return;
    const std::string hidden = std::exchange(pipe_at, {});
    act_as(0, [&hidden] {
        ASSERT_EQ(mkfifo("theirs", 0666), 0);
        ASSERT_EQ(rename("theirs", hidden.c_str()), 0);
    });
}

TEST_F(SharedFolder, AnotherUsersFileAtTheMarkersNameInAFolderThatAllMayWriteIsKeptAndNamed) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    const std::string theirs = fmt::format("user number {}", another_user(0));
    struct Case {
        const char* name;
        /// Leaves what stands at the hidden name before the step, and tells whether the other user's thing is there.
        std::function<void()> leave;
        std::function<bool()> kept;
    };
    const Case cases[] = {
        {"a file of the other user's, with words of their own",
         [&] { act_as(0, [&] { write_bytes(hidden, "their notes"); }); },
         [&] { return read_bytes(hidden) == "their notes"; }},
        {"a named pipe of theirs, put in place of the user's own leftover marker after the look",
         [&] {
             write_bytes(hidden, "");
             pipe_at = hidden;
             commit_pair_seam = put_pipe_at_step;
         },
         [&] {
             struct stat status {};
             return lstat(hidden.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
         }},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> uses{
        {"save", save_new_net},
        {"save the header", [] { replace_header("net", {}); }},
        {"delete", [] { remove_dataset_files(files_to_write("net")); }},
    };
    for (const Case& c : cases) {
        for (const auto& [use, run] : uses) {
            SCOPED_TRACE(fmt::format("{}, {}", c.name, use));
            for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
            write_dataset("net", old_cells, {.title = "old"});
            const std::string header = read_bytes("net.##h"), data = read_bytes("net.##d");
            c.leave();
            EXPECT_THAT(run, ThrowsMessage<FileError>(AllOf(HasSubstr("net.##h"), HasSubstr(theirs))));
            commit_pair_seam = nullptr;
            EXPECT_TRUE(c.kept());
            EXPECT_EQ(read_bytes("net.##h"), header);
            EXPECT_EQ(read_bytes("net.##d"), data);
        }
    }
}

TEST_F(SharedFolder, ADatasetWhoseNameDiffersInCaseOnlyIsReadAsItIsBesideAnotherOneLeftHalfSaved) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    // Where the reader may not write the folder, or may in a sticky one, but not replace the other's files.
    for (const unsigned mode : {0755U, 01777U}) {
        SCOPED_TRACE(fmt::format("folder {:o}", mode));
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        fs::permissions(".", fs::perms(0777));
        // Copied in, as a save would replace the other.
        const auto save_upper = [] {
            write_dataset("upper", {{0, 1}, {1, 0}}, {.title = "upper"});
            fs::rename("upper.##h", "SHARED.##h");
            fs::rename("upper.##d", "SHARED.##d");
            return std::string();
        };
        write_dataset("shared", old_cells, {.title = "lower"});
        if (mode == 0755) {
            save_upper();
        } else {
            EXPECT_EQ(as_another_user(save_upper), "");
        }
        fs::permissions(".", fs::perms(mode));
        for (const int step : {3, 6, 2, 4}) {
            SCOPED_TRACE(fmt::format("the other killed at step {}", step));
            HeldSave save({step}, [] {
                write_dataset("shared", {{0, 7, 7, 7}, {7, 0, 0, 0}, {7, 0, 0, 0}, {7, 0, 0, 0}},
                              {.title = "lower, new"});
            });
            ASSERT_TRUE(save.await_hold());
            save.kill();
            EXPECT_EQ(as_another_user([] { return in_words("SHARED"); }), "upper, 2 rows");
            EXPECT_EQ(in_words("shared"), "lower, new, 4 rows");
        }
    }
}

TEST_F(SharedFolder, AHeaderSaveThatMayNotBeMadeSaysWhyInWordsOfTheDataset) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    write_dataset("net", old_cells, {.title = "old"});
    for (const char* name : {"net.##h", "net.##d"}) fs::permissions(name, fs::perms(0666));

    // A folder that the user may not write. A save of a whole dataset says what it always has.
    fs::permissions(".", fs::perms(0755));
    EXPECT_THAT(as_another_user([] {
                    replace_header("net", {});
                    return std::string();
                }),
                AllOf(HasSubstr("net.##h"), HasSubstr("may not write its folder"), Not(HasSubstr(".kovalt"))));
    EXPECT_EQ(as_another_user([] {
                  save_new_net();
                  return std::string();
              }),
              "ERROR: Unable to open file net.##h for OUTPUT.");

    // A sticky folder, where another user's save of the user's dataset did not end.
    fs::permissions(".", fs::perms(01777));
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    EXPECT_EQ(as_another_user([] {
                  write_dataset("net", old_cells, {.title = "old"});
                  return std::string();
              }),
              "");
    HeldSave save({2}, save_new_net);
    ASSERT_TRUE(save.await_hold());
    save.kill();
    EXPECT_THAT(as_another_user([] {
                    replace_header("net", {});
                    return std::string();
                }),
                AllOf(HasSubstr("net.##h"), HasSubstr("user root began"), Not(HasSubstr(".kovalt"))));
    // The one who began it ends it by opening the dataset.
    EXPECT_EQ(read_dataset("net").title, "new");
    EXPECT_THAT(files_in("."), testing::ElementsAre("net.##d", "net.##h"));
}

TEST_F(SharedFolder, AHeaderEditOverAnotherSaveSinceItsReadThatTheUserMayNotReplaceSaysItWasSavedMeanwhile) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    for (const char* name : {"net", "net.kov"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(as_another_user([name] {
                      write_dataset(name, old_cells, {.title = "old"});
                      return std::string();
                  }),
                  "");
        const StoredHeader read = read_stored_header(places_of_dataset(name));
        // Saved since by a user whose files the editor may not replace, the editor first of all edited another save.
        write_dataset(name, {{0, 7}, {7, 0}}, {.title = "new"});
        for (const std::string& file : files_of_dataset(name).paths()) fs::permissions(file, fs::perms(0644));
        EXPECT_EQ(as_another_user([&read, name] {
                      return replace_header(name, read.stamp, read.header) ? std::string("written")
                                                                           : std::string("saved meanwhile");
                  }),
                  "saved meanwhile");
        EXPECT_EQ(read_dataset(name).title, "new");
    }
}

TEST_F(SharedFolder, ASaveInAStickyFolderThatAnotherUserRecordsChangesNoFileOfTheReader) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    write_dataset("net", old_cells, {.title = "old"});
    // The other user stages files of their own, in the staging form, and records them as a save of the dataset.
    EXPECT_EQ(as_another_user([&hidden] {
                  write_bytes(".kovalt-1-1.tmp", "header of theirs");
                  write_bytes(".kovalt-1-2.tmp", "data of theirs");
                  plant(hidden, record_of(".kovalt-1-1.tmp", "net.##h", ".kovalt-1-2.tmp", "net.##d", ""));
                  return std::string();
              }),
              "");
    const std::map<std::string, std::string> before = files_around();
    const tsmat loaded = read_dataset("net");
    EXPECT_EQ(loaded.title, "old");
    EXPECT_TRUE(has_cells(loaded, old_cells));
    EXPECT_EQ(files_around(), before);
    // Nor does it keep the reader from saving the dataset, which leaves the other's files as they were.
    save_new_net();
    EXPECT_EQ(read_dataset("net").title, "new");
    std::map<std::string, std::string> theirs = files_around();
    for (const char* name : {"net.##h", "net.##d"}) theirs[name] = before.at(name);
    EXPECT_EQ(theirs, before);
}

TEST_F(SharedFolder, AMarkerOfTheUsersOwnThatOthersMayWriteOrHaveLinkedRemovesNothing) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string net = bookkeeping_name(),
                      other = bookkeeping_name([] { write_dataset("other", {{1}}, {.title = "other"}); });
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    struct Case {
        const char* name;
        /// What this user leaves, and what the other user then writes into it.
        std::function<void()> leave;
        std::string marker, record;
    };
    const auto linked = [](const std::string& marker) {
        return [marker] {
            EXPECT_EQ(as_another_user([marker] { return std::to_string(link("open to all", marker.c_str())); }), "0");
        };
    };
    const auto cut_short = [&net] {
        ASSERT_TRUE(killed_at_step(2, save_new_net));
        fs::permissions(net, fs::perms(0666));  // as an earlier version left one where the dataset was so
    };
    const Case cases[] = {
        {"a link to a file that anyone may write, at the dataset's marker", linked(net), net,
         removal_of("net.##h", "net.##d")},
        {"the same at another dataset's, naming a file beside it", linked(other), other,
         removal_of("other.##h", "notes.txt")},
        {"the marker of a save cut short, that anyone may write", cut_short, net, removal_of("net.##h", "notes.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill_folder();
        write_bytes("open to all", "");
        fs::permissions("open to all", fs::perms(0666));
        c.leave();
        const std::string record = c.record;
        EXPECT_EQ(as_another_user([&c, &record] {
                      write_bytes(c.marker, record);
                      return read_bytes(c.marker) == record ? std::string() : "not written";
                  }),
                  "");
        // The files of the folder, the marker among them, but not what the save cut short staged.
        const auto files = [&c] {
            std::map<std::string, std::string> kept = files_around();
            std::erase_if(
                kept, [&c](const auto& file) { return file.first.starts_with(".kovalt-") && file.first != c.marker; });
            return kept;
        };
        const std::map<std::string, std::string> before = files();

        // Loads read the datasets as they stand, and a save of another dataset in the folder removes nothing.
        EXPECT_EQ(in_words("net"), "old, 3 rows");
        EXPECT_EQ(in_words("other"), "other, 1 rows");
        write_dataset("z", {{1}});
        std::map<std::string, std::string> after = files();
        after.erase("z.##h");
        after.erase("z.##d");
        EXPECT_EQ(after, before);
        // A save of the dataset whose marker it is refuses, saying what to do.
        EXPECT_THAT(
            c.marker == net ? std::function<void()>(save_new_net) : [] { write_dataset("other", {{0}}); },
            ThrowsMessage<FileError>(HasSubstr("Remove it, then try again")));
        EXPECT_EQ(read_bytes("notes.txt"), "notes");
    }

    // A marker of this build is the user's alone to write, whatever the umask.
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    write_dataset("net", old_cells, {.title = "old"});
    for (const char* name : {"net.##h", "net.##d"}) fs::permissions(name, fs::perms(0666));
    ASSERT_TRUE(killed_at_step(2, [] {
        umask(0);
        save_new_net();
    }));
    EXPECT_THAT(as_another_user([&net] {
                    const int file = open(net.c_str(), O_WRONLY | O_TRUNC);
                    if (file >= 0) close(file);
                    return file >= 0 ? "written" : std::string("refused");
                }),
                "refused");
    EXPECT_EQ(in_words("net"), "new, 2 rows");
    EXPECT_THAT(files_in("."), testing::ElementsAre("net.##d", "net.##h"));
}

/// Loads "net", saves it, saves it again in a save cut short between its renames, renames it in a rename cut short
/// between its removals, renames it back and deletes it in a delete cut short so, and tells what each load read.
std::string owners_work() {
    const auto rename = [](const char* from, const char* to) {
        return [from, to] { move_dataset_files(files_to_write(from), files_to_create(to, false)); };
    };
    std::string seen = in_words("net");
    save_new_net();
    seen += "; " + in_words("net");
    if (!killed_at_step(3, [] { write_dataset("net", old_cells, {.title = "again"}); })) return "no save cut short";
    seen += "; " + in_words("net");
    if (!killed_at_step(10, rename("net", "moved"))) return "no rename cut short";
    seen += "; " + in_words("moved") + (files_to_read("net") ? ", and net" : "");
    rename("moved", "net")();
    seen += "; " + in_words("net");
    if (!killed_at_step(10, [] { remove_dataset_files(files_to_write("net")); })) return "no delete cut short";
    return seen + (files_to_read("net") ? "; not deleted" : "; deleted");
}

/// Loads "net" while a save of it by another program of the user holds at each step of its commit where its marker is
/// in place, and tells what each load read and whether it waited for the save.
std::string loads_during_owners_saves() {
    write_dataset("net", old_cells, {.title = "old"});
    std::string seen;
    for (const int step : {6, 2, 3, 4}) {
        HeldSave save({step}, [step] {
            write_dataset("net", {{0, 7}, {7, 0}}, {.title = fmt::format("at {}", step)});
        });
        if (!save.await_hold()) return seen + "; a save did not hold";
        const ReleasedAtFirstLook release(save);
        const std::string loaded = in_words("net");
        seen += fmt::format("{}{}{}", seen.empty() ? "" : "; ", loaded, release.looks() > 0 ? "" : " at once");
        if (!save.finished()) return seen + "; a save did not end";
    }
    return seen;
}

TEST_F(SharedFolder, WhatAnotherUserLeavesAtTheMarkersNameInAStickyFolderKeepsTheOwnerFromNothing) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    constexpr int owner = 0, other = 1;
    struct Case {
        const char* name;
        std::function<void()> leave;
        /// Whether a program holds it locked all the while.
        bool held;
    };
    const std::vector<Case> cases{
        {"a removal of the dataset, as a Delete of theirs cut short left it",
         [&] { write_bytes(hidden, removal_of("net.##h", "net.##d")); }, false},
        {"the same, held locked all the while", [&] { write_bytes(hidden, removal_of("net.##h", "net.##d")); }, true},
        {"an empty file", [&] { write_bytes(hidden, ""); }, false},
        {"a file that the owner may not read",
         [&] {
             write_bytes(hidden, "");
             fs::permissions(hidden, fs::perms::none);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
        act_as(other, [&c] { c.leave(); });
        const std::string theirs = read_bytes(hidden);
        const int holding = open(hidden.c_str(), O_RDONLY);
        if (c.held) {
            ASSERT_EQ(flock(holding, LOCK_EX), 0);
        }
        EXPECT_EQ(as_another_user(owners_work, owner),
                  "old, 3 rows; new, 2 rows; again, 3 rows; again, 3 rows; again, 3 rows; deleted");
        EXPECT_EQ(as_another_user(loads_during_owners_saves, owner),
                  "at 6, 2 rows; at 2, 2 rows; at 3, 2 rows; at 4, 2 rows");
        EXPECT_EQ(as_another_user([] { return remove_dataset_files(files_to_write("net")) ? "" : "none"; }, owner), "");
        close(holding);
        // What the other user left stays as it was, and nothing of the owner's work is left.
        EXPECT_EQ(read_bytes(hidden), theirs);
        EXPECT_THAT(files_in("."), testing::ElementsAre(hidden));
    }
}

TEST_F(SharedFolder, ASaveCutShortPastAnotherUsersFileAtTheMarkersNameIsFinishedByTheTidyOnceThatFileIsGone) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    constexpr int owner = 0, other = 1;
    act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
    act_as(other, [&hidden] { write_bytes(hidden, ""); });
    EXPECT_EQ(as_another_user(
                  [] {
                      return killed_at_step(3, [] { write_dataset("net", old_cells, {.title = "again"}); })
                                 ? ""
                                 : "no save cut short";
                  },
                  owner),
              "");
    // Once the other user's file has gone, no reader looks past the marker's first name; a save of another dataset in
    // the folder finishes the one cut short.
    act_as(other, [&hidden] { fs::remove(hidden); });
    EXPECT_EQ(as_another_user(
                  [] {
                      write_dataset("other", old_cells, {.title = "other"});
                      return in_words("net");
                  },
                  owner),
              "again, 3 rows");
    EXPECT_THAT(files_in("."), testing::ElementsAre("net.##d", "net.##h", "other.##d", "other.##h"));
}

TEST_F(SharedFolder, AFileThatTheUserMayNotReadAtTheMarkersNameIsNoMarker) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    // A folder that both may write, where the user may remove the other's file, and is told to.
    fs::permissions(".", fs::perms(0777));
    EXPECT_EQ(as_another_user([] {
                  write_dataset("net", old_cells, {.title = "old"});
                  return std::string();
              }),
              "");
    EXPECT_EQ(as_another_user(
                  [&hidden] {
                      write_bytes(hidden, "");
                      fs::permissions(hidden, fs::perms::none);
                      return std::string();
                  },
                  1),
              "");
    EXPECT_THAT(as_another_user([] {
                    std::string seen = in_words("net");
                    try {
                        save_new_net();
                    } catch (const FileError& error) {
                        seen += fmt::format("; {}", error.what());
                    }
                    return seen;
                }),
                AllOf(testing::StartsWith("old, 3 rows; Unable to save "), HasSubstr("net.##h: something that no save"),
                      HasSubstr("Remove it, then try again")));
}

/// What a load of "net" gives, in words, and whether its cells are those of a save of as many rows.
std::string net_as_saved() {
    const tsmat loaded = read_dataset("net");
    const bool whole = has_cells(loaded, loaded.nr() == 3 ? old_cells : Rows{{0, 7}, {7, 0}});
    return fmt::format("{}, {} rows{}", loaded.title, loaded.nr(), whole ? "" : ", with cells of another save");
}

/// The name at `place` of the chain of the hidden name `hidden`.
std::string chain_name(const std::string& hidden, int place) {
    return place == 0 ? hidden : fmt::format("{}-{}", hidden, place);
}

TEST_F(SharedFolder, ASaveAtALaterNameOfTheChainIsFoundWhateverBecameOfTheNamesBeforeIt) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    constexpr int owner = 0, other = 1;
    const auto leave_files = [&hidden](int count) {
        act_as(other, [&hidden, count] {
            for (int place = 0; place < count; ++place) write_bytes(chain_name(hidden, place), "");
        });
    };
    const auto remove_files = [&hidden](int count) {
        act_as(other, [&hidden, count] {
            for (int place = 0; place < count; ++place) fs::remove(chain_name(hidden, place));
        });
    };
    // Cut short before its renames, between them and after them; past one file of the other user, or three.
    const std::pair<int, const char*> kills[] = {{6, "old, 3 rows"}, {3, "new, 2 rows"}, {4, "new, 2 rows"}};
    for (const int count : {1, 3}) {
        for (const auto& [step, read] : kills) {
            SCOPED_TRACE(fmt::format("past {} files, killed at step {}", count, step));
            for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
            act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
            leave_files(count);
            EXPECT_EQ(as_another_user(
                          [step] { return std::string(killed_at_step(step, save_new_net) ? "" : "no save cut short"); },
                          owner),
                      "");
            remove_files(count);
            // The other user may not finish it and reads what finishing it leaves; the owner finishes it.
            EXPECT_EQ(as_another_user(net_as_saved, other), read);
            EXPECT_EQ(as_another_user(net_as_saved, owner), read);
            EXPECT_THAT(files_in("."), testing::ElementsAre("net.##d", "net.##h"));
        }
    }

    // A save under way there is waited for, held between its renames, and so is a header save, which holds the
    // dataset from its read on, held as it reads.
    for (const bool header_only : {false, true}) {
        SCOPED_TRACE(header_only ? "a header save" : "a save");
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
        leave_files(2);
        HeldSave save(
            header_only ? std::initializer_list<int>{} : std::initializer_list<int>{3},
            [header_only] {
                if (!become_another_user(owner)) _exit(3);
                if (!header_only) return save_new_net();
                DatasetHeader header;
                header.rows.size = header.columns.size = 3;
                header.title = "new";
                replace_header("net", header);
            },
            header_only ? std::initializer_list<int>{1} : std::initializer_list<int>{});
        ASSERT_TRUE(save.await_hold());
        remove_files(2);
        EXPECT_EQ(as_another_user(
                      [&save] {
                          const ReleasedAtFirstLook release(save);
                          const std::string seen = net_as_saved();
                          return release.looks() > 0 ? seen : seen + ", at once";
                      },
                      owner),
                  header_only ? "new, 3 rows" : "new, 2 rows");
        EXPECT_TRUE(save.finished());
        EXPECT_THAT(files_in("."), testing::ElementsAre("net.##d", "net.##h"));
    }
}

TEST_F(SharedFolder, AHeaderSaveIsMadePastAnotherUsersFileAtTheMarkersName) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    act_as(0, [] { write_dataset("net", old_cells, {.title = "old"}); });
    act_as(1, [&hidden] { write_bytes(hidden, ""); });
    EXPECT_EQ(as_another_user(
                  [] {
                      DatasetHeader header;
                      header.rows.size = header.columns.size = 3;
                      header.title = "retitled";
                      replace_header("net", header);
                      return in_words("net");
                  },
                  0),
              "retitled, 3 rows");
    EXPECT_THAT(files_in("."), testing::ElementsAre(hidden, "net.##d", "net.##h"));
}

/// Loads "net", saves it and loads it again, and tells what the loads read, and whether that took long.
std::string load_save_load() {
    alarm(20);
    const auto start = std::chrono::steady_clock::now();
    std::string seen = in_words("net");
    save_new_net();
    seen += "; " + in_words("net");
    return std::chrono::steady_clock::now() - start < std::chrono::seconds(5) ? seen : seen + ", after a wait";
}

/// Empties the folder and leaves there the owner's "net" and the marker of a save of it that was killed between its
/// renames, for another user to find.
void leave_a_save_cut_short(int owner) {
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
    EXPECT_EQ(as_another_user(
                  [] {
                      return killed_at_step(3, [] { write_dataset("net", old_cells, {.title = "again"}); })
                                 ? ""
                                 : "no save cut short";
                  },
                  owner),
              "");
}

TEST_F(SharedFolder, AnotherUsersLockOnAMarkerHoldsNoLoadOrSave) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    constexpr int owner = 0, other = 1;
    for (const bool whole_file : {true, false}) {
        SCOPED_TRACE(whole_file ? "a lock of the whole file" : "a lock of its bytes for reading");
        // A sticky folder, where the owner's save cut short left its marker, which the other user locks.
        fs::permissions(".", fs::perms(01777));
        leave_a_save_cut_short(owner);
        {
            OthersLock lock(hidden, whole_file, other);
            ASSERT_TRUE(lock.holds());
            EXPECT_EQ(as_another_user(load_save_load, owner), "again, 3 rows; new, 2 rows");
        }
        EXPECT_THAT(files_in("."), testing::ElementsAre("net.##d", "net.##h"));

        // A folder that both may write, where the other user's own empty file stands at the marker's name, locked.
        fs::permissions(".", fs::perms(0777));
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
        act_as(other, [&hidden] { write_bytes(hidden, ""); });
        {
            OthersLock lock(hidden, whole_file, other);
            ASSERT_TRUE(lock.holds());
            EXPECT_EQ(as_another_user(load_save_load, owner), "old, 3 rows; new, 2 rows");
        }
    }
}

TEST_F(SharedFolder, AnotherUsersLockOnAMarkerHoldsNoLoadOrSaveOnADriveThatKeepsNoModes) {
    if (!may_act_as_another_user() || !may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    for (const bool whole_file : {true, false}) {
        SCOPED_TRACE(whole_file ? "a lock of the whole file" : "a lock of its bytes for reading");
        EXPECT_EQ(on_drive_without_modes(another_user(0),
                                         [&hidden, whole_file] {
                                             std::string seen = as_another_user([] {
                                                 write_dataset("net", old_cells, {.title = "old"});
                                                 const auto again = [] {
                                                     write_dataset("net", old_cells, {.title = "again"});
                                                 };
                                                 return std::string(killed_at_step(3, again) ? "" : "not cut short; ");
                                             });
                                             OthersLock lock(hidden, whole_file, 1);
                                             if (!lock.holds()) return seen + "not locked";
                                             return seen + as_another_user(load_save_load);
                                         }),
                  "again, 3 rows; new, 2 rows");
    }
}

/// What the owner does to "net", in words of what a load reads afterwards, and whether that took long.
struct OwnersStep {
    const char* name;
    std::string (*step)();
    /// How its words tell of it where it fails: what it was unable to do, what "this ..." calls it, and what the user
    /// is to do later.
    std::array<const char*, 3> words;
};

std::string retitle_net() {
    DatasetHeader header;
    header.rows.size = header.columns.size = 3;
    header.title = "retitled";
    replace_header("net", header);
    return in_words("net");
}

const OwnersStep owners_steps[] = {
    {"a save", load_save_load, {"save", "save", "Save again"}},
    {"a header save", retitle_net, {"save", "save", "Save again"}},
    {"a rename",
     [] {
         move_dataset_files(files_to_write("net"), files_to_create("moved", false));
         return in_words("moved");
     },
     {"rename", "rename", "Rename again"}},
    {"a delete",
     [] { return std::string(remove_dataset_files(files_to_write("net")) ? "deleted" : "none"); },
     {"remove", "removal", "Remove again"}},
};

/// Runs `step` as the user `which`, and tells what it read, or its failure, and whether that took long.
std::string promptly(std::string (*step)(), int which) {
    return as_another_user(
        [step] {
            alarm(20);
            const auto start = std::chrono::steady_clock::now();
            const std::string seen = step();
            return std::chrono::steady_clock::now() - start < std::chrono::seconds(5) ? seen : seen + ", after a wait";
        },
        which);
}

/// The other user `which` as a message names it.
std::string name_of_user(int which) {
    const passwd* entry = getpwuid(another_user(which));
    return entry != nullptr ? std::string(entry->pw_name) : fmt::format("number {}", another_user(which));
}

/// Words that name a file in the current folder by its path, as a save does, naming it as the other steps do.
std::string without_current_folder(std::string words) {
    const std::string here = fs::current_path().string() + "/";
    if (const std::size_t at = words.find(here); at != std::string::npos) words.erase(at, here.size());
    return words;
}

TEST_F(SharedFolder, AnotherUsersLocksForReadingOnTheOwnersLeftoverMarkerHoldNoStepOfTheOwner) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    constexpr int owner = 0, other = 1;
    const std::pair<const char*, Locks> lock_sets[] = {
        {"a lock of the whole file and one of the process for reading", {LOCK_SH, F_SETLK}},
        {"a lock of the whole file and one of the open file for reading", {LOCK_SH, F_OFD_SETLK}},
    };
    const std::pair<const char*, unsigned> folders[] = {{"a sticky folder of the superuser's", 01777},
                                                        {"a folder that both may write", 0777},
                                                        {"the owner's own folder, which others may read", 0755}};
    const std::map<std::string, std::string> seen{{"a save", "again, 3 rows; new, 2 rows"},
                                                  {"a header save", "retitled, 3 rows"},
                                                  {"a rename", "again, 3 rows"},
                                                  {"a delete", "deleted"}};
    for (const auto& [locks_name, locks] : lock_sets) {
        for (const auto& [folder_name, mode] : folders) {
            for (const OwnersStep& step : owners_steps) {
                SCOPED_TRACE(fmt::format("{}, in {}, before {}", locks_name, folder_name, step.name));
                ASSERT_EQ(chown(".", mode == 0755 ? another_user(owner) : 0, 0), 0);
                fs::permissions(".", fs::perms(mode));
                leave_a_save_cut_short(owner);
                OthersLock lock(hidden, locks, other);
                ASSERT_TRUE(lock.holds());
                EXPECT_EQ(promptly(step.step, owner), seen.at(step.name));
                // Nothing is left of the save cut short, nor of the file that the other user still holds.
                for (const std::string& name : files_in(".")) EXPECT_FALSE(name.starts_with(".")) << name;
            }
        }
    }
    ASSERT_EQ(chown(".", 0, 0), 0);
}

TEST_F(SharedFolder, AnotherUsersLocksThatKeepEverySettleOutEndTheOwnersStepsInWordsThatNameTheUser) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    constexpr int owner = 0, other = 1;
    // An exclusive lock of the whole file is what a settle by a user who may only read the marker holds, and so the
    // owner's program cannot tell the other user's from one.
    for (const OwnersStep& step : owners_steps) {
        SCOPED_TRACE(step.name);
        leave_a_save_cut_short(owner);
        {
            OthersLock lock(hidden, Locks{LOCK_EX, F_SETLK}, other);
            ASSERT_TRUE(lock.holds());
            const auto [unable, noun, again] = step.words;
            EXPECT_EQ(without_current_folder(promptly(step.step, owner)),
                      fmt::format("Unable to {} net.##h: a save of it that did not end left the hidden file {} "
                                  "beside it, and a lock of user {} on that file keeps this {} from finishing that "
                                  "one. {} once that lock is gone.",
                                  unable, hidden, name_of_user(other), noun, again));
            EXPECT_EQ(as_another_user(net_as_saved, owner), "again, 3 rows");
        }
        EXPECT_EQ(promptly(load_save_load, owner), "again, 3 rows; new, 2 rows");
    }
}

TEST_F(SharedFolder, ANewMarkerIsLockedByItsSaveBeforeAnotherUserCanLockIt) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(01777));
    constexpr int owner = 0, other = 1;
    for (const bool header_only : {false, true}) {
        SCOPED_TRACE(header_only ? "a header save" : "a save");
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
        // Held as soon as the marker's name shows it, when the other user tries to lock it.
        HeldSave save({14}, [header_only] {
            if (!become_another_user(owner)) _exit(3);
            if (header_only) {
                retitle_net();
            } else {
                save_new_net();
            }
        });
        ASSERT_TRUE(save.await_hold());
        ASSERT_TRUE(fs::exists(hidden));
        EXPECT_FALSE(OthersLock(hidden, Locks{LOCK_SH, F_SETLK}, other).holds());
        EXPECT_FALSE(OthersLock(hidden, Locks{.bytes = F_OFD_SETLK}, other).holds());
        save.release();
        EXPECT_TRUE(save.finished());
        EXPECT_EQ(as_another_user(net_as_saved, owner), header_only ? "retitled, 3 rows" : "new, 2 rows");
        EXPECT_THAT(files_in("."), testing::ElementsAre("net.##d", "net.##h"));
    }
}

TEST_F(SharedFolder, OnADriveThatKeepsNoModesAnotherUsersLocksForReadingEndASaveInWordsOrAreNoneOnANewMarker) {
    if (!may_act_as_another_user() || !may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    // Such a drive exchanges no names, and so the leftover marker cannot be taken over.
    EXPECT_EQ(on_drive_without_modes(
                  another_user(0),
                  [&hidden] {
                      if (!as_another_user([] {
                               write_dataset("net", old_cells, {.title = "old"});
                               return std::string(
                                   killed_at_step(3, [] { write_dataset("net", old_cells, {.title = "again"}); })
                                       ? ""
                                       : "no save cut short");
                           }).empty())
                          return std::string("no save cut short");
                      std::string told;
                      {
                          OthersLock lock(hidden, Locks{LOCK_SH, F_SETLK}, 1);
                          if (!lock.holds()) return std::string("not locked");
                          told = promptly(load_save_load, 0);
                      }
                      return fmt::format("{}; {}", without_current_folder(told), promptly(load_save_load, 0));
                  }),
              fmt::format("Unable to save {}: a save of it that did not end left the hidden file {} beside it, and "
                          "a lock of user {} on that file keeps this save from finishing that one. Save again once "
                          "that lock is gone.; again, 3 rows; new, 2 rows",
                          "net.##h", hidden, name_of_user(1)));
    // A new marker is locked from the moment that its name shows it.
    EXPECT_EQ(on_drive_without_modes(another_user(0),
                                     [&hidden] {
                                         HeldSave save({14}, [] {
                                             if (!become_another_user(0)) _exit(3);
                                             save_new_net();
                                         });
                                         if (!save.await_hold()) return std::string("not held");
                                         const bool locked = OthersLock(hidden, Locks{LOCK_SH, F_SETLK}, 1).holds();
                                         save.release();
                                         return fmt::format("{}{}", locked ? "locked by the other user; " : "",
                                                            save.finished() ? in_words("net") : "not saved");
                                     }),
              "new, 2 rows");
}

/// Runs `step` as the user `which`, and tells what it read, or its failure, once it has ended.
std::string in_the_end(std::string (*step)(), int which) {
    return as_another_user(
        [step] {
            alarm(30);
            return step();
        },
        which);
}

/// The words of `step` where a lock of `holders` on the hidden file `hidden` keeps it from taking that file.
std::string locked_out_words(const OwnersStep& step, const std::string& hidden, const std::string& holders) {
    const auto [unable, noun, again] = step.words;
    return fmt::format(
        "Unable to {} net.##h: a lock of {} on the hidden file {} beside it, which marks a save of it, "
        "keeps this {} from taking that file. {} once that lock is gone.",
        unable, holders, hidden, noun, again);
}

TEST_F(SharedFolder, AnotherUsersWritersLockAtTheMarkersNameEndsTheOwnersStepsInWordsAndLoadsReadThePair) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    constexpr int owner = 0, other = 1;
    // Anyone who may write the folder may make a file at the marker's name and hold it as a save of theirs would, for
    // as long as they like.
    for (const OwnersStep& step : owners_steps) {
        SCOPED_TRACE(step.name);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
        act_as(other, [&hidden] { write_bytes(hidden, ""); });
        {
            OthersLock lock(hidden, Locks{.bytes = F_OFD_SETLK, .writing = true}, other);
            ASSERT_TRUE(lock.holds());
            EXPECT_EQ(without_current_folder(in_the_end(step.step, owner)),
                      locked_out_words(step, hidden, "user " + name_of_user(other)));
            EXPECT_EQ(in_the_end(net_as_saved, owner), "old, 3 rows");
        }
        EXPECT_EQ(in_the_end(load_save_load, owner), "old, 3 rows; new, 2 rows");
    }
}

TEST_F(SharedFolder, AnotherUsersPipeOrLinkAtTheMarkersNameStopsNoLoad) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    constexpr int owner = 0, other = 1;
    const std::pair<const char*, std::function<void()>> strangers[] = {
        {"a named pipe", [&hidden] { ASSERT_EQ(mkfifo(hidden.c_str(), 0666), 0); }},
        {"a link to the owner's data", [&hidden] { fs::create_symlink("net.##d", hidden); }},
    };
    for (const auto& [name, put] : strangers) {
        SCOPED_TRACE(name);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
        act_as(other, put);
        EXPECT_EQ(in_the_end(net_as_saved, owner), "old, 3 rows");
        // A save still goes no further, and names whose it is.
        EXPECT_THAT(in_the_end(load_save_load, owner),
                    AllOf(HasSubstr("net.##h"), HasSubstr("of user " + name_of_user(other))));
    }
}

TEST_F(SharedFolder, OnADriveThatKeepsNoModesAnotherUsersWritersLockAtTheMarkersNameEndsASaveInWords) {
    if (!may_act_as_another_user() || !may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    const std::string hidden = bookkeeping_name();
    fs::permissions("..", fs::perms(0755));
    // Every file shows as the owner's there, the other user's too.
    EXPECT_EQ(on_drive_without_modes(another_user(0),
                                     [&hidden] {
                                         std::string seen = as_another_user([&hidden] {
                                             write_dataset("net", old_cells, {.title = "old"});
                                             return std::string();
                                         });
                                         seen += as_another_user(
                                             [&hidden] {
                                                 write_bytes(hidden, "");
                                                 return std::string();
                                             },
                                             1);
                                         OthersLock lock(hidden, Locks{.bytes = F_OFD_SETLK, .writing = true}, 1);
                                         if (!lock.holds()) return seen + "not locked";
                                         return fmt::format("{}; {}",
                                                            without_current_folder(in_the_end(load_save_load, 0)),
                                                            in_the_end(net_as_saved, 0));
                                     }),
              fmt::format("{}; old, 3 rows",
                          locked_out_words(owners_steps[0], hidden, "a program of another user or another machine")));
}

TEST_F(SharedFolder, WhatAnotherUserPutsAtADatasetsNamesIsNamedAsTheirs) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    constexpr int owner = 0, other = 1;
    const std::string theirs = "user " + name_of_user(other);
    // A named pipe in place of either file of the owner's dataset holds no dataset, and is no damaged one.
    fs::permissions(".", fs::perms(0777));
    for (const char* name : {"net.##h", "net.##d"}) {
        SCOPED_TRACE(name);
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        act_as(owner, [] { write_dataset("net", old_cells, {.title = "old"}); });
        act_as(other, [name] {
            fs::remove(name);
            ASSERT_EQ(mkfifo(name, 0666), 0);
        });
        EXPECT_EQ(in_the_end(net_as_saved, owner),
                  fmt::format("Unable to open file {}: it is a named pipe of {}, not a file that holds a dataset.",
                              name, theirs));
    }
    // Another user's dataset of the name in other letters stays theirs.
    fs::permissions(".", fs::perms(01777));
    for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
    act_as(other, [] { write_dataset("q", old_cells, {.title = "theirs"}); });
    EXPECT_EQ(without_current_folder(in_the_end(
                  [] {
                      write_dataset("Q", {{1}});
                      return std::string("saved");
                  },
                  owner)),
              fmt::format("Unable to save q.##h: it is a file of {}, which this user may not write, in a folder that "
                          "lets only a file's owner, the folder's owner and the superuser replace files there. Save "
                          "it under another name, or ask {} to remove it.",
                          theirs, theirs));
    EXPECT_EQ(in_words("q"), "theirs, 3 rows");
}

TEST_F(SharedFolder, ASaveCutShortIsFinishedInTheFolderThatTheNextStepLookedAtWhateverStandsAtItsPathMeanwhile) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    // The user's own dataset of that name elsewhere, where a link that the other user puts in place of the shared
    // folder leads.
    write_dataset("../home/net", {{5}}, {.title = "the user's own, elsewhere"});
    const std::map<std::string, std::string> own = files_around();
    struct Unset {
        ~Unset() { commit_pair_seam = nullptr; }
    } unset;
    static int swap_at;
    static bool swapped;
    // Once the rename has looked at the folder: before it finishes the save that it finds there (15), after each
    // change of that settle (8), and before the settled marker goes (16).
    for (const int step : {15, 8, 16}) {
        SCOPED_TRACE(fmt::format("the folder swapped at step {}", step));
        for (const char* left : {"week", "week.old"}) fs::remove_all(left);
        fs::create_directory("week");
        fs::permissions("week", fs::perms(0777));
        write_dataset("week/net", old_cells, {.title = "old"});
        // Cut short between its renames: the new header is in place, the new data still at its staging name.
        ASSERT_TRUE(killed_at_step(3, [] { write_dataset("week/net", {{0, 7}, {7, 0}}, {.title = "new"}); }));
        swap_at = step;
        swapped = false;
        commit_pair_seam = [](int reached) {
            if (reached != swap_at || std::exchange(swapped, true)) return;
            act_as(0, [] {
                fs::rename("week", "week.old");
                fs::create_symlink("../home", "week");
            });
        };
        // The rename goes on in the folder that it looked at, or refuses in words that name the link's owner.
        try {
            move_dataset_files(files_to_write("week/net"), files_to_create("week/moved", false));
        } catch (const RefusedWrite& refusal) {
            EXPECT_THAT(refusal.what(), HasSubstr(fmt::format("user number {}", another_user())));
        }
        commit_pair_seam = nullptr;
        ASSERT_TRUE(swapped);
        // Either way the save is finished whole where it was made; the files elsewhere are as they were.
        EXPECT_EQ(loaded_in_words(fs::exists("week.old/moved.##h") ? "week.old/moved" : "week.old/net",
                                  {{"new cells", {{0, 7}, {7, 0}}}, {"old cells", old_cells}}),
                  "new, new cells");
        const auto at_home = [](std::map<std::string, std::string> files) {
            std::erase_if(files, [](const auto& file) { return !file.first.starts_with("../home"); });
            return files;
        };
        EXPECT_EQ(at_home(files_around()), at_home(own));
        fs::remove("week");
    }
}

}  // namespace
}  // namespace kovalt::test
