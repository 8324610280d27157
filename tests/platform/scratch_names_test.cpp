#include "platform/scratch_names.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/paths.h"
#include "support/held_save.h"
#include "support/other_user.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

const auto a_record = StartsWith(".kovalt-scratch-");

using ScratchNames = Sandbox;

// Three kinds of name, as the logs, the temporary datasets and the print spool use them.
int take_log(int first) {
    return take_scratch_name(".", first, [](int k) { return std::vector{fmt::format("log{}.txt", k)}; },
                             {.create = true});
}

int take_pair(int first) {
    return take_scratch_name(".", first, [](int k) {
        return std::vector{fmt::format("t{}.h", k), fmt::format("t{}.d", k)};
    });
}

std::string take_spool() { return take_scratch_file("p.txt", {.keep = true}); }

TEST_F(ScratchNames, TwoProgramsNeverShareANameAndEachEndsOnlyItsOwn) {
    ASSERT_EQ(take_log(1), 1);
    // The other program starts as a copy of this one, and must not take this one's names for its own.
    HeldSave other({}, [] {
        const int log = take_log(1), pair = take_pair(1);
        const std::string spool = take_spool();
        for (const std::string& name : {fmt::format("t{}.h", pair), fmt::format("t{}.d", pair), spool})
            write_bytes(name, "other's");
        write_bytes("taken.txt", fmt::format("{} {} {}", log, pair, spool));
        hold_here();
        end_scratch_names();
    });
    ASSERT_TRUE(other.await_hold());
    EXPECT_EQ(read_bytes("taken.txt"), "2 1 p.txt");
    EXPECT_EQ(read_bytes("log2.txt"), "");  // created as it was taken

    EXPECT_EQ(take_log(1), 1);  // its own still
    EXPECT_EQ(take_log(2), 3);
    EXPECT_EQ(take_pair(1), 2);
    EXPECT_EQ(take_spool(), "p-2.txt");
    EXPECT_TRUE(took_scratch_file("log3.txt"));
    EXPECT_FALSE(took_scratch_file("log2.txt"));

    end_scratch_names();
    EXPECT_THAT(files_in("."), ElementsAre(a_record, "log2.txt", "p.txt", "t1.d", "t1.h", "taken.txt"));
    other.release();
    ASSERT_TRUE(other.finished());
    EXPECT_THAT(files_in("."), ElementsAre("p.txt", "taken.txt"));
    EXPECT_EQ(read_bytes("p.txt"), "other's");
}

TEST_F(ScratchNames, AKilledProgramsFilesGoWithTheNextNameTakenThere) {
    HeldSave other({}, [] {
        take_log(1);
        take_pair(1);
        write_bytes("t1.h", "other's");
        write_bytes(take_spool(), "other's");
        hold_here();
    });
    ASSERT_TRUE(other.await_hold());
    other.kill();
    EXPECT_THAT(files_in("."), ElementsAre(a_record, "log1.txt", "p.txt", "t1.h"));

    EXPECT_EQ(take_pair(1), 1);
    EXPECT_THAT(files_in("."), ElementsAre(a_record, "p.txt"));  // this one's record; what it was to keep stays

    // A file that no program took, as one of an earlier version, is passed over by a name that must be new, and
    // replaced by one that may overwrite.
    write_bytes("log1.txt", "earlier");
    write_bytes("p.txt", "earlier");
    EXPECT_EQ(take_log(1), 2);
    EXPECT_EQ(take_spool(), "p.txt");
    end_scratch_names();
    EXPECT_THAT(files_in("."), ElementsAre("log1.txt", "p.txt"));
}

TEST_F(ScratchNames, InASharedFolderARecordThatAnotherUserPutsThereRemovesNothing) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    fs::permissions("..", fs::perms(0755));
    fs::permissions(".", fs::perms(0777));
    write_bytes("mine.txt", "mine");
    // The other user's record, in the form of a killed program's, names this user's file; and a name that a killed
    // program of this user's was to remove is another user's file by now.
    EXPECT_EQ(as_another_user([] {
                  write_bytes(".kovalt-scratch-1-1", "r mine.txt\n");
                  write_bytes("theirs.txt", "theirs");
                  return std::string();
              }),
              "");
    write_bytes(".kovalt-scratch-2-1", "r theirs.txt\nr log5.txt\n");
    write_bytes("log5.txt", "");

    EXPECT_EQ(take_log(1), 1);
    EXPECT_EQ(read_bytes("mine.txt"), "mine");
    EXPECT_EQ(read_bytes("theirs.txt"), "theirs");
    EXPECT_FALSE(fs::exists("log5.txt"));  // what was this user's goes
    end_scratch_names();
    EXPECT_THAT(files_in("."), ElementsAre(".kovalt-scratch-1-1", "mine.txt", "theirs.txt"));
}

TEST_F(ScratchNames, AFolderThatCannotBeUsedGivesTheFirstNameUntaken) {
    const ScratchNameFiles absent = [](int k) { return std::vector{fmt::format("x{}", k)}; };
    EXPECT_EQ(take_scratch_name("no such folder", 4, absent), 4);
    EXPECT_FALSE(took_scratch_file("no such folder/x4"));
    EXPECT_THAT(files_in("."), IsEmpty());
}

}  // namespace
}  // namespace kovalt::test
