/*
 * Carries out typed commands that print or unpack datasets, change the folder and print settings,
 * open the grid editor and run analyses under fixed names. Handlers that get a Call read their
 * words from it and report to its log, while those that get a Line change settings, the transcript
 * or the editor. Missing words are mostly met with a Refusal that gives the syntax, before any
 * dataset is loaded. The time command alone keeps state of its own between calls, through
 * ui::remembered.
 */
#include "algebra/window_commands.h"

#include <chrono>
#include <optional>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "base/random.h"
#include "core/submatrix.h"
#include "editors/grid_editor/grid_files.h"
#include "graph/clumpiness.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/progress.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/pickers.h"
#include "ui/remembered.h"

namespace kovalt::algebra {
namespace {

/// The value of the digits that the word begins with, after an optional sign; 0 without any.
int leading_integer(std::string_view word) {
    // The limit of nine counts the sign too, so the digits kept always fit an int. "12abc" stops
    // at end = 2 and gives 12, and "abc" leaves an empty piece, which becomes 0.
    std::size_t end = word.starts_with('-') || word.starts_with('+') ? 1 : 0;
    while (end < word.size() && end < 9 && word[end] >= '0' && word[end] <= '9') ++end;
    return parse_integer(word.substr(0, end)).value_or(0);
}

/// When the previous time was, in this run of the program.
struct TimeMark {
    // Empty until the first time command has run, which is why that one prints no elapsed time.
    std::optional<std::chrono::steady_clock::time_point> previous;
};

}  // namespace

void DisplayCommand(Call& call) {
    constexpr std::string_view nothing = "Nada. Zippo. You sure you know what you're doing?";
    std::string name = call.word();
    // A dismissed picker leaves the name empty as well, so it ends in the same refusal as a
    // missing dataset.
    if (name.empty() || name == "*") name = ui::pick_dataset().value_or("");
    if (name.empty()) throw Refusal(std::string(nothing));
    tsmatds m;
    // The reason for the failure goes to the log first, because the refusal that replaces the
    // exception carries only the fixed text.
    try {
        m.loadhdr(name);
    } catch (const FileError& error) {
        call.log.put(error.what());
        throw Refusal(std::string(nothing));
    }
    const tstrvec labels = m.mdvn;
    // The body prints m without passing k, so it relies on the iteration having made matrix k the
    // current one.
    for (const int k : m.matrices()) {
        if (m.nm() > 1) call.log.put(fmt::format("[{}] {}", k, labels.labelget(k)));
        display(call.log, m);
    }
}

void ChangeFolderCommand(Call& call) {
    const std::string folder = call.word();
    // Becomes true only after enter_folder has returned. Either exception therefore leaves it
    // false, and the last line reports the folder that remains, as it also does when no folder was
    // typed.
    bool changed = false;
    try {
        if (!folder.empty()) enter_folder(folder);
        changed = !folder.empty();
    } catch (const RefusedWrite& refused) {
        call.log.put(refused.what());
    } catch (const FileError&) {
        // Said as ever, by the folder that stays current.
    }
    call.log.put((changed ? "New drive/directory is " : "Drive/directory remains ") + current_folder_in_words());
}

void DecimalsCommand(Line& line) { settings.Decimals = leading_integer(line.words().word()); }
void WidthCommand(Line& line) { settings.ColumnWidth = leading_integer(line.words().word()); }

void TimeCommand(Line& line) {
    // One reading serves both as the end of this interval and as the start of the next, so
    // successive intervals join without a gap. The steady clock keeps them right when the system's
    // date or time is adjusted.
    const auto now = std::chrono::steady_clock::now();
    std::string text = timestamp_text();
    // A reference, so that the assignment below changes the remembered mark and not a local copy.
    std::optional<std::chrono::steady_clock::time_point>& previous = ui::remembered<TimeMark>().previous;
    if (previous) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - *previous);
        text += fmt::format(" | {}", elapsed.count());
    }
    previous = now;
    line.interpreter.transcript.add_line(std::move(text));
}

