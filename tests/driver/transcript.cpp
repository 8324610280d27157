/*
 * Records what a played script showed in two ways: each entry joins the list for its kind and, as
 * tagged text, a running text that keeps the order across kinds. log() is for tests that expect
 * exactly one log.
 */
#include "driver/transcript.h"

#include <array>
#include <stdexcept>

#include <fmt/format.h>

namespace kovalt::test {

std::string transcript_entry(Seen kind, std::string_view text) {
    switch (kind) {
        case Seen::log: return fmt::format("[log]\n{}{}", text, text.empty() || text.ends_with('\n') ? "" : "\n");
        case Seen::message: return fmt::format("[message] {}\n", text);
        case Seen::value: return fmt::format("[value] {}\n", text);
        case Seen::window: return fmt::format("[window] {}\n", text);
        case Seen::launch: return fmt::format("[launch] {}\n", text);
        case Seen::memo: return fmt::format("[memo] {}\n", text);
        default: return fmt::format("[point] {}\n", text);
    }
}

void Transcript::add(Seen kind, std::string_view entry) {
    // Must stay in the order of Seen, whose value is the index: Seen::value is 2 and picks values.
    const std::array lists{&logs, &messages, &values, &windows, &launches, &memos, &points};
    lists[static_cast<int>(kind)]->emplace_back(entry);
    text += transcript_entry(kind, entry);
}

const std::string& Transcript::log() const {
    if (logs.size() != 1) throw std::runtime_error(fmt::format("{} logs were shown, not one:\n{}", logs.size(), text));
    return logs.front();
}

}  // namespace kovalt::test
