/*
 * Combines datasets of equal size cell by cell into one dataset, by sum, average, minimum, maximum
 * or product. The combine method loads the headers and checks the sizes, then walks the files in
 * step: a row of the first becomes the running result, the matching rows of the others are folded
 * into it, and the finished row is written. The output is read back at the end only for the
 * listing.
 */
#include <functional>

#include "core/cellwise_fold.h"
#include "dataset/dataset.h"
#include "datasetops/aggregation/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// In the order of the items of pOperation, whose index is converted to this type.
enum class Combination { sum, average, minimum, maximum, product };

using RowFold = void (*)(std::span<float> result, std::span<const float> operand);

// A plain function can be a template argument of fold_row; the name std::max alone would stand for
// several overloads.
double larger(double a, double b) { return a > b ? a : b; }
double smaller(double a, double b) { return a < b ? a : b; }

// The average is folded as a sum; combine divides it once the last operand is in.
RowFold fold_for(Combination combination) {
    switch (combination) {
        case Combination::sum:
        case Combination::average: return fold_row<std::plus{}>;
        case Combination::minimum: return fold_row<smaller>;
        case Combination::maximum: return fold_row<larger>;
        case Combination::product: return fold_row<std::multiplies{}>;
    }
    return nullptr;
}

/// Each valid cell times a factor, as the average of datasets that cannot hold missing cells is taken.
void scale_row(std::span<float> row, double factor) {
    // For three datasets the factor is 1/3, so a sum of 6 becomes 2, while a missing cell stays
    // missing.
    for (float& cell : row) {
        if (!is_missing(cell)) cell = to_cell<float>(cell * factor);
    }
}

// These types count as able to hold missing cells. If no input has one of them, the average is
// taken by scale_row.
bool holds_reals(datatype dt) {
    return dt == datatype::singledt || dt == datatype::realdt || dt == datatype::doubledt || dt == datatype::extendeddt;
}

/// 1 for a positive cell, 0 for another valid one.
void dichotomize_row(std::span<float> row) {
    for (float& cell : row) {
        if (!is_missing(cell)) cell = cell > 0 ? 1 : 0;
    }
}

class Tbetweendatasetaggregations final : public ui::Form {
public:
    Tbetweendatasetaggregations() : Form("Matrix Operations Between Datasets") {
        add(Memo1, pOperation, pOutputfn, pBooleanMath, pdiagonal, pMissing, ProgressBar1);
        pMissing.hint("Some operations are faster if data are guaranteed not to have missing values");
        pOperation.on_change([this] { propose_output(); });
    }

private:
    void activate() override {
        pOperation.set_text("Sum");
        propose_output();
    }

    void propose_output() { pOutputfn.set_text("bda-" + pOperation.text()); }

    void validate() override {
        // The box is editable, so its text may match no item, which leaves no index to convert to
        // a Combination.
        if (pOperation.index() < 0) throw Error(fmt::format("{} is not a function.", pOperation.text()));
    }

    void run() override {
        pOutputfn.set_text(OutputPath(pOutputfn.text()));
        logfile log("Between Dataset Aggregations");
        log.report_despite_error([&] { combine(log); });
    }

    /// Holds two rows in memory, whatever the size and number of the datasets.
    void combine(Log& log) {
        std::vector<tsmatds> inputs;
        bool may_be_missing = false;
        for (const std::string& name : Memo1.names()) {
            if (!HeaderFileExists(name)) {
                log.println("WARNING: Dataset {} does not exist and is left out.", name);
                continue;
            }
            // References into the vector last for one round only, since the next emplace_back may
            // move its elements.
            tsmatds& input = inputs.emplace_back();
            try {
                input.loadhdr(name);
            } catch (const FileError&) {
                throw Error("ERROR: Unable to open file " + name);
            }
            log.println("{} has dimensions: {} {} {}", name, input.nr(), input.nc(), input.nm());
            may_be_missing = may_be_missing || holds_reals(input.ds.infile().dt());
            const tsmat& first = inputs.front();
            // The first dataset found is compared with itself and sets the size for the others.
            if (input.nr() != first.nr() || input.nc() != first.nc() || input.nm() != first.nm())
                throw Error("ERROR: Matrices are not the same size.");
        }
        if (inputs.empty()) return;
        may_be_missing = may_be_missing && pMissing.checked();

        const auto combination = pOperation.as<Combination>();
        const RowFold fold = fold_for(combination);
        tsmatds& first = inputs.front();
        const int nr = first.nr(), nc = first.nc();
        const bool keeps_diagonal = pdiagonal.checked() && nr == nc;
        const int count = static_cast<int>(inputs.size());
        DatasetWriter writer(pOutputfn.text());
        std::vector<float> result(nc), row(nc);
        // Rows are counted across the matrices, in 64 bits because the product may exceed an int.
        // With 10 rows and 3 matrices r runs from 0 to 29, and r = 23 is the fourth row of the
        // third matrix, where i is 3.
        const std::int64_t rows = std::int64_t{nr} * first.nm();
        for (std::int64_t r = 0; r < rows; ++r) {
            checkpoint(r, rows);
            first.ds.infile().loadtyped<float>(result);
            const int i = static_cast<int>(r % nr);
            const float diagonal = keeps_diagonal ? result[i] : 0;
            for (tsmatds& input : inputs | std::views::drop(1)) {
                // One row is read from each file per round, whatever the function; skipping a read
                // would put that file out of step with the others.
                input.ds.infile().loadtyped<float>(row);
                fold(result, row);
            }
            if (combination == Combination::average) {
                may_be_missing ? divide_row(result, count) : scale_row(result, 1.0 / count);
            }
            // Puts back the first dataset's own diagonal cell, after the fold and the average have
            // changed it. Boolean math still applies to it.
            if (keeps_diagonal) result[i] = diagonal;
            // Works on the combined value and not on the operands: 2 and -3 sum to -1, which gives
            // 0.
            if (pBooleanMath.checked()) dichotomize_row(result);
            writer.cells().savetyped<float>(result);
        }
        writer.finish(first);
        // The listing loads the output file, so it has to come after finish.
        print_unless_large(log, std::max(nr, nc), AtLimit::is_large, {},
                           [&] { DisplayDataset(log, load_dataset<tsmat3>(pOutputfn.text()), {.pw = 32000}); });
    }

    ui::DatasetList Memo1{"Memo1", "Input Datasets:"};
    ui::EditableComboBox pOperation{
        "pOperation", "Function:", {"Sum", "Average", "Minimum", "Maximum", "Elementwise multiplication"}, "Sum"};
    ui::OutputDataset pOutputfn{"pOutputfn", "Output Dataset:", "bda-Sum"};
    ui::CheckBox pBooleanMath{"pBooleanMath", "Use boolean math"};
    ui::CheckBox pdiagonal{"pdiagonal", "Ignore diagonal in square matrices"};
    ui::CheckBox pMissing{"pMissing", "Data may contain missing values", true};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowBetweenDatasetSummaries() { ui::show<Tbetweendatasetaggregations>(); }

}  // namespace kovalt
