#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kovalt::test {

enum class Seen { log, message, value, window, launch, memo, point };

/// As the driver prints it, with its line end.
std::string transcript_entry(Seen kind, std::string_view text);

/// What the user saw while a script was played.
struct Transcript {
    void add(Seen kind, std::string_view entry);

    /// The one log that was shown. Throws if there was none, or several.
    const std::string& log() const;

    std::vector<std::string> logs;
    std::vector<std::string> messages;
    std::vector<std::string> values;
    std::vector<std::string> windows;
    std::vector<std::string> launches;
    /// The lines added to the main window's memo or to a progress window's.
    std::vector<std::string> memos;
    /// The points of the charts that `get` read, as "LABEL X Y".
    std::vector<std::string> points;
    /// All of it in order, as the driver prints it.
    std::string text;
};

inline std::ostream& operator<<(std::ostream& out, const Transcript& transcript) { return out << transcript.text; }

}  // namespace kovalt::test
