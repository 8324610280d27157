#include "algebra/command_words.h"

#include <array>

#include "algebra/decompositions.h"
#include "base/keywords.h"
#include "base/strings.h"

namespace kovalt::algebra {
namespace {

using Action = void (*)(Line&);

constexpr Action unbuilt = nullptr;

/// A command that is written like a function, but names its own outputs and keeps its log's closing block.
template <void (*procedure)(Call&)>
void reporting(Line& line) {
    Arguments arguments = line.arguments();
    line.report([&](Log& log) {
        Call call{std::move(arguments), line.first.word, {}, log, line.interpreter.in_batch()};
        procedure(call);
    });
}

void quit(Line& line) { line.interpreter.quit = true; }

void run_batch_file(Line& line) { line.interpreter.RunCommandFile(line.words().required("Need the name of a file.")); }

void run_for_files(Line& line) {
    const auto [mask, pattern] = split_first_word(line.first.rest);
    line.interpreter.RunForFiles(mask, trimmed_view(pattern), line.origin);
}

void runfontsize(Line& line) {
    line.interpreter.transcript.set_font_size(StrToIntDefault(line.words().word(), Transcript::initial_font_size));
}

// The first row that matches decides.
constexpr std::array<Keyword<Action>, 27> command_words{{
    {"@quit|@exit", quit},
    {"@dsp|@display|@disp", unbuilt},
    {"@cd", unbuilt},
    {"@dir", unbuilt},
    {"@svd", reporting<SvdCommand>},
    {"@eigen", reporting<EigenCommand>},
    {"@reigenqr|@righteigenqr|@hqr|qrr", reporting<RightEigenQrCommand>},
    {"@leigen|@lefteig", reporting<LeftEigenCommand>},
    {"@reigen|@righteig", reporting<RightEigenCommand>},
    {"@density2", unbuilt},
    {"@density1", unbuilt},
    {"@dist1", unbuilt},
    {"@lambda4", unbuilt},
    {"@lookup", unbuilt},
    {"@qap", unbuilt},
    {"@rqap", unbuilt},
    {"@ci", unbuilt},
    {"@batch|@run", run_batch_file},
    {"@forfiles", run_for_files},
    {"@d|dec", unbuilt},
    {"@w|wid", unbuilt},
    {"fontsize", runfontsize},
    {"regr", unbuilt},
    {"unpack", unbuilt},
    {"time", unbuilt},
    {"grid|edit|matrixe|spread|datag|open", unbuilt},
    {"loadexcel", unbuilt},
}};

}  // namespace

bool run_command_word(Line& line) {
    const std::optional<Action> action = find_keyword<Action>(line.first.word, command_words);
    if (!action) return false;
    if (*action == unbuilt) throw Error("Command " + line.first.word + " is not available.");
    (*action)(line);
    return true;
}

}  // namespace kovalt::algebra
