/*
 * Replaces the diagonal of every matrix in a dataset and keeps the old values in a second dataset.
 * The text for the new values is expanded once to the length of the diagonal, and the same values
 * then go into each matrix. Changed matrices are written as the loop goes, while the old diagonals
 * are gathered in memory and saved after it.
 */
#include "base/keywords.h"
#include "base/number_text.h"
#include "base/quick_parser.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "dataset/number_lists.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "transform/diagonal/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The new diagonal: a number list over 1..n, or a line of a dataset. Fewer than n values repeat.
tsvec ParseDiagonalValues(const std::string& text, int n) {
    // The first token alone decides how the whole text is read: a number or one of these keywords
    // means a list, anything else the name of a dataset.
    const std::string first = NthToken(text, 1);
    const bool numbers = MatchKeywords(first, "@all|@first|@last|@none|@na|missing") || parse_real(first).has_value();
    const tsvec listed = numbers ? ParseNumberList<float>(text, 1, n) : ParseDatasetVector<float>(text);
    // Also protects the loop below, which takes a remainder by the number of values.
    if (listed.isempty()) throw Error("ERROR: No diagonal value was given.");
    tsvec values(n);
    // With n = 5 and values 1 and 2, the diagonal becomes 1, 2, 1, 2, 1.
    for (int j = 1; j <= n; ++j) values[j] = listed[(j - 1) % listed.n() + 1];
    return values;
}

class TDiagonalDlg final : public ui::Dialog {
public:
    TDiagonalDlg() : Dialog("Diagonal", 2050) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, NewVal, OutputM, OutputD);
        OutputM.notes_saved("Old diagonal values saved as dataset ");
        OutputD.notes_saved("Matrix with new diagonal values saved as dataset ");
        propose(InputFn, OutputD);
        hand_back(InputFn);
        ask_again_after_error();
    }

private:
    void run() override {
        logfile log("Diagonal");
        ui::echo(log, InputFn);
        log.lf();

        auto input = open_dataset(InputFn.text());
        // A matrix need not be square: 3 by 5 has a diagonal of 3 cells.
        const int n = std::min(input.nr(), input.nc());
        const tsvec values = ParseDiagonalValues(NewVal.text(), n);
        tsmat3 old_diagonals(n, 1, input.nm());
        old_diagonals.title = left_chars(fmt::format("Diagonal values from {}", InputFn.text()), 255);
        // There may be fewer row labels than diagonal cells, or none, so no more are asked for
        // than exist.
        old_diagonals.rdvn = input.rdvn.subset(one2n(std::min(n, input.rdvn.n())));
        old_diagonals.mdvn = input.mdvn;

        DatasetWriter changed(OutputD.text());
        for (const int k : input.matrices()) {
            checkpoint();
            for (int j = 1; j <= n; ++j) {
                // The old value has to be taken before the next line overwrites it in the input.
                old_diagonals.level(k)(j, 1) = input(j, j);
                input(j, j) = values[j];
            }
            changed.append(input);
            // Larger matrices are still saved, just not printed.
            if (n < 50) display(log, input, {.w = 0});
        }
        changed.finish(input);
        save_dataset(OutputM.text(), old_diagonals);

        OutputD.saved(log);
        OutputM.saved(log);

        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::Edit NewVal{"NewVal", "New diagonal value(s):", "0"};
    ui::OutputDataset OutputM{"OutputM", "(Output) Diagonal Dataset:", "DiagonalSaveDiag"};
    ui::OutputDataset OutputD{"OutputD", "(Output) Changed Matrix:", "DiagonalNewMat"};
};

}  // namespace

void RunDiagonalOld() { ui::show<TDiagonalDlg>(); }

}  // namespace kovalt
