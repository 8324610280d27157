#include <array>

#include "base/number_text.h"
#include "core/axis_reduction.h"
#include "dataset/dataset.h"
#include "datasetops/aggregation/commands.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::array operation_labels{"Sum", "Average", "Minimum", "Maximum", "StdDev"};

const ui::Texts one_matrix_breakouts{
    "nothing - aggregate across rows and columns to yield single value for whole matrix",
    "rows - aggregate across columns to yield a number for each row in data matrix",
    "cols - aggregate across rows to yield a number for each column in data matrix"};

const ui::Texts stack_breakouts{
    "nothing - aggregate across rows, cols and matrices to yield one value for entire dataset",
    "rows - aggregate across cols and matrices yielding one value for each row in dataset",
    "cols - aggregate across rows and matrices, yielding one value for each column in dataset",
    "levels - aggregate across rows and colums, yieling one value for each matrix in dataset",
    "rows & cols - aggregate across matrices, yielding one row-by-column matrix summarizing all matrices",
    "rows & levels - aggregate across columns, yielding summary of rows for each matrix",
    "cols & levels - aggregate across rows, yielding summary of columns for each matrix in dataset"};

/// The row and column labels of a summary: those of the kept axes, the operation's for a column of one, and the
/// input's name for the row of a single value.
std::pair<tstrvec, tstrvec> summary_labels(const tmat& input, KeptAxes kept, const std::string& operation,
                                           const std::string& input_name) {
    const auto one = [](const std::string& label) { return tstrvec(std::vector<std::string>{label}); };
    switch (kept) {
        case KeptAxes::none: return {one(input_name), one(operation)};
        case KeptAxes::rows: return {input.rdvn, one(operation)};
        case KeptAxes::columns: return {one(operation), input.cdvn};
        case KeptAxes::matrices: return {input.mdvn, one(operation)};
        case KeptAxes::rows_and_columns: return {input.rdvn, input.cdvn};
        case KeptAxes::rows_and_matrices: return {input.rdvn, input.mdvn};
        case KeptAxes::columns_and_matrices: return {input.cdvn, input.mdvn};
    }
    return {};
}

/// The form offers the first five reductions.
Reduction operation_of(const ui::EditableComboBox& choice) {
    return choice.as_one_of(
        {Reduction::sum, Reduction::average, Reduction::minimum, Reduction::maximum, Reduction::stddev});
}

/// The summary as a dataset, in single precision: a row for the columns alone, else as reduced.
tsmat summary_of(const tdmat& reduced, KeptAxes kept) {
    const bool as_row = kept == KeptAxes::columns;
    tsmat summary(as_row ? reduced.nc() : reduced.nr(), as_row ? reduced.nr() : reduced.nc());
    for (int i = 1; i <= reduced.nr(); ++i) {
        for (int j = 1; j <= reduced.nc(); ++j)
            (as_row ? summary(j, i) : summary(i, j)) = to_cell<float>(reduced(i, j));
    }
    return summary;
}

class Twithindatasetaggregations final : public ui::Form {
public:
    Twithindatasetaggregations() : Form("Within-Dataset Aggregations & Summaries", 2085) {
        add(InputFn.echoes("Input dataset: "), Output.echoes("Output dataset", ui::EchoedAs::typed), WhichDim,
            pOperation.echoes("Operation:"), Diagonal);
        Output.notes_saved("Results saved as dataset ", SavedAs::path_column);
        InputFn.on_change([this] { Output.set_text(StripExtension(InputFn.text()) + "-wda"); });
        InputFn.on_exit([this] { refill_breakouts(); });
        InputFn.on_browse([this] { refill_breakouts(); });
    }

private:
    void activate() override {
        one_matrix_choice_ = 1;
        stack_choice_ = 4;
        InputFn.focus();
    }

    /// Offers the break-outs that fit the input's number of matrices.
    void refill_breakouts() {
        const auto shape = DatasetDimensions(InputFn.text());
        if (!shape) return;
        one_matrix_ = shape->nm <= 1;
        const ui::Texts& items = one_matrix_ ? one_matrix_breakouts : stack_breakouts;
        if (WhichDim.count() != std::ssize(items))
            WhichDim.set_items(items, one_matrix_ ? one_matrix_choice_ : stack_choice_);
    }

    void validate() override {
        refill_breakouts();
        if (WhichDim.index() < 0) {
            WhichDim.focus();
            throw Error("Choose what to break out the results by.");
        }
        if (pOperation.index() < 0) throw Error(fmt::format("{} is not an arithmetic operation.", pOperation.text()));
    }

    /// The break-out as kept axes: those of one matrix are the first three of a stack's.
    KeptAxes kept() const { return static_cast<KeptAxes>(WhichDim.index()); }

    void run() override {
        Output.set_text(OutputPath(Output.text()));
        logfile log("Within-Dataset Aggregation");
        log.putstr(one_matrix_ ? "Dimension:" : "Break-out by:", WhichDim.text());
        ui::echo(log, pOperation, InputFn);
        if (!one_matrix_) ui::echo(log, Output);
        log.lf();
        tsmat3 input;
        try {
            input = load_dataset<tsmat3>(InputFn.text());
        } catch (const FileError&) {
            throw Error("Unable to open " + InputFn.text());
        }
        log.report([&] { aggregate(log, input); }, AfterFailure::show);
    }

    void aggregate(Log& log, const tsmat3& input) const {
        const kovalt::Diagonal diagonal =
            input.nr() == input.nc() && Diagonal.index() == 0 ? kovalt::Diagonal::excluded : kovalt::Diagonal::included;
        const std::string operation = operation_labels[pOperation.index()];
        const tdmat reduced = reduce(input, kept(), operation_of(pOperation), diagonal);
        tsmat summary = summary_of(reduced, kept());
        std::tie(summary.rdvn, summary.cdvn) = summary_labels(input, kept(), operation, InputFn.text());
        save_dataset(Output.text(), summary);
        if (summary.nr() == 1 && summary.nc() == 1) {
            const std::string value = FloatToStrDecimals(summary(1, 1), 6);
            one_matrix_ ? log.println("Aggregate value is: {}", value)
                        : log.println("{} = {}", pOperation.text(), value);
        } else if (small_enough_to_print(summary, {Measured::rows_or_columns, AtLimit::is_large})) {
            DisplayMatrix(log, summary, {.w = !one_matrix_ && summary.nc() == 1 ? 10 : -1});
        }
        log.lf();
        Output.saved(log);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset Output{"Output", "Output Dataset:"};
    ui::ComboBox WhichDim{"WhichDim", "Break-out results by "};
    ui::EditableComboBox pOperation{
        "pOperation", "Arithmetic operation:", {"Sum", "Average", "Minimum", "Maximum", "Std Deviation"}, "Sum"};
    ui::ComboBox Diagonal{"Diagonal", "(For sqr mats) Diagonal valid?:", {"No", "Yes"}};
    bool one_matrix_ = false;
    int one_matrix_choice_ = 1;
    int stack_choice_ = 4;
};

}  // namespace

void ShowWithinDatasetAggregations() { ui::show<Twithindatasetaggregations>(); }

}  // namespace kovalt
