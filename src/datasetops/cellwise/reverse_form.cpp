/*
 * Reverses the values of each matrix in a dataset and writes the result as a new dataset. The form
 * collects the file names and two separate diagonal choices: one for finding the range of the
 * input, the other for what the output diagonal becomes. Then run opens the log and reverse takes
 * the matrices one at a time, changing each in place before it is written and printed.
 */
#include "core/reversal.h"
#include "dataset/dataset.h"
#include "datasetops/cellwise/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TReverseValues final : public ui::Form {
public:
    TReverseValues() : Form("  Reverse Values in Matrix", 2040) {
        add(group("Files", InputFn.echoes("Input dataset:"), OutputFn.echoes("Output dataset:")),
            row(xDiagonals.echoes("Diagonals of input (X) matrix:"),
                yDiagonals.echoes("Diagonals of output (Y) matrix:")));
        OutputFn.follow(InputFn, "-Rev");
        require(InputFn, "Input dataset does not exist.");
    }

private:
    void run() override {
        logfile log("Reverse Matrix Values");
        ui::echo(log, InputFn, OutputFn, xDiagonals, yDiagonals);
        log.lf();
        log.report([&] { reverse(log); }, AfterFailure::show);
    }

    void reverse(Log& log) const {
        tsmatds m = open_dataset(InputFn.text());
        // Only the second item includes the diagonal in the minimum and maximum; every other state
        // of the control leaves it out.
        const Diagonal in_range = xDiagonals.index() == 1 ? Diagonal::included : Diagonal::excluded;
        DatasetWriter writer(OutputFn.text());
        for (const int k : m.matrices()) {
            checkpoint(k, m.nm());
            // The range is taken inside the loop and before the cells change, so each matrix is
            // reversed by its own minimum and maximum. A matrix running from 1 to 5 is not
            // affected by a neighbour running from 0 to 10.
            reverse_values(m, value_range(m, in_range), yDiagonals.as<ReversedDiagonal>());
            writer.append(m);
            print_unless_large(log, m, {Measured::nodes, AtLimit::is_large}, {}, [&] {
                // A dataset of one matrix is headed by its file name, one of several by the label
                // of matrix k.
                DisplayMatrixDefault(log, m, m.nm() == 1 ? BaseFileName(InputFn.text()) : m.mdvn.labelget(k));
            });
        }
        writer.finish();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset (X):"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset (Y):"};
    ui::RadioGroup xDiagonals{
        "xDiagonals", "When calculating min and max of X matrix", {"Ignore diagonals", "Include diagonals"}};
    ui::RadioGroup yDiagonals{
        "yDiagonals", "Diagonals of output (Y) matrix:", {"Set to zero", "Set to missing", "Apply reversal"}, 2};
};

}  // namespace

void ShowReverseValues() { ui::show<TReverseValues>(); }

}  // namespace kovalt
