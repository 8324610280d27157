/*
 * Multiplies two datasets cell by cell, matrix by matrix, after optionally mean-centering or
 * standardizing both. The form proposes an output name from its two inputs, run opens the log, and
 * multiply does the work inside log.report. For each k, multiply loads one matrix from both
 * datasets, transforms them in place, appends the transformed matrices to their own outputs and
 * then forms the product. The same two matrices carry the data through all these steps, so their
 * order decides what is written.
 */
#include <algorithm>
#include <optional>

#include "core/matrix_arithmetic.h"
#include "core/matrix_statistics.h"
#include "dataset/dataset.h"
#include "datasetops/cellwise/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The enumerators keep the order of the radio items, because the selected item is converted
// straight to this type.
enum class Transformation { none, mean_center, standardize };

class TInteractionTerm final : public ui::Form {
public:
    TInteractionTerm() : Form("  Create InteractionTerm for regression", 4030) {
        Input1fn.echoes("Input matrix 1:");
        Input2fn.echoes("Input matrix 2:");
        add(group("Files", Input1fn, Input2fn, Outputfn.echoes("Output interaction matrix:")),
            TransformationMethod.echoes("Transformation method:"));
        Input1fn.on_change([this] { propose_output(); });
        Input2fn.on_change([this] { propose_output(); });
        require(Input1fn);
        require(Input2fn);
    }

private:
    // Runs on a change of either input and replaces whatever name the output field held. Inputs
    // named age and sex give ageXsex.
    void propose_output() { Outputfn.set_text(StripExtension(Input1fn.text()) + "X" + BaseFileName(Input2fn.text())); }

    void run() override {
        tlogfile log("Create Interaction Term", standard_footer);
        ui::echo(log, Input1fn, Input2fn, Outputfn, TransformationMethod);
        log.lf();
        log.report([&] { multiply(log); }, AfterFailure::show);
    }

    void multiply(Log& log) const {
        tsmatds first = open_dataset(Input1fn.text());
        tsmatds second = open_dataset(Input2fn.text());
        // Cells are paired by position, so both datasets need the same shape. The test comes
        // before the first writer is constructed.
        if (first.nr() != second.nr() || first.nc() != second.nc())
            throw Error("ERROR: matrices are not the same size");
        const auto transformation = TransformationMethod.as<Transformation>();
        const char* suffix = transformation == Transformation::mean_center ? "-mc" : "-std";
        // Both writers stay empty when no transformation is chosen; suffix is then computed but
        // not used.
        std::optional<DatasetWriter> first_transformed, second_transformed;
        if (transformation != Transformation::none) {
            first_transformed.emplace(StripExtension(Input1fn.text()) + suffix);
            second_transformed.emplace(StripExtension(Input2fn.text()) + suffix);
        }
        // Matrices are paired by number and a surplus in the longer dataset is left out: 3
        // matrices against 5 give 3 products.
        const int count = std::min(first.nm(), second.nm());
        DatasetWriter product(Outputfn.text());
        for (int k = 1; k <= count; ++k) {
            checkpoint(k, count);
            first.loaddat(k);
            second.loaddat(k);
            if (transformation != Transformation::none) {
                for (tsmat* m : {static_cast<tsmat*>(&first), static_cast<tsmat*>(&second)})
                    transformation == Transformation::mean_center ? meancenter(*m) : standardize(*m);
                // Must come before the multiplication, which overwrites the cells of first.
                first_transformed->append(first);
                second_transformed->append(second);
            }
            // The first matrix's cells become the products; only its labels are needed afterwards.
            emult_into<float>(first, second);
            product.append(first);
            print_unless_large(log, first, {Measured::cells, AtLimit::is_large}, {},
                               [&] { displayasmatrix(log, first, {.w = 0}); });
        }
        // The two writers are created together, so testing one is enough for both.
        if (first_transformed) {
            first_transformed->finish(first);
            second_transformed->finish(second);
        }
        product.finish(first);
    }

    ui::InputDataset Input1fn{"Input1fn", "Input dataset 1"};
    ui::InputDataset Input2fn{"Input2fn", "Input dataset 2"};
    ui::OutputDataset Outputfn{"Outputfn", "(Output) Interaction matrix"};
    ui::RadioGroup TransformationMethod{
        "TransformationMethod", "Transformation prior to multiplying", {"None", "Mean-center", "Standardize"}, 1};
};

}  // namespace

void ShowInteractionTerm() { ui::show<TInteractionTerm>(); }

}  // namespace kovalt
