/*
 * Reads text files back for tests, without differences of encoding, line ends or surrounding
 * blocks.
 */
#include "support/logs.h"

#include "base/strings.h"
#include "platform/encoding.h"
#include "support/sandbox.h"

namespace kovalt::test {

std::string read_log(const std::string& path) { return replace_all(decode_detected(read_bytes(path)), "\r\n", "\n"); }

std::string read_log_body(const std::string& path) {
    std::string text = read_log(path);
    // The match starts at the last dash of the closing rule, so the cut begins at the line break
    // before that rule.
    if (const auto closing = text.rfind("-\nRunning time:"); closing != text.npos)
        text.erase(text.rfind('\n', closing));
    const std::string opening_end = DashLine(80) + "\n\n";
    if (const auto opening = text.find(opening_end); opening != text.npos) text.erase(0, opening + opening_end.size());
    return text;
}

}  // namespace kovalt::test
