/*
 * Reorders the rows, columns or matrices of a dataset by a list of positions and saves the result.
 * validate() settles that a dimension is chosen and, for rows and columns together, that the
 * matrix is square. run() then starts from the unchanged order 1..n in each dimension, replaces
 * the chosen one with what order() reads, and takes the submatrix at those positions.
 */
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "datasetops/rearrange/commands.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class ApplyTo { rows, columns, rows_and_columns, levels };

class TPermuteMatrix final : public ui::Form {
public:
    TPermuteMatrix() : Form("  Permute Matrix", 3990) {
        add(group("Parameters", InputFn, ApplyTo, PermFn, OutputFn));
        OutputFn.follow(InputFn, "-perm", ui::Stem::with_folder);
        require(InputFn, "Input dataset does not exist.");
    }

private:
    void validate() override {
        // The radio group starts at -1, no choice, so the user has to pick a dimension.
        if (ApplyTo.index() < 0) throw Error("Select what to apply permutation to");
        const auto shape = DatasetDimensions(InputFn.text());
        // The member ApplyTo hides the type of the same name, so the type needs the word enum
        // here. Before "::" only types and namespaces are looked up, and the plain name will do.
        if (shape && ApplyTo.as<enum ApplyTo>() == ApplyTo::rows_and_columns && shape->nr != shape->nc)
            throw Error("Matrix not square.");
    }

    void run() override {
        tlogfile log("permute matrix");
        log.report(
            [&] {
                const auto m = load_dataset<tsmat3>(InputFn.text());
                tivec rows = one2n(m.nr()), columns = one2n(m.nc()), matrices = one2n(m.nm());
                switch (ApplyTo.as<enum ApplyTo>()) {
                    case ApplyTo::rows: rows = order(m.nr(), "rows"); break;
                    case ApplyTo::columns: columns = order(m.nc(), "columns"); break;
                    // One order serves both dimensions, so diagonal cells stay on the diagonal.
                    case ApplyTo::rows_and_columns: rows = columns = order(m.nc(), "columns"); break;
                    case ApplyTo::levels: matrices = order(m.nm(), "matrices"); break;
                }
                save_dataset(OutputFn.text(), submatrix(m, rows, columns, matrices));
                // The listing is read back from the output, so it shows what was saved.
                displayasmatrix(log, load_dataset<tsmat3>(OutputFn.text()));
            },
            AfterFailure::show);
    }

    /// The new order of a dimension of that size, every entry within it.
    tivec order(int size, std::string_view plural) const {
        tivec positions;
        try {
            positions = ParseSelectionListTdsl(PermFn.text(), size);
        } catch (const Error& e) {
            throw Error(fmt::format("The permutation order cannot be read: {}", e.what()));
        }
        // This stands outside the try, so its error keeps its own wording and does not get the
        // "cannot be read" prefix.
        require_within(positions, size, plural);
        return positions;
    }

    ui::InputDataset InputFn{"InputFn", "Input Matrix:"};
    ui::RadioGroup ApplyTo{"ApplyTo",
                           "Apply permutation order to ...",
                           {"Rows", "Columns", "Rows and columns (square matrices only)", "Levels (relations)"},
                           -1};
    ui::InputDataset PermFn{"PermFn", "New Permutation Order:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Matrix:"};
};

}  // namespace

void ShowPermute() { ui::show<TPermuteMatrix>(); }

}  // namespace kovalt
