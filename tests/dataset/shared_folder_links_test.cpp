#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>

#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/file.h"
#include "platform/pair_commit.h"
#include "platform/paths.h"
#include "platform/staging_names.h"
#include "storage/dataset_copy.h"
#include "storage/dataset_files.h"
#include "storage/scratch_datasets.h"
#include "storage/staged_dataset.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::ThrowsMessage;

// What another user leaves in a folder that others may write, links above all, is no way for a save, Copy or Rename
// into this user's files elsewhere; nor are the hidden names beside a dataset a dataset's.
using OthersLinks = Sandbox;

const Rows linked_rows{{0, 3}, {3, 0}};

/// The user's own files outside the shared folder, which another user's links lead to.
const std::map<std::string, std::string> users_own{{"../home/letter", "a letter"}, {"../config/prefs", "prefs"}};

void write_users_own() {
    for (const auto& [path, bytes] : users_own) write_bytes(path, bytes);
}

std::map<std::string, std::string> users_own_now() {
    std::map<std::string, std::string> now;
    for (const auto& [path, bytes] : users_own) now[path] = read_bytes(path);
    return now;
}

void clear_shared_folder(unsigned mode) {
    fs::permissions(".", fs::perms(0777));
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    fs::permissions(".", fs::perms(mode));
}

/// Runs `work` as the other user, who may write the folder, and expects it to work.
void as_other(const std::function<void()>& work) {
    EXPECT_EQ(as_another_user([&work] {
                  work();
                  return std::string();
              }),
              "");
}

/// The other user's links at the names of "new": to the user's letter and prefs, from the pair's two names or the
/// single file's one; in place of the user's own files where these are there.
void plant_links(bool single) {
    as_other([single] {
        const auto plant = [](const char* aim, const char* name) {
            fs::remove(name);
            fs::create_symlink(aim, name);
        };
        if (single) return plant("../home/letter", "new.kov");
        plant("../home/letter", "new.##h");
        plant(fs::absolute("../config/prefs").c_str(), "new.##d");
    });
}

/// The number by which the other user is known, as a message names them.
std::string other_user_named() {
    return as_another_user([] { return fmt::format("user number {}", geteuid()); });
}

TEST_F(OthersLinks, ASaveCopyOrRenameWritesThroughNoLinkOfAnotherUser) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    const std::string other = other_user_named();
    for (const unsigned mode : {01777U, 0777U}) {
        for (const bool single : {false, true}) {
            for (const bool replaces_own : {false, true}) {
                SCOPED_TRACE(fmt::format("folder {:o}, {}{}", mode, single ? "one file" : "pair",
                                         replaces_own ? ", over the user's own dataset" : ""));
                // Only in a folder without the sticky bit may the other user replace the user's own files.
                if (replaces_own && mode == 01777U) continue;
                clear_shared_folder(mode);
                write_users_own();
                if (replaces_own) write_dataset(single ? "new.kov" : "new", {{1}});
                plant_links(single);
                write_dataset("old", {{0, 1}, {1, 0}}, {.title = "old"});
                const std::string first = single ? "new.kov" : "new.##h";
                const auto refused = ThrowsMessage<RefusedWrite>(AllOf(HasSubstr(first), HasSubstr(other)));

                EXPECT_THAT([&] { write_dataset(single ? "new.kov" : "new", linked_rows); }, refused);
                EXPECT_THAT([&] { copy_dataset_files(files_to_write("old"), places_to_write(first)); }, refused);
                EXPECT_THAT([&] { write_file(first, "text"); }, refused);
                EXPECT_THAT([&] { append_to_file(first, "text"); }, refused);
                // A Rename makes no link of this user's that leads where the other's did.
                if (!single) {
                    EXPECT_THAT([] { move_dataset_files(files_to_write("new"), files_to_create("moved", false)); },
                                ThrowsMessage<RefusedWrite>(AllOf(HasSubstr("new.##h"), HasSubstr(other))));
                    EXPECT_FALSE(fs::exists(fs::symlink_status("moved.##h")));
                }
                EXPECT_EQ(users_own_now(), users_own);
                EXPECT_TRUE(fs::is_symlink(first));
                // Other datasets of the folder are saved as ever.
                write_dataset("other", linked_rows);
                EXPECT_TRUE(has_cells(read_dataset("other"), linked_rows));
            }
        }
    }
}

