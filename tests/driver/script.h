#pragma once

#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kovalt::test {

/// A line cannot be played.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptLine {
    int number = 0;
    /// The first word, in lower case.
    std::string verb;
    std::string rest;

    /// Whether it addresses the suite itself, so that open forms are cancelled first.
    bool starts_afresh() const { return verb == "command" || verb == "algebra"; }
};

/// Without blank lines and comments.
std::deque<ScriptLine> parse_script(std::string_view script);

}  // namespace kovalt::test
