/*
 * Stops, kills or starves a save of room at chosen steps, mostly in a forked child so that the
 * test process itself goes on. Those steps are reached through commit_pair_seam and
 * pair_reading_seam, which take plain functions, so what a seam needs lies in variables at file
 * scope that are set before the work runs. A HeldSave and its child talk over two pipes: one byte
 * says that the child holds, one byte back lets it go on. A full drive is played by a seccomp
 * filter, installed when the step is reached.
 */
#include "support/held_save.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/file.h"
#include "support/other_user.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

// The child's side: a seam is a plain function.
std::vector<int> holding_steps, holding_reading_steps;
// Set in the child of a HeldSave; where they are still -1, the write in hold_here fails and the
// process ends with 2.
int held_signal = -1, go_on_signal = -1;

void hold_at(int step) {
    if (std::ranges::find(holding_steps, step) != holding_steps.end()) hold_here();
}

void hold_at_reading(int step) {
    if (std::ranges::find(holding_reading_steps, step) != holding_reading_steps.end()) hold_here();
}

int killing_step = 0, killing_count = 0;

int failing_step = 0;
Failing failing_calls;
// Set once the filter is asked for, so that a step reached again adds no second one;
// failing_from_step also reads it to tell whether the step was reached.
bool failing = false;

/// Answers this thread's removals, which the filter of `listener` hands to it, until the process ends: with ENOSPC
/// for a file of the name, else as the call would.
void answer_removals(int listener, std::string name) {
    for (;;) {
        seccomp_notif call{};
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) {
            // ENOENT means that the waiting call was gone before it could be taken, as when its
            // thread was killed or interrupted; the next one is awaited.
            if (errno == EINTR || errno == ENOENT) continue;
            return;
        }
        // The caller is this process, waiting in the call: its path is read in place.
        const auto* path = reinterpret_cast<const char*>(call.data.args[call.data.nr == __NR_unlink ? 0 : 1]);
        seccomp_notif_resp answer{.id = call.id, .val = 0, .error = 0, .flags = 0};
        if (std::filesystem::path(path).filename() == name) {
            // The kernel takes the error negated: the caller sees -1 with errno set to ENOSPC, and
            // the file stays.
            answer.error = -ENOSPC;
        } else {
            answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        }
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
}

/// Makes this thread's calls of `failing` fail from now on, by a filter of its system calls.
bool fail_calls(const Failing& failing) {
    std::vector<sock_filter> filter{BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
    const auto answer = [&filter](long number, std::uint32_t action) {
        // On a match the jump goes on to the return after it, else it skips that one instruction.
        // With folder_syncs alone the filter has four: load, jump, return of the error, allow.
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(number), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, action));
    };
    if (failing.folder_syncs) answer(__NR_fsync, SECCOMP_RET_ERRNO | (ENOSPC & SECCOMP_RET_DATA));
    const bool removals = !failing.removals_of.empty();
    if (removals) {
        answer(__NR_unlink, SECCOMP_RET_USER_NOTIF);
        answer(__NR_unlinkat, SECCOMP_RET_USER_NOTIF);
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog program{static_cast<unsigned short>(filter.size()), filter.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    // The thread that answers is started first, so that the filter, which this thread's later threads inherit, is
    // not its own.
    std::array<int, 2> handed{};
    if (removals && pipe2(handed.data(), O_CLOEXEC) != 0) return false;
    if (removals) {
        std::thread([from = handed[0], name = failing.removals_of] {
            int listener = -1;
            if (read(from, &listener, sizeof listener) == sizeof listener) answer_removals(listener, name);
        }).detach();
    }
    const long listener =
        syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, removals ? SECCOMP_FILTER_FLAG_NEW_LISTENER : 0, &program);
    if (listener < 0) return false;
    if (!removals) return true;
    const int number = static_cast<int>(listener);
    return write(handed[1], &number, sizeof number) == sizeof number;
}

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
        // Replaces fields k and k + 1 where they are the former identity of a file that still
        // exists: if a file was 8, 100 and is now 8, 205, the fields 8 and 100 become 8 and 205.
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
            // Steps over the inode of a replaced pair too, so that no new identity is taken for
            // another file's former one.
            if (given_anew(k)) ++k;
        }
        std::string rewritten;
        for (const std::string& field : fields) rewritten.append(field).push_back('\0');
        if (rewritten != record) write_bytes(name, rewritten);
    }
}

void hold_here() {
    char byte = 0;
    // A read of 0 bytes means that no writing end is left open, so nobody can release the child:
    // it ends with 2 and finished() gives false.
    if (write(held_signal, &byte, 1) != 1 || read(go_on_signal, &byte, 1) != 1) _exit(2);
}

bool killed_at_step(int step, const std::function<void()>& work, int count) {
    const pid_t child = fork();
    if (child == 0) {
        killing_step = step;
        killing_count = count;
        commit_pair_seam = [](int reached) {
            // With a count of 2 the first arrival leaves 1 and the second 0, which ends the child.
            // _exit runs no destructors and flushes no streams, so what the work has left on disk
            // stays as it is.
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

void fail_from_step(int step, const Failing& calls) {
    failing_step = step;
    failing_calls = calls;
    commit_pair_seam = [](int reached) {
        if (reached == failing_step && !failing) {
            failing = true;
            if (!fail_calls(failing_calls)) _exit(2);
        }
    };
}

std::string failing_from_step(int step, const Failing& calls, const std::function<std::string()>& work) {
    return in_child_process(
        [&] {
            fail_from_step(step, calls);
            return true;
        },
        [&] {
            std::string text;
            // Caught here, not in in_child_process, so that a step not reached is told even when
            // the work threw.
            try {
                text = work();
            } catch (const std::exception& e) {
                text = e.what();
            }
            return failing ? text : "never reached";
        });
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
    // The parent has closed its writing end, so once the child has ended the read gives 0 instead
    // of blocking.
    return read(held_, &byte, 1) == 1;
}

void HeldSave::release() {
    const char byte = 0;
    // The byte waits in the pipe if the child does not hold yet, so a release ahead of a hold
    // counts for the next one.
    [[maybe_unused]] const ssize_t written = write(go_on_, &byte, 1);
}

bool HeldSave::finished() {
    int status = 0;
    // The exchange lets the child be reaped once: a second call gives false, and kill() signals no
    // process that has since got its number.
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
        // Only the first look at step 2 releases, since a further byte would stay in the pipe and
        // let the save through a later hold.
        if (step == 2 && looks_at_save++ == 0) released_save->release();
    };
}

ReleasedAtFirstLook::~ReleasedAtFirstLook() { pair_reading_seam = nullptr; }

int ReleasedAtFirstLook::looks() const { return looks_at_save; }

}  // namespace kovalt::test