TEST_F(OthersLinks, OnlyTheUsersOwnLinksAndTheSuperusersAreFollowedNotTheFoldersOwners) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    // The user who saves is no superuser here, and a colleague made the shared folder for all to write.
    const uid_t user = another_user(0), colleague = another_user(1);
    const auto owned_by = [](uid_t owner, const fs::path& path) { ASSERT_EQ(lchown(path.c_str(), owner, owner), 0); };
    const struct {
        const char* whose;
        uid_t owner;
        bool followed;
    } cases[] = {
        {"the folder owner's", colleague, false}, {"the user's own", user, true}, {"the superuser's", 0, true}};
    for (const auto& [whose, owner, followed] : cases) {
        for (const bool on_path : {false, true}) {
            SCOPED_TRACE(fmt::format("{} links {}", whose, on_path ? "in place of a folder" : "at the names"));
            clear_shared_folder(01777);
            owned_by(colleague, ".");
            fs::permissions(".", fs::perms(01777));
            write_users_own();
            for (const char* path : {"../home", "../home/letter", "../config", "../config/prefs"}) owned_by(user, path);
            // The user's own dataset in their own folder, which a link in place of the shared folder's "sub" reaches.
            EXPECT_EQ(as_another_user([] {
                          write_dataset("../home/results", {{1}}, {.title = "own"});
                          return std::string();
                      }),
                      "");
            const std::vector<const char*> links = on_path ? std::vector{"sub"} : std::vector{"new.##h", "new.##d"};
            if (on_path) {
                fs::create_symlink(fs::absolute("../home"), "sub");
            } else {
                fs::create_symlink("../home/letter", "new.##h");
                fs::create_symlink(fs::absolute("../config/prefs"), "new.##d");
            }
            for (const char* link : links) owned_by(owner, link);
            const std::string saved = on_path ? "sub/results" : "new";

            const std::string said = as_another_user([&saved] {
                write_dataset(saved, linked_rows, {.title = "through"});
                return std::string("saved");
            });
            EXPECT_TRUE(fs::is_symlink(links.front()));
            EXPECT_EQ(read_dataset("../home/results").title, followed && on_path ? "through" : "own");
            if (followed) {
                EXPECT_EQ(said, "saved");
                // Read by the user, whose links they are to follow.
                EXPECT_EQ(as_another_user([&saved] { return read_dataset(saved).title; }), "through");
                EXPECT_EQ(read_bytes("../home/letter") == "a letter", on_path);
            } else {
                EXPECT_THAT(said, AllOf(HasSubstr(fmt::format("Unable to save {}", saved)),
                                        HasSubstr(fmt::format("{} a link that user number {}",
                                                              on_path ? "sub is" : "it is", colleague))));
                EXPECT_EQ(users_own_now(), users_own);
            }
        }
    }
    owned_by(0, ".");
    for (const char* path : {"../home", "../config"}) owned_by(0, path);
}

