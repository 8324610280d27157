#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

#include "platform/user.h"

namespace kovalt::test {

/// For its lifetime: an empty current folder, private home, settings and scratch folders, and default settings.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::string path() const { return root_ / "data"; }

private:
    std::filesystem::path previous_ = std::filesystem::current_path();
    std::filesystem::path root_;
};

/// A user who agrees to everything and remembers what was shown.
struct RecordingUser final : User {
    Answer message(MessageKind, std::string_view text, Buttons buttons) override;
    bool poll_stop() override { return std::exchange(presses_stop, false); }
    void show_log(const std::string& path) override { logs.push_back(path); }

    std::vector<std::string> messages;
    std::vector<std::string> logs;
    bool presses_stop = false;
};

/// The fixture of tests that touch files, settings or messages, but no windows.
class Sandbox : public testing::Test {
protected:
    ScratchFolder folder;
    RecordingUser seen;

private:
    UserScope scope_{seen};
};

/// Copies the files of a folder into another, which it creates if need be, keeping their times of change.
void copy_files(const std::filesystem::path& from, const std::filesystem::path& to);
/// Copies the current folder elsewhere and back, as a backup, a sync or a move to another disk does: every file keeps
/// its name, contents, permissions and time of change, and gets another identity, as its former one is still taken.
void copy_away_and_back();

std::string read_bytes(const std::string& path);
void write_bytes(const std::string& path, std::string_view bytes);

}  // namespace kovalt::test
