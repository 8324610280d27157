/*
 * Plays a script from the file named by the first argument, or else from standard input, and
 * prints what is witnessed. An exception ends it with code 2.
 */
#include <cstdio>
#include <iostream>
#include <iterator>

#include <fmt/format.h>

#include "driver/scripted_user.h"
#include "platform/encoding.h"
#include "platform/file.h"

using namespace kovalt;

namespace {

void print_entry(test::Seen kind, std::string_view text) {
    fmt::print("{}", test::transcript_entry(kind, text));
    // Flushed per entry, so a run cut off keeps what was seen.
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::string script =
            decode_detected(argc > 1 ? read_file(argv[1]) : std::string(std::istreambuf_iterator(std::cin), {}));
        test::ScriptedUser user(print_entry);
        user.play(script);
        return 0;
    } catch (const std::exception& error) {
        fmt::print(stderr, "drive: {}\n", error.what());
        return 2;
    }
}
