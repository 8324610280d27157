#include "platform/apart.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"
#include "platform/progress.h"
#include "platform/user.h"

namespace kovalt {
namespace {

// The child's answer is one byte saying what it is, then the result or the message.
enum Outcome : char { result = 'r', error = 'e', file_error = 'f', refusal = 'n', no_memory = 'm' };

void write_all(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

/// The child's whole life. glibc keeps the allocator and standard I/O usable after a fork of a threaded process; the
/// child leaves by _exit, so that nothing of the parent's is flushed or destroyed twice.
[[noreturn]] void reply_and_exit(int descriptor, const std::function<std::string()>& work) {
    User nobody;
    const UserScope quiet(nobody);
    std::string reply(1, Outcome::result);
    try {
        reply += work();
    } catch (const FileError& e) {
        reply = std::string(1, Outcome::file_error) + e.what();
    } catch (const Refusal& e) {
        reply = std::string(1, Outcome::refusal) + e.what();
    } catch (const std::bad_alloc&) {
        reply = std::string(1, Outcome::no_memory);
    } catch (const std::exception& e) {
        reply = std::string(1, Outcome::error) + e.what();
    } catch (...) {
        reply = std::string(1, Outcome::error) + "The calculation failed.";
    }
    write_all(descriptor, reply);
    _exit(0);
}

/// Reads the child's answer to its end, polling for STOP meanwhile. Stopped, with the child ended and gone.
std::string collect(pid_t child, int descriptor) {
    std::string answer;
    std::array<char, 1 << 16> buffer;
    try {
        pollfd ready{.fd = descriptor, .events = POLLIN, .revents = 0};
        for (;;) {
            checkpoint();
            if (::poll(&ready, 1, 20) <= 0) continue;
            const ssize_t got = ::read(descriptor, buffer.data(), buffer.size());
            if (got == 0) break;
            if (got > 0)
                answer.append(buffer.data(), static_cast<std::size_t>(got));
            else if (errno != EINTR)
                break;
        }
    } catch (...) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        throw;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || answer.empty()) {
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) throw std::bad_alloc();
        throw Error("The calculation ended without a result.");
    }
    return answer;
}

}  // namespace

std::string computed_apart(const std::function<std::string()>& work) {
    std::array<int, 2> ends{};
    if (::pipe2(ends.data(), O_CLOEXEC) != 0) return work();
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return work();
    }
    if (child == 0) {
        ::close(ends[0]);
        // The child ends with the program, however that ends: a program killed meanwhile leaves no work running. The
        // thread that made the child waits for it, so the signal comes no sooner.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != parent) _exit(1);
        reply_and_exit(ends[1], work);
    }
    ::close(ends[1]);
    std::string reply;
    try {
        reply = collect(child, ends[0]);
    } catch (...) {
        ::close(ends[0]);
        throw;
    }
    ::close(ends[0]);
    std::string message = reply.substr(1);
    switch (reply.front()) {
        case Outcome::result: return message;
        case Outcome::file_error: throw FileError(message);
        case Outcome::refusal: throw Refusal(message);
        case Outcome::no_memory: throw std::bad_alloc();
        default: throw Error(message);
    }
}

}  // namespace kovalt