TEST_F(OthersLinks, APipeAtEitherNameOfADatasetTakesNoneOfItAndNothingLands) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    const std::string other = other_user_named();
    for (const char* name : {"new.##h", "new.##d", "new.kov"}) {
        SCOPED_TRACE(name);
        clear_shared_folder(01777);
        as_other([name] { ASSERT_EQ(mkfifo(name, 0666), 0); });
        const Descriptor reader(open(name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_TRUE(reader.is_open());
        const std::string saved = fs::path(name).extension() == ".kov" ? name : "new";
        EXPECT_THAT([&saved] { write_dataset(saved, linked_rows); },
                    ThrowsMessage<RefusedWrite>(AllOf(HasSubstr(fmt::format("Unable to save {}", name)),
                                                      HasSubstr("it is a named pipe of " + other))));
        char byte = 0;
        EXPECT_LE(::read(reader.number(), &byte, 1), 0);
        EXPECT_EQ(files_in("."), std::vector<std::string>{name});
    }
}

/// What the user does, and the steps of its commit and removal (commit_pair_seam) at which the other user acts.
struct UsersStep {
    const char* doing;
    std::function<void()> run;
    std::vector<int> steps;
};

/// The other user's links, symbolic or hard, at each of the names of "x" and "y" that is free, or whose file they may
/// replace.
void plant_links_where_possible(unsigned mode, bool hard) {
    as_other([mode, hard] {
        for (const char* stem : {"x", "y"}) {
            for (const auto& [extension, aim] : {std::pair(".##h", "../home/letter"), {".##d", "../config/prefs"}}) {
                const std::string name = stem + std::string(extension);
                if (fs::exists(fs::symlink_status(name)) && mode == 01777U) continue;
                fs::remove(name);
                if (hard) {
                    fs::create_hard_link(aim, name);
                } else {
                    fs::create_symlink(aim, name);
                }
            }
        }
    });
}

TEST_F(OthersLinks, ALinkPutInPlaceAtAnyStepOfASaveRenameOrDeleteIsReplacedOrRemovedNotFollowed) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    const UsersStep doings[] = {
        {"a save", [] { write_dataset("x", linked_rows, {.title = "new"}); }, {1, 6, 2, 3, 4, 5}},
        {"a rename",
         [] { move_dataset_files(files_to_write("x"), files_to_create("y", false)); },
         {1, 6, 2, 3, 4, 5, 9, 10, 11, 12}},
        {"a delete", [] { remove_dataset_files(files_to_write("x")); }, {9, 10, 11, 12}},
    };
    for (const unsigned mode : {01777U, 0777U}) {
        for (const UsersStep& doing : doings) {
            for (const int step : doing.steps) {
                for (const auto& [killed, hard] :
                     {std::pair(false, false), {true, false}, {false, true}, {true, true}}) {
                    SCOPED_TRACE(fmt::format("folder {:o}, {} {} at step {}, {} links", mode, doing.doing,
                                             killed ? "killed" : "held", step, hard ? "hard" : "symbolic"));
                    clear_shared_folder(mode);
                    write_users_own();
                    // The system lets a user make a hard link only to a file that they may write.
                    for (const auto& [path, bytes] : users_own) fs::permissions(path, fs::perms(hard ? 0666 : 0644));
                    write_dataset("x", {{1}}, {.title = "old"});
                    HeldSave save({step}, doing.run);
                    ASSERT_TRUE(save.await_hold());
                    if (killed) save.kill();
                    plant_links_where_possible(mode, hard);
                    if (!killed) {
                        save.release();
                        save.finished();
                    }
                    // The next looks at the dataset, and saves under both names, write through none of them.
                    for (const char* name : {"x", "y"}) {
                        try {
                            read_dataset(name);
                        } catch (const FileError&) {
                        }
                        try {
                            write_dataset(name, linked_rows);
                        } catch (const RefusedWrite&) {
                        }
                    }
                    EXPECT_EQ(users_own_now(), users_own);
                }
            }
        }
    }
}

TEST_F(OthersLinks, ScratchNamesPassOverWhatAnotherUserPutThere) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    clear_shared_folder(01777);
    write_users_own();
    const std::string scratch = fs::current_path();
    // A link at a name of the series and of the single name, and a plain file at another.
    as_other([] {
        fs::create_symlink("../home/letter", "temp#1.##h");
        write_bytes("temp#2.##d", "theirs");
        fs::create_symlink("../config/prefs", "exactlevels.##d");
    });
    const int number = take_numbered_scratch_dataset(scratch + "/temp#", 1);
    EXPECT_EQ(number, 3);
    const std::string levels = take_scratch_dataset(scratch + "/exactlevels");
    EXPECT_EQ(fs::path(levels).filename(), "exactlevels-2");
    write_dataset(fmt::format("temp#{}", number), linked_rows);
    write_dataset(levels, linked_rows);

    // A name that this program took already is passed over once the other user puts something at it.
    fs::remove("exactlevels-2.##h");
    fs::remove("exactlevels-2.##d");
    as_other([] { fs::create_symlink("../home/letter", "exactlevels-2.##h"); });
    EXPECT_EQ(fs::path(take_scratch_dataset(scratch + "/exactlevels")).filename(), "exactlevels-3");
    EXPECT_EQ(users_own_now(), users_own);
}

