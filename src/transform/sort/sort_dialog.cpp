/*
 * Reorders the rows, the columns or both of a dataset by a criterion vector and saves the result.
 * The new order is first worked out as lists of old positions, and the cells move once, when
 * submatrix reads the matrices through those lists. A criterion of the wrong length, or a request
 * for both on a matrix that is not square, ends the run before anything is saved and asks again.
 */
#include <fmt/format.h>

#include "base/strings.h"
#include "core/label_ops.h"
#include "core/sorting.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/sort/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// Labels for a dimension that has none, so that the sorted positions can be told apart.
tstrvec labels_or_numbered(const tstrvec& labels, int n, std::string_view prefix) {
    if (!labels.isempty()) return labels;
    tstrvec numbered;
    for (int j = 1; j <= n; ++j) numbered.append(fmt::format("{}{}", prefix, j));
    return numbered;
}

class TSortDlg1 final : public ui::Dialog {
public:
    TSortDlg1() : Dialog("Sorting", 1180) {
        SortKey.echoes("Criterion:", ui::EchoedAs::typed);
        add(InputFn.hint("Name of the file to be sorted.").echoes("Dataset to sort:"), DimsReq.echoes("Dimension:"),
            SortOrder.echoes("Direction:"),
            SortKey.hint("Enter <DATASET> ROW|COL <NUMBER> to indicate what values to use as sort key."),
            OutputFn.hint("Filename to hold sorted matrix."));
        // COL 1 completes a dataset name into a key that names a vector, and the quotes hold a
        // name with blanks together. The next line builds the same default from the input, so
        // changing the input replaces a key typed earlier.
        SortKey.on_browse([this] { SortKey.set_text(QuoteStr(SortKey.text()) + " COL 1"); });
        InputFn.on_change([this] { SortKey.set_text(QuoteStr(InputFn.text()) + " COL 1"); });
        OutputFn.follow(InputFn, "-Sorted", ui::Stem::with_folder);
        OutputFn.notes_saved("Sorted data saved as dataset ");
        hand_back(InputFn);
    }

private:
    void refuse(const std::string& message) {
        ErrorMessage(message);
        ask_again();
    }

    void run() override {
        DimsReq.set_text(left_chars(UpperCaseStr(DimsReq.text()), 10));
        logfile log("Sort");
        ui::echo(log, InputFn, DimsReq, SortOrder);
        ui::echo(log, SortKey);

        log.lf();

        tsmat3 m = load_dataset<tsmat3>(InputFn.text());
        tsvec criterion = ParseValueList<float>(SortKey.text(), 255);
        // Only the first letter of the answer decides from here on: B, C or R.
        const char dimension = initial_of(DimsReq.text());
        const Order order = order_from(initial_of(SortOrder.text()) == 'D' ? 'D' : 'A');
        const auto count_message = [&] { return fmt::format("ERROR: Criterion vector has {} values.", criterion.n()); };
        tivec rows = one2n(m.nr()), columns = one2n(m.nc());
        if (dimension == 'B') {
            if (!m.IsSquare())
                return refuse("ERROR: Can't sort rows & columns simultaneously because data matrix is not square.");
            if (criterion.n() != m.nr()) return refuse(count_message());
            // The positions are carried along with the criterion: values 30, 10, 20 in ascending
            // order turn rows 1, 2, 3 into 2, 3, 1.
            sort(criterion, order, rows);
            // Using one order for both dimensions keeps each diagonal cell on the diagonal.
            columns = rows;
            // Missing labels are made before the cells move, so R2 still names the row that used
            // to be second.
            m.rdvn = labels_or_numbered(m.rdvn, m.nr(), "R");
            m.cdvn = labels_or_numbered(m.cdvn, m.nc(), "C");
        } else if (dimension == 'C') {
            if (criterion.n() != m.nc()) return refuse(count_message());
            sort(criterion, order, columns);
            m.cdvn = labels_or_numbered(m.cdvn, m.nc(), "C");
        } else if (dimension == 'R') {
            if (criterion.n() != m.nr()) return refuse(count_message());
            sort(criterion, order, rows);
            m.rdvn = labels_or_numbered(m.rdvn, m.nr(), "R");
        }

        // The matrices stay in their own order, and a dimension that was not sorted still has its
        // list from one2n.
        const tsmat3 sorted = submatrix(m, rows, columns, one2n(m.nm()));
        save_dataset(OutputFn.text(), sorted);
        for (int k = 1; k <= sorted.nm(); ++k) display(log, extractmatrix(sorted, k), {.pw = 4096});
        OutputFn.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::EditableComboBox DimsReq{"DimsReq", "Dimensions to be arranged:", {"Rows", "Columns", "Both"}, "R"};
    ui::EditableComboBox SortOrder{"SortOrder", "Sort order:", {"Ascending", "Descending"}, "Ascending"};
    ui::InputDataset SortKey{"SortKey", "Criterion vector (sort key):"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "Sorted"};
};

}  // namespace

void RunSortDataset() { ui::show<TSortDlg1>(); }

}  // namespace kovalt
