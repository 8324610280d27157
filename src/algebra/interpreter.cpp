#include "algebra/interpreter.h"

#include <algorithm>
#include <span>

#include <fmt/format.h>

#include "algebra/command_words.h"
#include "algebra/commands.h"
#include "algebra/file_mask.h"
#include "base/strings.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "ui/remembered.h"

namespace kovalt::algebra {

/// Marks a batch file or file loop as running for its lifetime.
class Interpreter::Batch {
public:
    Batch(Interpreter& interpreter, std::string path) : interpreter_(interpreter) {
        if (std::ssize(interpreter.running_) >= deepest_nesting)
            throw Error("Batch files and file loops are nested too deeply.");
        interpreter.running_.push_back(std::move(path));
        interpreter.in_batch_ = true;
    }
    ~Batch() {
        interpreter_.running_.pop_back();
        interpreter_.in_batch_ = false;
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    Interpreter& interpreter_;
};

bool Interpreter::RunCommandLine(std::string_view typed, Origin origin) {
    // The logs of a line, and of the lines of a batch file that it runs, are one in the transcript.
    const WarningScope one_log(WarningScope::Kind::one_log);
    // A file call would take a name only as far as a NUL in it, the name of another file.
    if (typed.find('\0') != std::string_view::npos) {
        throw Error(
            "Unable to run a line that holds the character NUL, shown here as \\0: no name of a file or "
            "dataset can hold it.");
    }
    const std::string text = with_plain_blanks(typed);
    Line line(*this, text, origin);
    try {
        if (!is_assignment(text) && run_command_word(line)) return true;
        if (const auto statement = parse_statement(text)) line.EvaluateStatement(statement->output, statement->call);
    } catch (const Line::Refused&) {
        // The transcript has the reason.
        return false;
    }
    return true;
}

namespace {

/// A file in UTF-16 without a byte-order mark reads as text with a NUL beside each character of the Latin alphabet.
void refuse_text_in_utf16(const std::string& name, std::span<const std::string> lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (const auto nuls = std::ranges::count(line, '\0'); nuls > 0 && 3 * std::size_t(nuls) >= line.size()) {
            throw Error(
                fmt::format("Batch file {} cannot be run: its line {} holds a NUL byte beside each character, "
                            "as a file in UTF-16 without a byte-order mark does. Save it in UTF-8, or in "
                            "UTF-16 with a byte-order mark.",
                            name, i + 1));
        }
    }
}

}  // namespace

void Interpreter::RunCommandFile(const std::string& name) {
    const WarningScope one_log(WarningScope::Kind::one_log);
    const std::vector<std::string> lines = read_lines(name);
    refuse_text_in_utf16(name, lines);
    // Spelled as on disk, the paths compare without a search through their folders.
    const std::string path = resolve_path(absolute_path(name));
    if (std::ranges::any_of(running_, [&](const std::string& running) { return same_file(running, path); }))
        throw Error(fmt::format("Batch file {} is already running.", name));

    const Batch batch(*this, path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        checkpoint();
        try {
            // The transcript shows no line of a batch file, so a refusal says which one it was.
            if (!RunCommandLine(line, Origin::batch_file))
                transcript.add_line(fmt::format("Line {} of batch file {} was refused: {}", i + 1, name, line));
        } catch (const Error& cause) {
            throw Error(fmt::format("Problem with {}: {}", with_nul_shown(line), cause.what()));
        }
    }
}

void Interpreter::RunForFiles(std::string_view mask, std::string_view pattern, Origin origin) {
    const Batch batch(*this, {});
    for (const std::string& name : names_matching(mask)) {
        checkpoint();
        if (!is_plain_word(name)) {
            transcript.add_line(fmt::format("Skipped {}: its name holds a delimiter or a quote.", name));
            continue;
        }
        const std::string line = replace_all(pattern, "$$", name);
        if (origin == Origin::window) transcript.add_line(line);
        RunCommandLine(line, origin);
    }
}

Interpreter& the_interpreter() { return ui::remembered<Interpreter>(); }

}  // namespace kovalt::algebra

void kovalt::RunCommandFile(const std::string& name) { algebra::the_interpreter().RunCommandFile(name); }
