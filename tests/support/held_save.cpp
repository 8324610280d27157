#include "support/held_save.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <stdexcept>
#include <utility>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

// The child's side: a seam is a plain function.
std::vector<int> holding_steps, holding_reading_steps;
int held_signal = -1, go_on_signal = -1;

void hold_at(int step) {
    if (std::ranges::find(holding_steps, step) != holding_steps.end()) hold_here();
}

void hold_at_reading(int step) {
    if (std::ranges::find(holding_reading_steps, step) != holding_reading_steps.end()) hold_here();
}

int killing_step = 0, killing_count = 0;

// The parent's side: the save that a look releases.
HeldSave* released_save = nullptr;
int looks_at_save = 0;

}  // namespace

std::string copying_in_words(Copies copies) {
    switch (copies) {
        case Copies::none: return "in place";
        case Copies::anew: return "copied";
        case Copies::into_former_identities: return "copied, then into former identities";
    }
    return {};
}

Identities identities_of_files() {
    Identities identities;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        struct stat status {};
        if (lstat(entry.path().c_str(), &status) == 0)
            identities[entry.path().filename().string()] = {status.st_dev, status.st_ino};
    }
    return identities;
}

void copy_away_and_back_into(const Identities& former) {
    copy_away_and_back();
    const Identities now = identities_of_files();
    for (const auto& [name, unused] : now) {
        if (!name.starts_with(".kovalt-pair-")) continue;
        // The record's fields end in NUL; an identity is its device and inode, one field after the other.
        std::vector<std::string> fields;
        const std::string record = read_bytes(name);
        for (std::size_t start = 0, end; (end = record.find('\0', start)) != std::string::npos; start = end + 1)
            fields.push_back(record.substr(start, end - start));
        const auto given_anew = [&](std::size_t k) {
            for (const auto& [file, was] : former) {
                const auto is = now.find(file);
                if (is == now.end() || fields[k] != std::to_string(was.first) ||
                    fields[k + 1] != std::to_string(was.second))
                    continue;
                fields[k] = std::to_string(is->second.first);
                fields[k + 1] = std::to_string(is->second.second);
                return true;
            }
            return false;
        };
        for (std::size_t k = 0; k + 1 < fields.size(); ++k) {
            if (given_anew(k)) ++k;
        }
        std::string rewritten;
        for (const std::string& field : fields) rewritten.append(field).push_back('\0');
        if (rewritten != record) write_bytes(name, rewritten);
    }
}

void hold_here() {
    char byte = 0;
    if (write(held_signal, &byte, 1) != 1 || read(go_on_signal, &byte, 1) != 1) _exit(2);
}

bool killed_at_step(int step, const std::function<void()>& work, int count) {
    const pid_t child = fork();
    if (child == 0) {
        killing_step = step;
        killing_count = count;
        commit_pair_seam = [](int reached) {
            if (reached == killing_step && --killing_count == 0) _exit(0);
        };
        try {
            work();
        } catch (...) {
        }
        _exit(1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HeldSave::HeldSave(std::initializer_list<int> steps, const std::function<void()>& save,
                   std::initializer_list<int> reading_steps) {
    std::array<int, 2> held{}, go_on{};
    if (pipe(held.data()) != 0 || pipe(go_on.data()) != 0) throw std::runtime_error("no pipe");
    child_ = fork();
    if (child_ == 0) {
        close(held[0]);
        close(go_on[1]);
        holding_steps = steps;
        holding_reading_steps = reading_steps;
        held_signal = held[1];
        go_on_signal = go_on[0];
        commit_pair_seam = hold_at;
        pair_reading_seam = hold_at_reading;
        try {
            save();
        } catch (...) {
            _exit(1);
        }
        _exit(0);
    }
    // The parent keeps a reading end, so that a release after the child has ended writes to no closed pipe.
    close(held[1]);
    held_ = held[0];
    kept_ = go_on[0];
    go_on_ = go_on[1];
}

HeldSave::~HeldSave() {
    kill();
    for (const int end : {held_, kept_, go_on_}) close(end);
}

bool HeldSave::await_hold() {
    char byte = 0;
    return read(held_, &byte, 1) == 1;
}

void HeldSave::release() {
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = write(go_on_, &byte, 1);
}

bool HeldSave::finished() {
    int status = 0;
    if (child_ < 0 || waitpid(std::exchange(child_, -1), &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void HeldSave::kill() {
    if (child_ < 0) return;
    ::kill(child_, SIGKILL);
    waitpid(std::exchange(child_, -1), nullptr, 0);
}

ReleasedAtFirstLook::ReleasedAtFirstLook(HeldSave& save) {
    released_save = &save;
    looks_at_save = 0;
    pair_reading_seam = [](int step) {
        if (step == 2 && looks_at_save++ == 0) released_save->release();
    };
}

ReleasedAtFirstLook::~ReleasedAtFirstLook() { pair_reading_seam = nullptr; }

int ReleasedAtFirstLook::looks() const { return looks_at_save; }

}  // namespace kovalt::test
