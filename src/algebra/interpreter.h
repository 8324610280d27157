#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "algebra/transcript.h"

namespace kovalt::algebra {

enum class Origin { window, batch_file };

/// Runs the matrix-algebra language. A line that is refused says why in the transcript and returns; every other
/// failure is an exception. Either way it leaves no temporary dataset.
class Interpreter {
public:
    /// A command word with its arguments, or else a statement. False where it was refused.
    bool RunCommandLine(std::string_view text, Origin origin = Origin::window);
    /// Stops at the first line that throws, with an Error that quotes the line and the cause.
    void RunCommandFile(const std::string& name);
    /// Runs the pattern once for each of names_matching(mask), with that name in place of "$$".
    void RunForFiles(std::string_view mask, std::string_view pattern, Origin origin);

    /// Set when a batch file or file loop starts, and cleared when one ends, even inside another.
    bool in_batch() const { return in_batch_; }

    Transcript transcript;
    /// The command window is to close at the next key.
    bool quit = false;

private:
    class Batch;

    /// The batch files that are running, outermost first. A file loop has an empty name.
    std::vector<std::string> running_;
    bool in_batch_ = false;
};

/// The one behind the command window and the program's command line.
Interpreter& the_interpreter();

}  // namespace kovalt::algebra
