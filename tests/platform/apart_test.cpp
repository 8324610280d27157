/*
 * Checks that work handed to computed_apart runs in a child process: its result or failure comes
 * back to the caller, its changes to memory do not, and it ends when the calling program is
 * killed.
 */
#include "platform/apart.h"

#include <new>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/error.h"

namespace kovalt::test {
namespace {

TEST(Apart, TheChildsResultComesBackAndItsMemoryStaysItsOwn) {
    int seen_here = 7;
    // Larger than the usual 64 KiB buffer of a Linux pipe, so a result sent through one must be
    // read while it is still being written.
    const std::string bytes(300'000, 'x');
    const std::string result = computed_apart([&] {
        seen_here = 8;
        return bytes + "!";
    });
    EXPECT_EQ(result, bytes + "!");
    EXPECT_EQ(seen_here, 7);
    EXPECT_EQ(computed_apart([] { return std::string(); }), "");
}

TEST(Apart, FailuresComeBackAsTheyWereThrown) {
    EXPECT_THROW(
        {
            try {
                static_cast<void>(computed_apart([]() -> std::string { throw FileError("Cannot write book.xlsx."); }));
            } catch (const FileError& e) {
                EXPECT_STREQ(e.what(), "Cannot write book.xlsx.");
                // Thrown again so that EXPECT_THROW still sees the type after the message has been
                // checked.
                throw;
            }
        },
        FileError);
    EXPECT_THROW(static_cast<void>(computed_apart([]() -> std::string { throw Refusal("ERROR: no."); })), Refusal);
    EXPECT_THROW(static_cast<void>(computed_apart([]() -> std::string { throw std::bad_alloc(); })), std::bad_alloc);
    // An exception of a type that is not carried over arrives as a plain Error.
    EXPECT_THROW(static_cast<void>(computed_apart([]() -> std::string { throw std::logic_error("odd"); })), Error);
}

TEST(Apart, TheChildEndsWithItsProgram) {
    // The program's child writes its number into the pipe and waits for ever; the pipe ends when the last process
    // that holds it does.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t program = fork();
    if (program == 0) {
        ::close(ends[0]);
        static_cast<void>(computed_apart([&]() -> std::string {
            const pid_t self = getpid();
            static_cast<void>(!::write(ends[1], &self, sizeof self));
            for (;;) pause();
        }));
        // Leaves without returning into the test runner, which this forked copy also contains.
        _exit(0);
    }
    ::close(ends[1]);
    pid_t child = 0;
    // Waits until the child has reported, so the program is killed when its child is known to be
    // running. This process has closed its own write end, as otherwise the pipe could not end.
    ASSERT_EQ(::read(ends[0], &child, sizeof child), ssize_t(sizeof child));
    ASSERT_EQ(kill(program, SIGKILL), 0);
    ASSERT_EQ(waitpid(program, nullptr, 0), program);

    pollfd ended{.fd = ends[0], .events = POLLIN, .revents = 0};
    char byte = 0;
    // A read of 0 bytes means that no process holds the write end any longer; the wait is limited
    // to a minute.
    const bool gone = poll(&ended, 1, 60'000) == 1 && ::read(ends[0], &byte, 1) == 0;
    // Without this a surviving child would pause for ever after the test.
    if (!gone) kill(child, SIGKILL);
    EXPECT_TRUE(gone) << "the child outlived its program";
    ::close(ends[0]);
}

}  // namespace
}  // namespace kovalt::test
