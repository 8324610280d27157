// Copy Log File and Append in a scratch folder that others may write: whatever another user puts at the log's name,
// before the copy or while it writes, the copy holds the log that the user's command wrote, and nothing else.

#include <filesystem>
#include <functional>
#include <string>

#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/settings.h"
#include "driver/command_test.h"
#include "platform/file.h"
#include "report/log_files.h"
#include "support/datasets.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

namespace fs = std::filesystem;

/// What the other user does to the log's name.
enum class Put { link_to_private_file, own_file, pipe, nothing };

const char* described(Put put) {
    switch (put) {
        case Put::link_to_private_file: return "a link to the user's private file";
        case Put::own_file: return "a file of their own";
        case Put::pipe: return "a named pipe";
        case Put::nothing: return "nothing, having removed the log";
    }
    return "";
}

/// Puts `put` in place of the file at `path`, as a user who may write its folder but not the file.
std::string replace_log(const std::string& path, Put put, const std::string& private_file) {
    const std::string beside = path + ".new";
    switch (put) {
        case Put::link_to_private_file:
            if (symlink(private_file.c_str(), beside.c_str()) != 0) return "no link";
            break;
        case Put::own_file: write_bytes(beside, "\xEF\xBB\xBFTHE OTHER USER'S LINES\r\n"); break;
        case Put::pipe:
            if (mkfifo(beside.c_str(), 0666) != 0) return "no pipe";
            break;
        case Put::nothing: return unlink(path.c_str()) == 0 ? "" : "not removed";
    }
    return rename(beside.c_str(), path.c_str()) == 0 ? "" : "not renamed";
}

/// When the other user acts: once the command that wrote the log has shown it, or as the copy has looked at the file
/// that it writes and is about to open it.
enum class When { before_the_copy, as_it_writes };

/// The other user's act, where the writer of out.txt in the current folder looks at it.
std::function<void()> act_on_look;

void act_after_look(const std::string& path) {
    if (act_on_look && fs::path(path).filename() == "out.txt" && fs::absolute(path).parent_path() == fs::current_path())
        std::exchange(act_on_look, {})();
}

class SharedScratchFolder : public CommandTest {
public:
    SharedScratchFolder() {
        fs::permissions("..", fs::perms(0755));
        fs::permissions(settings.ScratchPath, fs::perms(0777));
        look_and_open_seam = act_after_look;
    }
    ~SharedScratchFolder() override {
        look_and_open_seam = nullptr;
        act_on_look = {};
    }

    /// What is wrong with Copy Log File, or Append, of a Display's log into out.txt, where the other user puts `put`
    /// at the log's name `when`; empty where the copy holds the log as the Display wrote it.
    std::string wrong_with_copy(bool append, Put put, When when, const std::string& private_file) {
        restart();
        write_bytes("out.txt", "notes");
        std::string written, acted = "never";
        const auto act = [&] {
            const std::string log = log_path(log_counter);
            written = read_bytes(log);
            acted = as_another_user([&] { return replace_log(log, put, private_file); });
        };
        if (when == When::as_it_writes) act_on_look = act;
        watch([&](Seen kind, std::string_view) {
            if (kind == Seen::log && when == When::before_the_copy) act();
        });
        const Transcript seen = play(
            fmt::format("command Display1Click\nset DispDSFilename = net\nok\ncommand {}\nset OutputFn = out.txt\nok",
                        append ? "Append1Click" : "CopyLogFile1Click"));
        watch({});
        if (!acted.empty()) return "the other user could not act: " + acted;
        if (!seen.messages.empty()) return "it said " + seen.messages.front();
        if (!written.starts_with("\xEF\xBB\xBF"
                                 "DISPLAY"))
            return "the log was not written";
        if (read_bytes("out.txt") != (append ? "notes\r\n" + written : written))
            return "out.txt holds " + read_bytes("out.txt");
        return {};
    }
};

TEST_F(SharedScratchFolder, TheCopyHoldsTheLogThatTheCommandWroteWhateverAnotherUserPutsAtItsName) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    fs::create_directory("../own");
    write_bytes("../own/secret.txt", "the user's secret");
    fs::permissions("../own/secret.txt", fs::perms(0600));
    fs::permissions("../own", fs::perms(0700));
    const std::string secret = fs::canonical("../own/secret.txt");
    write_dataset("net", {{0, 1}, {1, 0}});
    // A log written anew, and one appended to, as the older commands do when asked.
    for (const OutputMode logs : {OutputMode::overwrite, OutputMode::append}) {
        settings.output_mode = logs;
        for (const When when : {When::before_the_copy, When::as_it_writes}) {
            for (const Put put : {Put::link_to_private_file, Put::own_file, Put::pipe, Put::nothing}) {
                for (const bool append : {false, true}) {
                    SCOPED_TRACE(fmt::format("{}, {} at the log's name {}, a log {}", append ? "Append" : "Copy",
                                             described(put), when == When::as_it_writes ? "as it writes" : "before",
                                             logs == OutputMode::append ? "appended to" : "written anew"));
                    EXPECT_EQ(wrong_with_copy(append, put, when, secret), "");
                }
            }
        }
    }
}

TEST_F(SharedScratchFolder, TheCopyHoldsTheLogThatTheCommandWroteOnADriveThatKeepsNoModes) {
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    if (!may_make_drive_without_modes()) GTEST_SKIP() << no_drive_without_modes;
    // The commands show windows, whose threads a child process of this program would lack. Every file there shows as
    // the superuser's, the user's own log as much as the other user's file, and writable by all.
    const std::string said = on_drive_without_modes_anew(std::nullopt, [this] {
        settings.ScratchPath = fs::current_path() / "scratch";
        fs::create_directory(settings.ScratchPath);
        write_dataset("net", {{0, 1}, {1, 0}});
        std::string wrong;
        for (const When when : {When::before_the_copy, When::as_it_writes}) {
            for (const Put put : {Put::own_file, Put::nothing}) {
                for (const bool append : {false, true}) {
                    if (const std::string what = wrong_with_copy(append, put, when, {}); !what.empty())
                        wrong += fmt::format("{} after {}{}: {}\n", append ? "Append" : "Copy", described(put),
                                             when == When::as_it_writes ? " as it writes" : "", what);
                }
            }
        }
        return wrong;
    });
    EXPECT_EQ(said, "");
}

}  // namespace
}  // namespace kovalt::test
