#include <filesystem>
#include <functional>
#include <map>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/error.h"
#include "storage/staged_dataset.h"
#include "support/datasets.h"
#include "support/held_save.h"
#include "support/other_user.h"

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

/// The hidden name at which a save of "net" keeps what it does, as such a save shows it.
std::string bookkeeping_name() {
    HeldSave save({2}, save_new_net);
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
        for (const auto& entry : fs::directory_iterator(".")) fs::remove(entry.path());
        write_dataset("net", old_cells, {.title = "old"});
        write_dataset("other", {{1}}, {.title = "other"});
        write_bytes("notes.txt", "notes");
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

/// What a load of `name` gives, in words.
std::string in_words(const std::string& name) {
    const tsmat loaded = read_dataset(name);
    return fmt::format("{}, {} rows", loaded.title, loaded.nr());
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

}  // namespace
}  // namespace kovalt::test