/// What the user does that stages files under hidden names beside its targets, over the dataset "net", in turn.
const std::pair<const char*, std::function<void()>> stagings[] = {
    {"a save", [] { write_dataset("net", linked_rows, {.title = "saved"}); }},
    {"a copy", [] { copy_dataset_files(files_to_write("net"), places_to_write("copy")); }},
    {"a rename", [] { move_dataset_files(files_to_write("copy"), files_to_create("moved", false)); }},
    {"a save of one file", [] { write_file("notes.txt", "notes"); }},
    {"a move of a link that names its file from its own folder",
     [] {
         fs::create_directory("sub");
         fs::create_symlink("../notes.txt", "sub/link");
         move_file(look_at_name("sub/link", "move"), look_at_new_name("moved-link"));
     }},
};

/// Sets the random bits of hidden names for its lifetime.
class StagingBits {
public:
    explicit StagingBits(std::uint64_t (*bits)()) { staging_bits_seam = bits; }
    ~StagingBits() { staging_bits_seam = nullptr; }
    StagingBits(const StagingBits&) = delete;
    StagingBits& operator=(const StagingBits&) = delete;
};

/// The bits of a hidden name that the other user took, and this program's hidden name of those bits.
constexpr std::uint64_t foreseen_bits = 0xbad;
std::string hidden_name_of(std::uint64_t bits, std::string_view kind = {}) {
    return fmt::format(".kovalt-{}-{}-{:016x}{}.tmp", getpid(), detail::process_space(), bits, kind);
}

/// The other user's links at `names`, each to a file yet to be made in the user's home.
void plant_links_to_none(const std::vector<std::string>& names) {
    as_other([&names] {
        for (const std::string& name : names) fs::create_symlink("../home/planted-" + name, name);
    });
}

TEST_F(OthersLinks, AHiddenNameThatAnotherUserTookHoldsUpNoSaveCopyOrRename) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    const auto expect_all_done = [] {
        for (const auto& [doing, run] : stagings) {
            SCOPED_TRACE(doing);
            EXPECT_NO_THROW(run());
        }
        EXPECT_EQ(read_dataset("moved").title, "saved");
        EXPECT_EQ(read_bytes("moved-link"), "notes");
        EXPECT_EQ(files_in("../home"), std::vector<std::string>{"letter"});
    };
    for (const unsigned mode : {01777U, 0777U}) {
        SCOPED_TRACE(fmt::format("folder {:o}", mode));
        // The other user reads this program's number and puts links at the names that it took in turn until now,
        // before it acts.
        clear_shared_folder(mode);
        write_users_own();
        write_dataset("net", {{1}}, {.title = "old"});
        std::vector<std::string> foreseen;
        for (int n = 1; n <= 40; ++n) {
            const std::string counted = fmt::format(".kovalt-{}-{}-{}", getpid(), detail::process_space(), n);
            foreseen.insert(foreseen.end(), {counted + ".tmp", counted + ".kept.tmp", hidden_name_of(n),
                                             hidden_name_of(n, detail::kept_kind)});
        }
        plant_links_to_none(foreseen);
        expect_all_done();

        // Where the random bits of a name meet what the other user put there, the next name is taken.
        clear_shared_folder(mode);
        write_users_own();
        write_dataset("net", {{1}}, {.title = "old"});
        plant_links_to_none({hidden_name_of(foreseen_bits), hidden_name_of(foreseen_bits, detail::kept_kind)});
        static std::uint64_t drawn = 0;
        const StagingBits every_other_foreseen([] { return ++drawn % 2 == 1 ? foreseen_bits : drawn; });
        expect_all_done();
    }
}

