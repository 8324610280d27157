/*
 * Correlates the columns, or the whole matrices, of several datasets with one another. One form
 * template serves both commands: run cleans the list of datasets, gathers the variables in the way
 * its parameter selects, then correlates, saves and displays them. Cases are matched by position
 * alone, so the gathering functions hold every variable to the shape set by the first dataset.
 */
#include "analysis/hypotheses/similarity/commands.h"
#include "analysis/hypotheses/similarity/correlations_across_datasets.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "storage/ufile.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class Across { columns, matrices };

/// The item's label, else the dataset's bare name if it has one item, else that name and the item's position.
std::string variable_name(const tstrvec& labels, int k, int items, const std::string& bare) {
    // Item 2 of 3 without a label in dataset "net" becomes "net-2"; a lone item is plain "net".
    if (labels.n() >= k && !labels[k].empty()) return labels[k];
    return items == 1 ? bare : bare + "-" + std::to_string(k);
}

/// One line for each dataset that exists, trimmed.
ui::Texts cleaned_list(ui::DatasetList& list) {
    ui::Texts kept;
    for (const std::string& line : list.names()) {
        // A name without dimensions is dropped, which lets matrix_variables dereference the
        // dimensions of the names that remain.
        if (DatasetDimensions(line)) kept.push_back(line);
    }
    // The form's list is rewritten too, so that it shows what is really used.
    list.set_lines(kept);
    return kept;
}

/// Every column of every dataset is a variable over the first dataset's rows. Nothing if a dataset has too few.
std::optional<Variables> column_variables(Log& log, const ui::Texts& names) {
    Variables variables;
    // A negative n means that no dataset has been read yet; the first one sets the number of rows
    // for the rest.
    int n = -1;
    for (const std::string& name : names) {
        const tsmat m = load_dataset(name);
        if (n < 0) n = m.nr();
        if (m.nr() != n) {
            log.println("Dataset {} does not have the right number of rows.", name);
            // Extra rows are tolerated and ignored, but missing ones end the gathering. If the
            // first dataset has 10 rows, one with 12 gives its first 10, and one with 8 makes the
            // result empty. Both are noted in the log.
            if (m.nr() < n) return std::nullopt;
        }
        const std::string bare = BaseFileName(name);
        for (int j = 1; j <= m.nc(); ++j) {
            std::vector<float> cases(static_cast<std::size_t>(n));
            for (int i = 1; i <= n; ++i) cases[i - 1] = m(i, j);
            variables.add(variable_name(m.cdvn, j, m.nc(), bare), bare, std::move(cases));
        }
    }
    return variables;
}

/// Every matrix of every dataset is a variable over its cells, row by row. A dataset of another shape than the
/// first is left out.
Variables matrix_variables(Log& log, const ui::Texts& names, bool include_diagonal) {
    Variables variables;
    // The list must not be empty, which run checks before it calls this.
    const DatasetShape first = *DatasetDimensions(names.front());
    // Cells with equal row and column numbers are special only in a square matrix, so a
    // rectangular one keeps all its cells whatever the box says.
    const bool diagonal = include_diagonal || first.nr != first.nc;
    for (const std::string& name : names) {
        const DatasetShape shape = *DatasetDimensions(name);
        // Equal shapes give each variable the same length and make position i the same cell in all
        // of them.
        if (shape.nr != first.nr || shape.nc != first.nc) {
            log.println("Dataset {} does not have the right number of rows and columns.", name);
            continue;
        }
        tsmatds data = open_dataset(name);
        ufile& file = data.ds.infile();
        const std::string bare = BaseFileName(name);
        const std::size_t width = static_cast<std::size_t>(shape.nc);
        for (int k = 1; k <= shape.nm; ++k) {
            // Read straight into the variable, then close up the gaps the diagonal leaves.
            std::vector<float> cases(static_cast<std::size_t>(shape.nr) * width);
            file.seekmatrix(k);
            file.loadtyped<float>(cases);
            if (!diagonal) {
                std::size_t kept = 0;
                for (std::size_t i = 0; i < static_cast<std::size_t>(shape.nr); ++i) {
                    for (std::size_t j = 0; j < width; ++j) {
                        // Closing up in place works because kept never runs ahead of the cell
                        // being read, so no unread value is overwritten. A 3 by 3 matrix shrinks
                        // from 9 values to 6, still row by row.
                        if (i != j) cases[kept++] = cases[i * width + j];
                    }
                }
                cases.resize(kept);
            }
            variables.add(variable_name(data.mdvn, k, shape.nm, bare), bare, std::move(cases));
        }
    }
    return variables;
}

// The parameter is fixed at compile time, and the title, the default output name and the way of
// gathering follow from it.
template <Across across>
class CorrelationsAcrossDatasets final : public ui::Form {
public:
    CorrelationsAcrossDatasets()
        : Form(across == Across::columns ? " Correlate Columns Across Datasets"
                                         : "  Correlate Matrices Within and Between Datasets",
               3092) {
        OutputFn.echoes("Output Dataset: ");
        Memo1.clear_button.set_name("Button2");
        add(ui::group("Datasets to correlate", Memo1));
        add(ui::group("Output Files:", OutputFn.button("SpeedButton1")));
        OutputFn.notes_saved("Correlation matrix saved as dataset ");
        // Only the form for matrices shows this box; the one for columns neither adds it nor reads
        // it.
        if (across == Across::matrices)
            add(ui::group("For square matrices:", IncludeDiagonal.echoes("(for square mats) Include diagonal?")));
    }

private:
    void run() override {
        logfile log(across == Across::columns ? "Column Correlations Across Datasets"
                                              : "Column Matrices Within and Between Datasets");
        const ui::Texts names = cleaned_list(Memo1);
        // Checked after the cleaning, so a list that names only datasets that do not exist ends
        // here as well.
        if (names.empty()) throw Error("There are no datasets to correlate.");
        log.putlist("Datasets to correlate:", names);
        ui::echo(log, OutputFn);
        if (across == Across::matrices) ui::echo(log, IncludeDiagonal);
        log.lf();
        log.report([&] {
            const std::optional<Variables> variables = across == Across::columns
                                                           ? column_variables(log, names)
                                                           : matrix_variables(log, names, IncludeDiagonal.checked());
            // column_variables has already logged which dataset was too short, so nothing is saved
            // or displayed.
            if (!variables) return;
            const tsmat r = while_waiting([&] { return correlation_matrix(*variables); });
            save_dataset(OutputFn.text(), r);
            DisplayMatrix(log, r, {.pw = 32000, .w = 0});
            OutputFn.saved(log);
        });
    }

    ui::DatasetList Memo1{"Memo1"};
    // The two commands have different default names, so that by default neither overwrites the
    // other's result.
    ui::OutputDataset OutputFn{
        "OutputFn", "Output correlation matrix:", across == Across::columns ? "CorrelationMatrix" : "MatCorrs"};
    ui::CheckBox IncludeDiagonal{"IncludeDiagonal", "Include diagonal"};
};

}  // namespace

void ShowCorrelateColumnsAcrossDatasets() { ui::show<CorrelationsAcrossDatasets<Across::columns>>(); }
void ShowCorrelateMatricesAcrossDatasets() { ui::show<CorrelationsAcrossDatasets<Across::matrices>>(); }

}  // namespace kovalt
