/*
 * Extracts the main diagonal of every matrix in a square dataset and saves it in one of two
 * shapes. Four nodes and three matrices give either one 4 by 3 table, with a column for each
 * matrix, or three 4 by 4 matrices that carry the values on their diagonals. After the shape
 * check, run opens the log and extract follows the chosen format, reading the matrices in turn
 * through the same dataset object.
 */
#include "dataset/dataset.h"
#include "datasetops/diagonal/commands.h"
#include "datasetops/diagonal/diagonals.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The order follows the radio items, whose selection is converted to this type.
enum class SavedAs { column_vector, diagonal_matrix };

class TExtractDiagonalValues final : public ui::Form {
public:
    TExtractDiagonalValues() : Form("  Extract Diagonal Values", 2040) {
        add(group("Files", InputFn.echoes("Input Dataset:"), OutputFn.echoes("Output Dataset:")),
            SaveFormat.echoes("Diagonal saved as:"));
        OutputFn.follow(InputFn, "-Diag");
    }

private:
    void validate() override {
        const auto shape = DatasetDimensions(InputFn.text());
        // A dataset whose dimensions cannot be had passes this test; extract checks squareness
        // again once the dataset is open.
        if (shape && shape->nr != shape->nc) throw Error("You can only extract diagonal values from a square matrix.");
    }

    void run() override {
        logfile log("EXTRACT DIAGONAL VALUES");
        ui::echo(log, InputFn, OutputFn, SaveFormat);
        log.lf();
        log.report([&] { extract(log); }, AfterFailure::show);
    }

    void extract(Log& log) const {
        tsmatds m = open_dataset(InputFn.text());
        require_square(m);
        const std::string title = "Diagonals of " + BaseFileName(InputFn.text());
        if (SaveFormat.as<SavedAs>() == SavedAs::column_vector) {
            tsmat table = diagonal_table(m);
            // The loop moves m on to matrix k, so put_diagonal finds that matrix's cells in m.
            for (const int k : m.matrices()) put_diagonal(table, k, m);
            table.title = title;
            save_dataset(OutputFn.text(), table);
            displayasmatrix(log, table);
            return;
        }
        // Reached only for the matrix format; the column format has saved its table and returned
        // by now.
        DatasetWriter writer(OutputFn.text());
        tsmat diagonal;
        diagonal.copydef(m);
        diagonal.allocsize(m.nr(), m.nc());
        diagonal.title = title;
        for ([[maybe_unused]] const int k : m.matrices()) {
            // One matrix is reused for all: only its diagonal is written, and each pass replaces
            // all of the previous values there. The loop is needed for stepping m through the
            // dataset, not for k.
            for (int j = 1; j <= m.nr(); ++j) diagonal(j, j) = m(j, j);
            writer.append(diagonal);
            displayasmatrix(log, diagonal);
        }
        writer.finish(diagonal);
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset (X):"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset (Y):"};
    ui::RadioGroup SaveFormat{"SaveFormat", "Save diagonal values as ...", {"Column vector", "Diagonal matrix"}};
};

}  // namespace

void ShowExtractDiagonalValues() { ui::show<TExtractDiagonalValues>(); }

}  // namespace kovalt