TEST_F(OthersLinks, AHiddenNameTakenOnADriveThatKeepsNoModesIsPassedOverOrNamed) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    fs::permissions("..", fs::perms(0755));
    const std::string said = on_drive_without_modes(std::nullopt, [] {
        return as_another_user([] {
            write_dataset("net", {{1}}, {.title = "old"});
            // No link can be made there, and every file shows as the superuser's, whoever wrote it.
            for (const std::string_view kind : {std::string_view(), detail::kept_kind})
                write_bytes(hidden_name_of(foreseen_bits, kind), "in the way");
            std::string seen;
            {
                static std::uint64_t drawn = 0;
                const StagingBits every_other_foreseen([] { return ++drawn % 2 == 1 ? foreseen_bits : drawn; });
                for (const auto& staging : std::span(stagings).first(4)) staging.second();
                seen = read_dataset("moved").title + ", " + read_bytes("notes.txt");
            }
            const StagingBits always_foreseen([] { return foreseen_bits; });
            try {
                write_dataset("net", linked_rows);
            } catch (const RefusedWrite& refusal) {
                seen += fmt::format("; {}; {}", refusal.what(), read_dataset("net").title);
            }
            return seen;
        });
    });
    EXPECT_THAT(
        said, AllOf(testing::StartsWith("saved, notes; Unable to save net.##h: its hidden file "),
                    HasSubstr("-0000000000000bad.tmp is taken by a file of user root"), testing::EndsWith("; saved")));
}

TEST_F(OthersLinks, AHiddenNameThatStaysTakenIsNamedWithItsOwnerAndNothingChanges) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    const std::string other = other_user_named();
    for (const auto& [doing, run] : stagings) {
        SCOPED_TRACE(doing);
        clear_shared_folder(01777);
        write_users_own();
        write_dataset("net", {{1}}, {.title = "old"});
        copy_dataset_files(files_to_write("net"), places_to_write("copy"));
        write_file("notes.txt", "old notes");
        const std::string hidden = hidden_name_of(foreseen_bits);
        plant_links_to_none({hidden});
        const StagingBits always_foreseen([] { return foreseen_bits; });
        const std::vector<std::string> before = files_in(".");
        EXPECT_THAT(run, ThrowsMessage<RefusedWrite>(AllOf(HasSubstr(hidden), HasSubstr("a link of " + other))));
        EXPECT_EQ(files_in("."), before);
        EXPECT_EQ(read_dataset("net").title, "old");
        EXPECT_EQ(read_dataset("copy").title, "old");
        EXPECT_EQ(read_bytes("notes.txt"), "old notes");
        EXPECT_EQ(files_in("../home"), std::vector<std::string>{"letter"});
    }
}

/// The name of the former header that a save of "net" keeps aside, as its marker records it.
std::string kept_name_in_marker() {
    for (const auto& entry : fs::directory_iterator(".")) {
        if (!entry.path().filename().string().starts_with(".kovalt-pair-")) continue;
        const std::string record = read_bytes(entry.path());
        for (std::size_t start = 0, end; (end = record.find('\0', start)) != std::string::npos; start = end + 1) {
            const std::string field = record.substr(start, end - start);
            if (field.ends_with(".kept.tmp")) return fs::path(field).filename();
        }
    }
    return {};
}

/// What the other user puts at the name of the former header once the marker records it, and whether the save then
/// still goes through.
std::function<void(const std::string&)> plant_at_kept_name;

TEST_F(OthersLinks, WhatAnotherUserPutsAtTheNameOfTheKeptFormerHeaderIsReplacedOrNamed) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::permissions("..", fs::perms(0755));
    const std::string other = other_user_named();
    const struct {
        const char* what;
        std::function<void(const std::string&)> plant;
        bool saved;
    } plantings[] = {
        {"a link", [](const std::string& name) { fs::create_symlink("../home/planted", name); }, true},
        {"a folder", [](const std::string& name) { fs::create_directory(name); }, false},
    };
    for (const unsigned mode : {01777U, 0777U}) {
        for (const auto& [what, plant, saved] : plantings) {
            SCOPED_TRACE(fmt::format("folder {:o}, {}", mode, what));
            clear_shared_folder(mode);
            write_users_own();
            write_dataset("net", {{1}}, {.title = "old"});
            plant_at_kept_name = plant;
            commit_pair_seam = [](int step) {
                if (step != 6) return;
                const std::string kept = kept_name_in_marker();
                ASSERT_FALSE(kept.empty());
                as_other([&kept] { plant_at_kept_name(kept); });
            };
            std::string said = "saved";
            try {
                write_dataset("net", linked_rows, {.title = "new"});
            } catch (const FileError& error) {
                said = error.what();
            }
            commit_pair_seam = nullptr;
            if (saved) {
                EXPECT_EQ(said, "saved");
            } else {
                EXPECT_THAT(said, AllOf(HasSubstr("Unable to replace"), HasSubstr("net.##h"),
                                        HasSubstr(".kept.tmp is taken by a folder of " + other)));
            }
            EXPECT_EQ(read_dataset("net").title, saved ? "new" : "old");
            EXPECT_EQ(files_in("../home"), std::vector<std::string>{"letter"});
        }
    }
}

