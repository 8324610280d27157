/*
 * Gives a test its own temporary tree and points the process at it through HOME, XDG_CONFIG_HOME,
 * the current folder and the global settings, then undoes the folder and settings on destruction.
 * The helpers below read, write and copy files.
 */
#include "support/sandbox.h"

#include <cstdlib>
#include <fstream>

#include "base/settings.h"
#include "platform/scratch_names.h"

namespace kovalt::test {

namespace fs = std::filesystem;

ScratchFolder::ScratchFolder() {
    std::string name = fs::temp_directory_path() / "kovalt-XXXXXX";
    if (mkdtemp(name.data()) == nullptr) throw std::runtime_error("cannot create " + name);
    // Resolves symbolic links, so that path() matches what current_path() reports after the change
    // of folder.
    root_ = fs::canonical(name);
    for (const char* child : {"data", "home", "config", "scratch"}) fs::create_directory(root_ / child);
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    fs::current_path(path());
    settings = Settings{.ScratchPath = root_ / "scratch"};
}

ScratchFolder::~ScratchFolder() {
    end_scratch_names();
    std::error_code ignored;
    // Leaves the tree before deleting it. The error code keeps a failure here from throwing out of
    // the destructor.
    fs::current_path(previous_, ignored);
    fs::remove_all(root_, ignored);
    settings = {};
}

Answer RecordingUser::message(MessageKind, std::string_view text, Buttons buttons) {
    messages.emplace_back(text);
    return buttons == Buttons::ok || buttons == Buttons::ok_cancel ? Answer::ok : Answer::yes;
}

void copy_files(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        const fs::path copy = to / entry.path().filename();
        fs::copy_file(entry.path(), copy);
        // copy_file gives the copy a new time of change, so the old one is put back.
        fs::last_write_time(copy, fs::last_write_time(entry.path()));
    }
}

void copy_away_and_back() {
    const fs::path here = fs::current_path(), away = here.parent_path() / "away", gone = here.parent_path() / "gone";
    copy_files(here, away);
    fs::create_directory(gone);
    // The originals are moved, not deleted, so that their inodes stay in use while the copies are
    // written and cannot be handed to them.
    for (const auto& entry : fs::directory_iterator(here)) fs::rename(entry.path(), gone / entry.path().filename());
    copy_files(away, here);
    fs::remove_all(away);
    fs::remove_all(gone);
}

std::string read_bytes(const std::string& path) {
    std::string bytes(fs::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes));
    return bytes;
}

void write_bytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes));
}

}  // namespace kovalt::test
