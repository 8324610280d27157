/*
 * Checks the platform helpers against the real environment, file system and process table. The
 * first two tests run in the sandbox fixture, whose HOME and current folder they write into, so
 * the folder and program checks depend on actual files. The clock test needs no fixture and
 * compares fixed values with their text.
 */
#include <thread>

#include <sys/wait.h>

#include "platform/clock.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/programs.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using System = Sandbox;

TEST_F(System, FoldersFollowTheEnvironment) {
    const std::string home = std::getenv("HOME");
    EXPECT_EQ(MyDocumentsFolder(), home);
    write_bytes(AppDataFolder() + "/user-dirs.dirs", "# folders\nXDG_DOCUMENTS_DIR=\"$HOME/My Papers\"\n");
    EXPECT_EQ(MyDocumentsFolder(), home + "/My Papers");

    EXPECT_EQ(FirstWritableSystemFolder(), AppDataFolder());
    EXPECT_FALSE(IsFolderWritable("none") || IsFolderWritable("/proc"));
    // A relative XDG_CONFIG_HOME is ignored, and the folder falls back to .config under HOME.
    setenv("XDG_CONFIG_HOME", "relative", 1);
    EXPECT_EQ(AppDataFolder(), home + "/.config");
}

TEST_F(System, ProgramsGetTheirArgumentsUntouchedAndLeaveNoChild) {
    ASSERT_TRUE(create_folders("work"));
    const std::string name = "a b;$(c) 'd'";
    ASSERT_TRUE(start_program({"touch", {name}, "WORK"}));
    // The program may still be running when start_program returns, so the file is polled for, up
    // to 60 seconds.
    for (const Stopwatch watch; !file_exists("work/" + name) && watch.seconds() < 60;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_THAT(files_in("work"), testing::ElementsAre(name));

    write_bytes("garbage", "no program");
    std::filesystem::permissions("garbage", std::filesystem::perms::owner_all);
    for (const char* program : {"./garbage", "./work", "Notepad.exe", ""}) EXPECT_FALSE(start_program({program}));
    // With WNOHANG, 0 would mean a child still running and a positive number one just reaped; -1
    // means there is no child at all.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
}

TEST(Clock, WritesTimesAndDurations) {
    EXPECT_EQ(timestamp_text({2009, 12, 5, 7, 17, 3, 9}), "05 Dec 09 17:03:09");
    // 90061.9 seconds are 25 h, 1 min and 1.9 s: hours run on past 24 and the fraction is cut, not
    // rounded.
    EXPECT_EQ(duration_text(25 * 3600 + 61.9), "25:01:01");

    // tm_mon counts from 0 and tm_year from 1900, so this is 3 March 2024; -1 lets mktime work out
    // daylight saving.
    std::tm sunday_noon{.tm_hour = 12, .tm_mday = 3, .tm_mon = 2, .tm_year = 124, .tm_isdst = -1};
    const LocalTime time = local_time(std::chrono::system_clock::from_time_t(std::mktime(&sunday_noon)));
    EXPECT_EQ(timestamp_text(time), "03 Mar 24 12:00:00");
    EXPECT_EQ(time.day_of_week, 1);
}

}  // namespace
}  // namespace kovalt::test