TEST_F(OthersLinks, TheHiddenNamesBesideDatasetsAreNoDatasetsNames) {
    const auto reserved = HasSubstr("a name that begins with .kovalt- is kept");
    for (const char* name :
         {".kovalt-pair-mine", ".kovalt-pair-0123456789abcdef", ".KOVALT-scratch-1.kov", ".kovalt-"}) {
        SCOPED_TRACE(name);
        EXPECT_THAT([name] { write_dataset(name, linked_rows); }, ThrowsMessage<RefusedWrite>(reserved));
        EXPECT_THAT([name] { files_to_create(name, false); }, ThrowsMessage<RefusedWrite>(reserved));
    }
    EXPECT_NO_THROW(files_to_create(".kovalt", false));

    // What an earlier version let a dataset be named, and a file exactly at a marker's name, stay with a save beside
    // them, and the dataset loads and can be renamed away.
    write_dataset("old", {{1}}, {.title = "old"});
    for (const char* name : {"old.##h", "old.##d"}) {
        fs::copy_file(name, fmt::format(".kovalt-pair-mine{}", fs::path(name).extension().string()));
        fs::copy_file(name, fmt::format(".kovalt-pair-0123456789abcdef{}", fs::path(name).extension().string()));
    }
    write_bytes(".kovalt-pair-fedcba9876543210", "notes of the user's");
    write_dataset("other", linked_rows);
    EXPECT_EQ(read_dataset(".kovalt-pair-mine").title, "old");
    EXPECT_EQ(read_dataset(".kovalt-pair-0123456789abcdef").title, "old");
    EXPECT_EQ(read_bytes(".kovalt-pair-fedcba9876543210"), "notes of the user's");
    move_dataset_files(files_to_write(".kovalt-pair-mine"), files_to_create("mine", false));
    EXPECT_EQ(read_dataset("mine").title, "old");
}

TEST_F(OthersLinks, AFullDiskAsTheBookkeepingIsWrittenNamesTheDatasetAndLeavesItWhole) {
    if (!may_make_small_disk()) GTEST_SKIP() << no_small_disk;
    const std::string said = on_small_disk(1 << 18, [] {
        write_dataset("net", {{0, 1}, {1, 0}}, {.title = "old"});
        // Once both staged files are on the disk, the disk fills up.
        commit_pair_seam = [](int step) {
            if (step != 1) return;
            Descriptor filler(open("filler", O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
            const std::string block(4096, 'x');
            while (::write(filler.number(), block.data(), block.size()) > 0) {
            }
        };
        std::string messages;
        // A save, and a header save under another name, as Describe's OK makes one.
        for (const std::function<void()>& save :
             {std::function<void()>([] { write_dataset("net", linked_rows, {.title = "new"}); }),
              std::function<void()>([] {
                  DatasetHeader header;
                  header.rows.size = header.columns.size = 2;
                  copy_cells_under_header(places_of_dataset("net"), places_of(files_to_create("described", false)),
                                          header);
              })}) {
            try {
                save();
                messages += "saved\n";
            } catch (const FileError& error) {
                messages += std::string(error.what()) + "\n";
            }
            fs::remove("filler");
        }
        commit_pair_seam = nullptr;
        const tsmat loaded = read_dataset("net");
        return messages + fmt::format("{}, {} rows, {}", loaded.title, loaded.nr(), fmt::join(files_in("."), " "));
    });
    const auto full = [](const char* name) {
        return fmt::format("Unable to save file {}/{}.##h: The disk is full.\n", fs::current_path().string(), name);
    };
    EXPECT_EQ(said, full("net") + full("described") + "old, 2 rows, net.##d net.##h");
}

}  // namespace
}  // namespace kovalt::test
