/*
 * Turns each matrix of a 2-mode dataset into a square matrix of overlaps among its rows, or among
 * its columns once it has been transposed, and can normalize the result. Changing the input or the
 * mode proposes a new output name. The check before the run rejects a mode or method outside its
 * list, because the run uses those list positions as numbers. The run then writes, prints and logs
 * one matrix at a time, and closes the output dataset after the last.
 */
#include <fmt/format.h>

#include "base/strings.h"
#include "core/recode.h"
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "numeric/similarity/affiliations.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/affiliations/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class Normalization { none, bonacich, minimum_size };

constexpr std::string_view mode_names[] = {"ROWS", "COLUMNS"};
constexpr std::string_view normalization_names[] = {"None", "Bonacich '72", "Minimum Size"};

// Only the first letter counts, and a text that begins with neither letter means no normalization.
// That is why validate() has no test for this field, unlike the mode and the method.
Normalization normalization_from(std::string_view text) {
    switch (initial_of(text)) {
        case 'B': return Normalization::bonacich;
        case 'M': return Normalization::minimum_size;
        default: return Normalization::none;
    }
}

class TOldAffiliationsDlg final : public ui::Dialog {
public:
    TOldAffiliationsDlg() : Dialog("Affiliations (convert 2-mode data to 1-mode)", 1100) {
        InputFn.echoes("Input dataset: ");
        add(InputFn.hint("Enter input filename or double click to browse."), OutputFn, Mode, NormFn,
            pmethod.echoes("Method: "));
        InputFn.on_change([this] { propose_output(); });
        Mode.on_change([this] { propose_output(); });
        OutputFn.notes_saved("1-mode matrix saved as dataset ", SavedAs::path_column);
        propose(InputFn, OutputFn);
    }

private:
    // With input "davis", mode Column proposes "davis-ColAff". Every other position, including the
    // negative one of a text outside the list, proposes "-RowAff".
    void propose_output() {
        OutputFn.set_text(StripExtension(InputFn.text()) + (Mode.index() == 1 ? "-ColAff" : "-RowAff"));
    }

    void validate() override {
        if (Mode.index() < 0) throw Error("ERROR: Which mode must be Row or Column, not " + Mode.text() + ".");
        if (pmethod.index() < 0) throw Error("ERROR: The method must be one of the list, not " + pmethod.text() + ".");
    }

    void run() override {
        const bool columns = Mode.index() == 1;
        // The order of the texts in pmethod has to follow the enumerators of OverlapMethod. A
        // negative position was already refused by validate().
        const auto method = static_cast<OverlapMethod>(pmethod.index());
        const Normalization normalization = normalization_from(NormFn.text());
        // Writes back the choice that was understood, so that the log echoes what is applied
        // rather than what was typed.
        NormFn.set_text(normalization_names[static_cast<int>(normalization)]);

        logfile log("Affiliations");
        ui::echo(log, InputFn);
        log.putstr("Dimension: ", mode_names[columns]);
        ui::echo(log, pmethod, NormFn);
        log.lf();

        auto input = open_dataset(InputFn.text());
        DatasetWriter writer(OutputFn.text());
        int n = 0;
        for (const int k : input.matrices()) {
            tsmat x = columns ? transposeof<float>(input) : tsmat(input);
            // Recoding comes before the overlaps, so that missing cells enter them as zeros. The
            // count is taken for each matrix, so the warning can appear more than once in a run; a
            // true answer leaves before the output is finished.
            if (const std::int64_t recoded = replacena(x, 0); recoded > 0) {
                if (WarningMessage(
                        fmt::format("File contains {} missing values, which have been recoded to zero.", recoded)))
                    return;
            }
            tsmat overlaps = row_overlaps(x, method);
            // The normalization needs the number of columns the overlaps were taken across, which
            // the square result no longer shows: an 18 by 14 matrix gives 14 by rows and,
            // transposed, 18 by columns.
            if (normalization == Normalization::bonacich) bonacich_normalize(overlaps, x.nc());
            if (normalization == Normalization::minimum_size) minimum_size_normalize(overlaps);
            n = overlaps.nr();
            writer.append(overlaps, input.mdvn.isempty() ? std::string() : input.mdvn[k]);
            print_result_of_matrix(log, input.nm(), input.mdvn.labelget(k), n,
                                   [&] { display(log, overlaps, {.w = 0}); });
        }
        writer.finish();
        note_where_to_view(log, n, OutputFn.text());
        log.lf();
        OutputFn.saved(log);
        settings.LastDataset = OutputFn.text();
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "Affiliations"};
    ui::EditableComboBox Mode{"Mode", "Which mode:", {"Row", "Column"}, "Row"};
    ui::EditableComboBox NormFn{"NormFn", "Normalization:", {"None", "Bonacich '72", "Minimum size"}, "None"};
    ui::EditableComboBox pmethod{"pmethod",
                                 "Method:",
                                 {"Cross-Products (co-occurrence)", "Minimums (for valued data)"},
                                 "Cross-Products (co-occurrence)"};
};

}  // namespace

void RunAffiliationsOld() { ui::show<TOldAffiliationsDlg>(); }

}  // namespace kovalt
