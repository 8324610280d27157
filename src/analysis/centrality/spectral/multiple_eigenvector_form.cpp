/*
 * Stacks the eigenvector scores of several datasets into one table, with a row per node. The form
 * passes each listed name to append_eigenvectors(), which extends the shared table, and saves the
 * table once at the end.
 */
#include "analysis/centrality/spectral/commands.h"
#include "base/strings.h"
#include "core/columns.h"
#include "dataset/dataset.h"
#include "graph/principal_eigenvector.h"
#include "platform/progress.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// Adds a row for each node of each matrix, unless the dataset is absent or not square.
void append_eigenvectors(tsmat& table, const std::string& name, int line) {
    if (!HeaderFileExists(name)) return;
    tsmatds network = open_dataset(name);
    if (!network.IsSquare()) return;
    for (const int k : network.matrices()) {
        const tsvec scores = principal_eigenvector(network.take_matrix(), ScoreSigns::as_decomposed).scores;
        std::string prefix = BaseFileName(name) + "-";
        // The matrix label is added only where it is needed to tell rows apart: node Ann of matrix
        // friends in dataset net becomes "net-friends-Ann".
        if (network.nm() > 1) prefix += label_or_number(network.mdvn, k) + "-";
        for (int i = 1; i <= scores.n(); ++i) {
            const std::array<double, 3> row{double(line), double(k), scores[i]};
            // Writing to the row after the last one is what makes the table grow.
            copyvec2row(table, table.nr() + 1, row, prefix + label_or_number(network.rdvn, i));
        }
    }
}

class TDantrel final : public ui::Form {
public:
    TDantrel() : Form("  Dantrel -- Multiple Eigenvector") {
        add(Memo1, OutputFn, ProgressBar1);
        Memo1.browse_button.set_name("Button1");
        Memo1.clear_button.set_name("Button2");
        CancelBtn.set_visible(false);
        HelpBtn.set_visible(false);
    }

private:
    void run() override {
        // Starts with no rows but with its three columns, so the column labels fit even if every
        // dataset is skipped.
        tsmat table(0, 3);
        table.cdvn = {"Dataset", "Matrix", "Eigenvector"};
        const ui::Texts names = Memo1.lines();
        const Waiting waiting("Calculating ...");
        for (int line = 1; const std::string& name : names) {
            append_eigenvectors(table, Trim(name), line);
            // The number also advances for a skipped dataset, so the Dataset column refers to the
            // line in the list.
            checkpoint(line++, std::ssize(names));
        }
        CloseWaiting();
        save_dataset(OutputFn.text(), table);
        ShowMessage("Output saved as dataset " + OutputFn.text());
    }

    ui::DatasetList Memo1{"Memo1", "Input Files:"};
    ui::Edit OutputFn{"OutputFn", "Output Dataset:", "Dantrel"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowMultipleEigenvector() { ui::show<TDantrel>(); }

}  // namespace kovalt