// Looks up each row label of the small dataset in the master, collecting the row numbers in
// "chosen" and marking them in "selected". With master rows A, B, C, D and small rows B, D, B,
// chosen becomes 2, 4 and selected 0, 1, 0, 1.
void LookupCommand(Call& call) {
    const std::string small_name = call.word();
    if (small_name.empty()) throw Refusal("Syntax is lookupids <smallfile> <masterfile> [<cutdownmasterfile>]");
    const std::string master_name = call.required("Need the name of the master dataset.");
    const std::string cut_name = call.word_or("small" + master_name);
    const tsmat small = load_header(small_name);
    tsmat3 master = load_dataset<tsmat3>(master_name);

    tsmat selected(master.nr(), 1);
    selected.rdvn = master.rdvn;
    tivec chosen;
    for (int i = 1; i <= small.nr(); ++i) {
        const std::string label = small.rdvn.labelget(i);
        int found = 0;
        // Rows count from 1, so 0 can mean not found. The scan ends at the first match, so of
        // several master rows with the same label only the first is taken.
        for (int r = 1; r <= master.nr() && found == 0; ++r) found = master.rdvn.labelget(r) == label ? r : 0;
        if (found == 0) {
            // An unknown label is logged with its row in the small dataset, and the search goes on
            // with the next label.
            call.log.put(fmt::format("error: {}: {}", label, i));
        } else if (selected(found, 1) == 0) {
            // The mark also guards against duplicates: a label that occurs again in the small
            // dataset finds its row marked and is not appended twice.
            selected(found, 1) = 1;
            chosen.append(found);
        }
    }
    // Without any match no reduced dataset is written, but the selection vector, then all 0, is
    // still saved.
    if (!chosen.isempty()) {
        master.rdsl = tdsl(chosen);
        save_dataset(cut_name, copydsl(master));
    }
    call.log.save(selected, "selected", "Selection vector saved as dataset ");
}

void Lambda4Command(Call& call) {
    constexpr int n = 35;
    SystemRandomize();
    tsmat ring(n, n);
    for (int i = 1; i <= n; ++i) {
        for (const int step : {1, 2}) {
            // The remainder is taken before 1 is added, which keeps j within 1 to n. From node 34,
            // step 1 gives 35 % 35 + 1 = 1 and step 2 gives 36 % 35 + 1 = 2.
            const int j = (i + step) % n + 1;
            // Both cells get the same draw, which keeps the matrix symmetric. The added 1 keeps a
            // tie apart from an empty cell even when the draw is 0, as the listing below tests for
            // values above 0.
            ring(i, j) = ring(j, i) = static_cast<float>(1 + SystemRandomReal());
        }
    }
    save_dataset("lambda4", ring);
    call.log.title("lambda4");
    for (int r = 2; r <= n; ++r) {
        for (int c = 1; c < n; ++c) {
            if (ring(r, c) > 0) call.log.put(fmt::format("{:>3}{:>5}", r, c));
        }
    }
}

void QapCommand(Call& call) {
    if (call.remaining() == 0) throw Refusal("Syntax is QAP <dataset1> <dataset2> ... etc");
    // Must be set before the call is handed on, since the shared function receives nothing else
    // that could name the result.
    call.output = "qapout";
    AlgQap(call);
}

void RestrictedQapCommand(Call& call) {
    if (call.remaining() == 0) throw Refusal("Syntax is QAP <dataset1> <dataset2> ... etc");
    call.output = "qapout";
    AlgRQap(call);
}

void RegressCommand(Call& call) {
    if (call.remaining() == 0) throw Refusal("Syntax is Regress <yvar> <xvar> [<xvar2>]... etc");
    call.output = "regressout";
    PermutationRegression(call);
}

void UnpackCommand(Line& line) {
    const std::string input = line.arguments().required();
    tsmatds m = open_dataset(input);
    std::vector<std::string> labels;
    for (int k = 1; k <= m.nm(); ++k) labels.push_back(m.mdvn.labelget(k));
    std::vector<std::string> names = names_from_labels("", labels);
    // No matrix may take the place of the dataset it comes from.
    const std::string own = fold_case(BaseFileName(input));
    // Compared without regard to case, both with the input as typed and with its bare file name.
    // If the second matrix of "net" is labelled "NET", it is saved as "NET-2". All names are
    // settled before the first save.
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (fold_case(names[k]) == fold_case(input) || fold_case(names[k]) == own)
            names[k] += "-" + std::to_string(k + 1);
    }
    for (const int k : m.matrices()) {
        checkpoint(k, m.nm());
        // The cast saves only the current matrix, not the whole dataset that m stands for. As k
        // counts from 1, its name is at k - 1.
        save_dataset(whole_dataset_name(names[k - 1]), static_cast<const tsmat&>(m));
        line.interpreter.transcript.add_line(names[k - 1]);
    }
}

void GridCommand(Line& line) {
    const std::string name = line.arguments().word();
    // Without a name the editor is shown as it is. A load that throws means that the editor is not
    // brought up.
    if (!name.empty()) grid_editor_loadfile(name);
    grid_editor_show();
}

void LoadExcelCommand(Line& line) {
    std::string name = line.words().required("Need the name of a workbook.");
    // "book" becomes "book.xls", while "book.xlsx" stays as typed.
    if (extension_of(name).empty()) name += ".xls";
    grid_editor_loadfile(name);
    grid_editor_show();
}

void ClumpinessCommand(Call& call) {
    const std::string name = call.word();
    if (name.empty()) throw Refusal("Syntax is CI <dataset> ");
    const double index = ClumpinessIndex(Graph(load_dataset(name)));
    call.log.put("Clumpiness is: " + FloatToStrPad(index, 7, 3));
}

}  // namespace kovalt::algebra
