/*
 * Collects the settings for a normalization, checks them and applies them to every matrix of a
 * dataset. The typed dimension and method are matched against keyword tables whose positions, less
 * 1, are the values of the enums that normalize() takes. validate() turns away answers that match
 * nothing or do not go together, and run() relies on that when it casts. Each matrix is then
 * recoded if asked, normalized in place, shown and written before the next is taken up.
 */
#include "base/keywords.h"
#include "base/number_text.h"
#include "base/values.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/normalize/commands.h"
#include "transform/normalize/normalize.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view dimension_names[] = {"Matrix", "Rows", "Columns", "Both"};
// In the order of NormalizeDimension, since the position found is cast to it; the dialog lists its
// choices in another order.
constexpr std::string_view dimension_keywords[] = {"M", "R", "C", "B"};
constexpr std::string_view method_names[] = {"Marginal",  "Mean",    "Std-Dev",       "Z-Score",
                                             "Euclidean", "Maximum", "SQRT-Marginal", "Correspondence"};
// The order is that of NormalizeMethod: Z-Score is found at position 4 and becomes 3, which is
// z_score.
constexpr std::string_view method_keywords[] = {"MAR|SU", "ME", "ST|SD", "Z", "E|N", "MAX", "SQ", "C"};

class TNormalizeDlg final : public ui::Dialog {
public:
    TNormalizeDlg() : Dialog("Normalize", 2080) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, Output, WhichDims, StdMethod, Zeros, Tolerence, Diagonal, MaxIt);
        Output.notes_saved("Normalized matrix saved as dataset ", SavedAs::path_column);
        // Each change of the input name overwrites the output name, so one typed earlier is lost:
        // net gives net-Normed.
        InputFn.on_change([this] { Output.set_text(StripExtension(InputFn.text()) + "-Normed"); });
        propose(InputFn, Output);
        // A number that does not convert is said and takes its default: a missing zero constant, a missing
        // tolerance, which the first pass meets, and no passes.
        default_unless_real(Zeros, missing, StrToFloatChecked);
        default_unless_real(Tolerence, missing, StrToFloatChecked);
        default_unless_integer(MaxIt, 0, StrToSmallintChecked);
        ask_again_after_error();
    }

private:
    int dimension_index() const { return FindKeywordIndex(WhichDims.text(), dimension_keywords); }
    int method_index() const { return FindKeywordIndex(StdMethod.text(), method_keywords); }

    void validate() override {
        if (dimension_index() == 0) throw Error("ERROR: " + WhichDims.text() + " is no dimension to standardize.");
        if (method_index() == 0) throw Error("ERROR: " + StdMethod.text() + " is no standardising criterion.");
        const auto method = static_cast<NormalizeMethod>(method_index() - 1);
        // Position 1 is the whole matrix, for which normalize() would hand back these two methods'
        // cells unscaled.
        if (dimension_index() == 1 &&
            (method == NormalizeMethod::sqrt_marginal || method == NormalizeMethod::correspondence))
            throw Error("ERROR: " + std::string(method_names[method_index() - 1]) +
                        " standardizes rows or columns, not the whole matrix.");
    }

    void run() override {
        NormalizeOptions options{.dimension = static_cast<NormalizeDimension>(dimension_index() - 1),
                                 .method = static_cast<NormalizeMethod>(method_index() - 1),
                                 .diagonal_valid = Diagonal.settle(ui::AnswerShown::as_item),
                                 .tolerance = Tolerence.real(),
                                 .max_iterations = MaxIt.integer()};
        const double zero = Zeros.real();
        logfile log("Normalize");
        log.putstr("Dimension:", dimension_names[dimension_index() - 1]);
        log.putstr("Method:", method_names[method_index() - 1]);

        auto input = open_dataset(InputFn.text());
        // Only a square matrix has a diagonal to leave out, so the answer is set to yes, in the
        // field as well as in the options.
        if (input.nr() != input.nc()) {
            options.diagonal_valid = true;
            Diagonal.set_text("Yes");
        }
        log.putstr("Diagonal valid?", options.diagonal_valid);
        ui::echo(log, InputFn);
        log.lf();

        DatasetWriter writer(Output.text());
        // The position is not needed: each turn of the loop puts its matrix in input.
        for ([[maybe_unused]] const int k : input.matrices()) {
            checkpoint();
            // Done before scaling so that the constant counts in the sums. Cells within 1e-7 of 0
            // are taken as zeros: with 0.5, a cell of 0.00000001 becomes 0.5 too.
            if (zero != 0) {
                for (float& cell : input.cells()) {
                    if (std::abs(cell) < 1e-7) cell = static_cast<float>(zero);
                }
            }
            // A failure to converge only warns; the matrix as the last iteration left it is still
            // shown and saved.
            if (!normalize(input, options)) ErrorMessage("WARNING: iterative procedure has failed to converge.");
            display(log, input);
            writer.append(input);
        }
        writer.finish(input);
        Output.saved(log);

        settings.LastDataset = Output.text();
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output dataset:", "Normalize"};
    ui::EditableComboBox WhichDims{
        "WhichDims", "Which dimension(s) to standardize", {"Rows", "Columns", "Matrix", "Both"}, "Columns"};
    ui::EditableComboBox StdMethod{
        "StdMethod",
        "Standardising criterion",
        {"Marginal", "Mean", "Std-Dev", "Z-Score", "Euclidean", "Maximum", "SQRT-Marginal", "Correspondence"},
        "Marginal"};
    ui::Edit Zeros{"Zeros", "Constant to replace zeros with", "0.000000"};
    ui::Edit Tolerence{"Tolerence", "(For iterative norm.) Convergence tolerence", "0.0010"};
    ui::YesNoCombo Diagonal{"Diagonal", "(Sq. matrices only) Include diagonal values?", "Yes"};
    ui::Edit MaxIt{"MaxIt", "(For iterative norm.) Max # of iterations", "100"};
};

}  // namespace

void RunNormalize() { ui::show<TNormalizeDlg>(); }

}  // namespace kovalt
