/*
 * Runs a line whose first word is a command. run_command_word looks the word up in command_words
 * and calls the action found with the whole line. An action either works on the Line directly, as
 * quit and run_for_files do, or is a procedure that takes a Call and is wrapped by reporting,
 * which builds that Call from the line's arguments inside a report. A word without a row leaves
 * the line untouched for the caller.
 */
#include "algebra/command_words.h"

#include <array>

#include "algebra/decompositions.h"
#include "algebra/density_tests.h"
#include "algebra/random_distances.h"
#include "algebra/window_commands.h"
#include "base/keywords.h"
#include "base/strings.h"

namespace kovalt::algebra {
namespace {

using Action = void (*)(Line&);

constexpr Action unbuilt = nullptr;

// Chosen per row of the table at compile time. With none, the log keeps whatever footer the report
// gave it.
enum class Footer { none, standard };

/// A command that is written like a function, but names its own outputs and keeps its log's closing block.
template <void (*procedure)(Call&), Footer footer = Footer::none>
void reporting(Line& line) {
    // Taken before the report starts, then moved into the Call, so the callback can use them for
    // one run only.
    Arguments arguments = line.arguments();
    line.report([&](Log& log) {
        if (footer == Footer::standard) log.footer = standard_footer;
        Call call{std::move(arguments), line.first.word, {}, log, line.interpreter.in_batch()};
        procedure(call);
    });
}

// Only raises a flag, so the action returns normally and the line still counts as handled.
void quit(Line& line) { line.interpreter.quit = true; }

void run_batch_file(Line& line) { line.interpreter.RunCommandFile(line.words().required("Need the name of a file.")); }

void run_for_files(Line& line) {
    // The first word after the command is the mask and all that follows is the pattern: "net* svd
    // x" splits into "net*" and "svd x".
    const auto [mask, pattern] = split_first_word(line.first.rest);
    line.interpreter.RunForFiles(mask, trimmed_view(pattern), line.origin);
}

void runfontsize(Line& line) {
    // A missing or mistyped size falls back to the initial font size instead of failing.
    line.interpreter.transcript.set_font_size(StrToIntDefault(line.words().word(), Transcript::initial_font_size));
}

// The first row that matches decides.
constexpr std::array<Keyword<Action>, 27> command_words{{
    {"@quit|@exit", quit},
    {"@dsp|@display|@disp", reporting<DisplayCommand>},
    {"@cd", reporting<ChangeFolderCommand>},
    {"@dir", reporting<DisplayCommand>},
    {"@svd", reporting<SvdCommand>},
    {"@eigen", reporting<EigenCommand>},
    {"@reigenqr|@righteigenqr|@hqr|qrr", reporting<RightEigenQrCommand>},
    {"@leigen|@lefteig", reporting<LeftEigenCommand>},
    {"@reigen|@righteig", reporting<RightEigenCommand>},
    {"@density2", reporting<DensityPaired, Footer::standard>},
    {"@density1", reporting<DensityOneSample, Footer::standard>},
    {"@dist1", reporting<RandomDistancesCommand, Footer::standard>},
    {"@lambda4", reporting<Lambda4Command, Footer::standard>},
    {"@lookup", reporting<LookupCommand, Footer::standard>},
    {"@qap", reporting<QapCommand, Footer::standard>},
    {"@rqap", reporting<RestrictedQapCommand, Footer::standard>},
    {"@ci", reporting<ClumpinessCommand, Footer::standard>},
    {"@batch|@run", run_batch_file},
    {"@forfiles", run_for_files},
    {"@d|dec", DecimalsCommand},
    {"@w|wid", WidthCommand},
    {"fontsize", runfontsize},
    {"regr", reporting<RegressCommand, Footer::standard>},
    {"unpack", UnpackCommand},
    {"time", TimeCommand},
    {"grid|edit|matrixe|spread|datag|open", GridCommand},
    {"loadexcel", LoadExcelCommand},
}};

}  // namespace

bool run_command_word(Line& line) {
    const std::optional<Action> action = find_keyword<Action>(line.first.word, command_words);
    if (!action) return false;
    if (*action == unbuilt) throw Error("Command " + line.first.word + " is not available.");
    (*action)(line);
    // Says that the word was a command, not that it succeeded: actions return nothing.
    return true;
}

}  // namespace kovalt::algebra
