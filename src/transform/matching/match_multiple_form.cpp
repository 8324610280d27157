/*
 * Rewrites a primary dataset and any number of secondary ones so that they share one list of rows
 * or columns in the same order. All datasets that can be read are loaded first, since the common
 * list depends on the labels of all of them. matched_labels builds that list and sort_labels
 * orders it; then each dataset is rearranged to it and saved under its own name with a suffix. The
 * input datasets keep their order in memory because the first one has a special role.
 */
#include "base/strings.h"
#include "core/label_ops.h"
#include "core/matrix_tests.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "transform/matching/commands.h"
#include "transform/matching/matched_labels.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The labels of the matched dimension, numbers where none is stored.
tstrvec labels_of(const tmat& m, Dimension dimension) {
    return dimension == Dimension::rows ? all_labels(m.rdvn, m.nr()) : all_labels(m.cdvn, m.nc());
}

class TMatchMultipleDatasets final : public ui::Form {
public:
    TMatchMultipleDatasets() : Form("Match Datasets", 4350) {
        add(group("Input Files:", PrimaryFn.echoes("Primary dataset:"),
                  row(Memo1, column(Memo1.browse_button, Memo1.clear_button))),
            row(column(Method.echoes("Method:"), CaseSensitive.echoes("Case Sensitive?")),
                column(Dimension, SortMethod)),
            row(Suffix, OneMode));
        Memo1.browse_button.set_caption("...");
        Memo1.clear_button.set_caption("X");
        Method.on_change([this] {
            // Keeping to the primary list also resets the sorting to the order of that list; the
            // user may still choose another one afterwards.
            if (Method.index() == 0) SortMethod.set_index(0);
        });
    }

private:
    void run() override {
        const LetterCase letter_case = CaseSensitive.checked() ? LetterCase::significant : LetterCase::ignored;
        // The captions are Columns, Rows, so index 1 means rows.
        const kovalt::Dimension dimension = Dimension.index() == 1 ? Dimension::rows : Dimension::columns;
        logfile log("Match Network and Attribute Datasets by Node Label");
        ui::echo(log, PrimaryFn);
        std::string secondaries;
        for (const std::string& name : Memo1.names()) secondaries += (secondaries.empty() ? "" : "\n") + name;
        log.putstr("Secondary datasets:", secondaries);
        ui::echo(log, Method, CaseSensitive);
        log.lf();

        // Each dataset is read once; those that cannot be are left out with a warning.
        std::vector<std::string> names{PrimaryFn.text()};
        for (const std::string& name : Memo1.names()) names.push_back(name);
        std::vector<std::pair<std::string, tsmat>> datasets;
        bool primary_read = false;
        for (std::size_t d = 0; d < names.size(); ++d) {
            try {
                datasets.emplace_back(names[d], load_dataset(names[d]));
                // Only index 0 is the primary dataset. The flag is set after the load, so a failed
                // read leaves it false.
                primary_read = primary_read || d == 0;
            } catch (const FileError& failure) {
                log.println("WARNING: {} is left out: {}", names[d], failure.what());
            }
        }
        std::vector<tstrvec> labels;
        // Without the primary dataset the first entry would be a secondary one and would wrongly
        // set the order, so the labels stay empty and so does the list.
        if (primary_read) {
            for (const auto& [name, m] : datasets) labels.push_back(labels_of(m, dimension));
        }
        // The button indices are cast to the enumerators here and in the next call, so the
        // captions must keep the order of the enums.
        tstrvec list = matched_labels(labels, static_cast<LabelListMethod>(Method.index()), letter_case);
        sort_labels(list, static_cast<LabelOrder>(SortMethod.index()), letter_case);

        for (auto& [name, m] : datasets) {
            checkpoint();
            // Decided for each dataset by itself, as a list may mix square networks with attribute
            // tables.
            const bool one_mode = OneMode.index() == 0 && Is1mode(m);
            // The positions follow the order of the list, which is why the list itself can serve
            // as the labels of the output.
            const tivec found = positions_of(list, labels_of(m, dimension), letter_case);
            // The unmatched dimension keeps all its positions, unless a one-mode matrix is to stay
            // identical on both sides. Matching rows to 3 labels turns a 5 by 5 one-mode network
            // into 3 by 3, or into 3 by 5 when the sides are independent, and a 5 by 2 table into
            // 3 by 2.
            const tivec rows = dimension == Dimension::rows || one_mode ? found : one2n(m.nr());
            const tivec columns = dimension == Dimension::columns || one_mode ? found : one2n(m.nc());
            tsmat output;
            output.copydef(m);
            copyvaldsl(output, m, rows, columns, 0.0F);
            output.rdvn = dimension == Dimension::rows || one_mode ? list : m.rdvn;
            output.cdvn = dimension == Dimension::columns || one_mode ? list : m.cdvn;
            // One matrix is written, so at most one matrix label is kept; the minimum allows for a
            // dataset that has none.
            output.mdvn = m.mdvn.subset(one2n(std::min(1, m.mdvn.n())));
            // The output keeps the cell type stored on disk, except that a node list is saved as
            // nodt.
            const datatype stored = ReadHeaderDatatype(name);
            // Quotes and extension go first so that the suffix joins the bare name: net.##h
            // becomes net-Matched.
            save_dataset(StripExtension(StripQuotes(name)) + Suffix.text(), output,
                         stored == datatype::nodelistdt ? datatype::nodt : stored);
        }
        log.println("New datafiles written to hard disk.");
        log.println("Please note that this program assumes all matrices have row/column labels.");
        log.browse();
    }

    ui::InputDataset PrimaryFn{"PrimaryFn", "Primary Dataset:"};
    ui::DatasetList Memo1{"Memo1", "Secondary datasets:"};
    ui::RadioGroup Method{
        "Method",
        "Which Rows/Cols to Keep or Add",
        {"Primary - only rows/cols in primary dataset used", "Intersection - only rows/cols that exist in all datasets",
         "Union - all datasets will contain all rows/cols found in any dataset"}};
    ui::CheckBox CaseSensitive{"CaseSensitive", "Case sensitive", true};
    ui::RadioGroup Dimension{"Dimension", "Dimension to match on", {"Columns", "Rows"}, 1};
    ui::RadioGroup SortMethod{"SortMethod",
                              "Sort Results By",
                              {"Primary - Order of rows/cols in primary dataset", "Lexicographic - Alphabetical order",
                               "Numerical - (Only for numeric labels)"}};
    ui::Edit Suffix{"Suffix", "Suffix for Output Files", "-Matched"};
    ui::RadioGroup OneMode{
        "OneMode", "For 1-Mode Matrices", {"Keep rows && cols identical", "Rows && cols independent"}};
};

}  // namespace

void ShowMatchMultipleDatasets() { ui::show<TMatchMultipleDatasets>(); }

}  // namespace kovalt
