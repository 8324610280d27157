#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/user.h"

namespace kovalt::fuzz {

/// Small enough that no input which the readers accept runs into the fuzzer's limits.
inline constexpr std::int64_t most_cells = 1 << 16;

/// Each fuzzer defines this. It may throw what the suite shows to a user; any other exception is a finding.
void try_input(std::string_view input);

/// Agrees to read on after every complaint.
struct PatientUser final : User {
    Answer message(MessageKind, std::string_view, Buttons buttons) override {
        return buttons == Buttons::ok || buttons == Buttons::ok_cancel ? Answer::ok : Answer::yes;
    }
};

/// For a fuzzer that goes on after one of its steps has refused the input.
void tolerating_errors(const auto& step) {
    try {
        step();
    } catch (const Error&) {
    }
}

}  // namespace kovalt::fuzz

extern "C" int LLVMFuzzerTestOneInput(const char* bytes, std::size_t size) {
    using namespace kovalt;
    fuzz::PatientUser patient;
    const UserScope scope(patient);
    fuzz::tolerating_errors([&] { fuzz::try_input({bytes, size}); });
    return 0;
}
