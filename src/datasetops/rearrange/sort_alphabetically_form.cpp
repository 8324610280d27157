/*
 * Sorts the rows, columns and matrices of a dataset by their labels, and holds a second form for
 * sorting by a criterion. In the first form, label_order() turns each dimension's labels into a
 * list of positions, and the cells are then taken at those positions in a single step. The labels
 * are sorted along with the positions, so they are set aside and put back on the result
 * afterwards. In the second form, the fields feed one another: the input fills in the criterion
 * dataset, and that dataset with the chosen dimension fills the list of values.
 */
#include "core/sorting.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "datasetops/rearrange/commands.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The positions in the order of their labels, by the suite's Shell sort, whose order of ties shows; 1..n if the
/// dimension is not to be sorted or has no labels.
tivec label_order(tstrvec& labels, int n, bool sorted) {
    tivec order = one2n(n);
    // The sort moves the labels themselves as well as the positions. Labels c, a, b become a, b,
    // c, and the order becomes 2, 3, 1: the first place goes to old position 2. If the number of
    // labels is not n, both stay as they are.
    if (sorted && labels.n() == n) sort(labels, Order::ascending, order);
    return order;
}

class TSortAlphabetically final : public ui::Form {
public:
    TSortAlphabetically() : Form(" Sort Alphabetically", 4350) {
        InputFn.echoes("Input dataset:");
        add(group("Input/Output Files", InputFn, OutputFn.echoes("Output dataset:")),
            group("Dimensions to Sort", SortRows, SortColumns, SortMatrices));
        OutputFn.follow(InputFn, "-AlphaSort");
        OutputFn.notes_saved("Sorted data saved as dataset ");
    }

private:
    void run() override {
        logfile log("Sort Alphabetically");
        ui::echo(log, InputFn, OutputFn);
        log.lf();
        log.report(
            [&] {
                auto m = load_dataset<tsmat3>(InputFn.text());
                const tivec rows = label_order(m.rdvn, m.nr(), SortRows.checked());
                const tivec columns = label_order(m.cdvn, m.nc(), SortColumns.checked());
                const tivec matrices = label_order(m.mdvn, m.nm(), SortMatrices.checked());
                const tstrvec row_labels = m.rdvn, column_labels = m.cdvn, matrix_labels = m.mdvn;
                tsmat3 sorted = submatrix(m, rows, columns, matrices);
                // m's labels are already sorted while its cells were not, so taking the labels by
                // position would reorder them a second time: a, b, c at 2, 3, 1 would read b, c,
                // a. The sorted copies are therefore set directly.
                sorted.rdvn = row_labels;
                sorted.cdvn = column_labels;
                sorted.mdvn = matrix_labels;
                sorted.title.clear();
                save_dataset(OutputFn.text(), sorted);
                // The dataset is saved by now, so a wide result loses only its listing.
                if (sorted.nc() > 299) {
                    log.println("Display suppressed.");
                } else {
                    DisplayDataset(log, sorted, {.pw = 32000, .w = 0});
                }
                OutputFn.saved(log);
            },
            AfterFailure::show);
    }

    ui::InputDataset InputFn{"InputFn", "Dataset to sort:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Sorted dataset:"};
    ui::CheckBox SortRows{"SortRows", "Rows", true};
    ui::CheckBox SortColumns{"SortColumns", "Columns", true};
    ui::CheckBox SortMatrices{"SortMatrices", "Matrices/Relations", true};
};

/// A sort by a criterion that is offered nowhere yet: its OK says so.
class TSortDatasets final : public ui::Form {
public:
    TSortDatasets() : Form(" Sort Matrices") {
        add(group("Input/Output Files", InputFn, OutputFn),
            group("Sorting Criterion", CriterionFn, CriterionDimension, CriterionValue),
            group("Dimensions to Sort", SortRows, SortColumns, SortMatrices));
        // The input is offered as its own criterion dataset, which the user can then change.
        InputFn.on_change([this] {
            OutputFn.set_text(BaseFileName(InputFn.text()) + "-Sorted");
            CriterionFn.set_text(InputFn.text());
        });
        CriterionFn.on_change([this] { fill_criteria(); });
        CriterionDimension.on_change([this] {
            static constexpr std::array prompts{
                "Which row to sort by:", "Which column to sort by:", "Which level/relation to sort by:"};
            // The index is negative while nothing is chosen; the max keeps it inside the array and
            // falls back to the row prompt.
            CriterionValue.set_caption(prompts[std::max(CriterionDimension.index(), 0)]);
            fill_criteria();
        });
    }

private:
    void fill_criteria() {
        // While the name does not lead to a dataset, for instance half typed, the list keeps its
        // former items.
        if (!HeaderFileExists(CriterionFn.text())) return;
        const tsmat header = load_header(CriterionFn.text());
        const Dimension dimension = std::array{Dimension::rows, Dimension::columns,
                                               Dimension::matrices}[std::max(CriterionDimension.index(), 0)];
        // The first item stands for the labels themselves, so the dimension's label i is found at
        // item i, counting items from 0.
        ui::Texts items{"Labels"};
        for (const std::string& label : header.labels(dimension)) items.push_back(label);
        CriterionValue.set_items(items, 0);
    }

    void validate() override { throw Error("Not yet implemented."); }

    ui::InputDataset InputFn{"InputFn", "Dataset to sort:"};
    ui::OutputDataset OutputFn{"OutputFn", "(Output) Sorted dataset:"};
    ui::InputDataset CriterionFn{"CriterionFn", "Dataset containing sorting criterion"};
    ui::RadioGroup CriterionDimension{"CriterionDimension", "Sort by a ...", {"Row", "Column", "Level (matrix)"}, 1};
    ui::ComboBox CriterionValue{"CriterionValue", "Dimension value:"};
    ui::CheckBox SortRows{"SortRows", "Rows", true};
    ui::CheckBox SortColumns{"SortColumns", "Columns", true};
    ui::CheckBox SortMatrices{"SortMatrices", "Matrices/Relations", false};
};

}  // namespace

void ShowSortAlphabetically() { ui::show<TSortAlphabetically>(); }
void ShowSortMatrices() { ui::show<TSortDatasets>(); }

}  // namespace kovalt
