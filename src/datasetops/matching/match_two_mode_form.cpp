/*
 * Brings several two-mode datasets onto common row labels and, if columns are used, common column
 * labels. Rows and columns are chosen and ordered independently of each other, each by its own
 * pair of radio groups. The headers are read first to settle both label lists, and only then is
 * each input matched and written under its name with the suffix. With columns ignored, every
 * output keeps the columns of its input.
 */
#include "base/values.h"
#include "datasetops/matching/commands.h"
#include "datasetops/matching/matched_outputs.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Converted from the position in SortRows and SortCols, so both groups must list their captions in
// this order.
enum class LabelOrder { first_occurrence, lexicographic };

/// The labels of one dimension across the datasets.
tstrvec common_labels(std::vector<tstrvec> lists, LabelSet how, LabelOrder order) {
    // For the lists b, a and a, c, primary gives b, a, the intersection gives a, and the union
    // gives b, a, c. Sorting afterwards turns the union into a, b, c.
    tstrvec common = combine_labels(lists, how);
    if (order == LabelOrder::lexicographic) sort_labels(common);
    return common;
}

class TMatch2ModeMatrices final : public ui::Form {
public:
    TMatch2ModeMatrices() : Form("  Match 2-Mode Matrices", 4350) {
        add(Note, group("Datasets to match:", Memo1.echoes("Input files:", ui::ListEcho::under_heading)),
            group("Options", Suffix.echoes("Suffix"), RecodeNA.echoes("Treat non-values as 0s?")),
            row(group("ROWS", WhichRows.echoes("Row Selection"), SortRows.echoes("Row Sorting"),
                      RowsCase.echoes("Rows case-sensitive")),
                group("COLUMNS", UseColumns, WhichCols.echoes("Col Selection"), SortCols.echoes("Col Sorting"),
                      ColsCase.echoes("Cols case-sensitive"))));
        Memo1.browse_button.set_caption("...");
        Memo1.clear_button.set_caption("X");
        UseColumns.hint(
            "Uncheck this to work with attribute files (where columns are not expected to be the same "
            "across files)");
    }

private:
    void run() override {
        tlogfile log("Match 2-Mode Matrices");
        ui::echo(log, Memo1, WhichRows, WhichCols, SortRows, SortCols, RowsCase, ColsCase, Suffix, RecodeNA);
        // Logged by hand because the log asks the opposite of the box: a checked "Use" is recorded
        // as not ignoring columns.
        log.putstr("Ignore columns?", !UseColumns.checked());
        log.lf();
        log.report([&] { match(log); }, AfterFailure::show);
    }

    void match(Log& log) {
        const Names inputs = existing_datasets(log, Memo1.names());
        Memo1.set_lines(inputs);
        // Read once and kept for both loops; headers[d] belongs to inputs[d].
        const std::vector<tsmat> headers = headers_of(inputs);
        std::vector<tstrvec> row_lists, column_lists;
        for (const tsmat& header : headers) {
            row_lists.push_back(header.rdvn);
            column_lists.push_back(header.cdvn);
        }
        const bool use_columns = UseColumns.checked();
        const tstrvec rows = common_labels(row_lists, WhichRows.as<LabelSet>(), SortRows.as<LabelOrder>());
        // Worked out even when columns are ignored. The result may then be empty without harm, as
        // the test below counts it only if columns are used.
        const tstrvec columns = common_labels(column_lists, WhichCols.as<LabelSet>(), SortCols.as<LabelOrder>());
        if (rows.isempty()) throw Error("No row labels in common across datasets.");
        // Both tests come before the first write, so a run that fails here leaves no outputs.
        // Attribute files without a common column pass once UseColumns is cleared.
        if (use_columns && columns.isempty()) throw Error("No column labels in common across datasets.");

        Names outputs;
        for (std::size_t d = 0; d < inputs.size(); ++d) {
            const tsmat& header = headers[d];
            MatchedPositions at{unique_positions(header.rdvn, rows), unique_positions(header.cdvn, columns)};
            // Replaces the positions found by label with the plain column numbers, so an input
            // with three columns keeps 1, 2 and 3 in place.
            if (!use_columns) at.columns = one2n(header.nc());
            outputs.push_back(matched_name(inputs[d], Suffix.text()));
            // The column labels must switch together with at.columns: common labels go with
            // positions looked up by label, and the input's own labels with plain numbers. Mixing
            // them would put labels over the wrong columns.
            write_matched(inputs[d], outputs.back(), at, rows, use_columns ? columns : header.cdvn,
                          RecodeNA.checked() ? 0 : missing);
        }
        log.println("NEWLY CREATED DATASETS:\n");
        list_outputs(log, outputs);
        log.println("\nUse the Display function to see the newly create matrices\n");
    }

    ui::Label Note{"Note",
                   "NOTE: This procedure is not suitable for matching a network dataset to an attribute dataset"};
    ui::DatasetList Memo1{"Memo1"};
    ui::Edit Suffix{"Suffix", "Output file suffix:", "-Matched"};
    ui::CheckBox RecodeNA{"RecodeNA", "Code NA as 0"};
    // Converted to a LabelSet by position, like WhichCols, so the captions must follow the order
    // of its values. Primary means the first dataset that exists, since the lists are built from
    // the names left after that check.
    ui::RadioGroup WhichRows{
        "WhichRows",
        "Which rows to use",
        {"Primary - only rows in the first dataset will be used", "Intersection - only rows present in all datasets",
         "Union - rows found in ANY of the datasets"},
        1};
    ui::RadioGroup SortRows{"SortRows",
                            "Sort Rows By",
                            {"First Occurrence - Order of first appearance", "Lexicographic - Alphabetical order"},
                            1};
    ui::CheckBox RowsCase{"RowsCase", "Match labels in case-sensitive way"};
    // Starts checked. When it is cleared, the choices in WhichCols and SortCols have no effect on
    // the outputs.
    ui::CheckBox UseColumns{"UseColumns", "Use", true};
    ui::RadioGroup WhichCols{
        "WhichCols",
        "Which cols to use",
        {"Primary - only cols in the first dataset will be used", "Intersection - only cols present in all datasets",
         "Union - cols found in ANY of the datasets"},
        1};
    ui::RadioGroup SortCols{"SortCols",
                            "Sort Columns By",
                            {"First Occurrence - Order of first appearance", "Lexicographic - Alphabetical order"},
                            1};
    ui::CheckBox ColsCase{"ColsCase", "Match labels in case-sensitive way"};
};

}  // namespace

void ShowMatchTwoModeDatasets() { ui::show<TMatch2ModeMatrices>(); }

}  // namespace kovalt
