#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "algebra/arguments.h"
#include "platform/error.h"
#include "report/log.h"

namespace kovalt::algebra {

/// All that a function gets. It takes its arguments, saves its result as `output`, and may report in `log`.
///
/// To fail, it throws. A Refusal becomes a line of the transcript and ends this line of the language; any other Error
/// is shown in a message box and ends a batch file too. What the log holds is shown either way.
struct Call : Arguments {
    /// The function word as typed, in upper case.
    std::string name;
    /// Empty for a command.
    std::string output;
    Log& log;
    /// A batch file or a file loop is running.
    bool in_batch = false;
};

/// The next word. If there is none, the syntax lines go into the log, where they stand in place of a result, and the
/// word is empty.
inline std::string word_or_syntax(Call& call, std::initializer_list<std::string_view> syntax) {
    std::string next = call.word();
    if (next.empty()) {
        for (const std::string_view line : syntax) call.log.put(line);
    }
    return next;
}

}  // namespace kovalt::algebra
