#include <utility>
#include <vector>

#include "dataset/dataset.h"
#include "datasetops/rearrange/commands.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class Half { whole, upper, lower };

/// The cells listed, row by row. The lower half stops at the last column.
std::vector<std::pair<int, int>> listed_cells(int nr, int nc, Half half, bool skip_diagonal) {
    std::vector<std::pair<int, int>> cells;
    for (int j = 1; j <= nr; ++j) {
        const int first = half == Half::upper ? j : 1;
        const int last = half == Half::lower ? std::min(j, nc) : nc;
        for (int k = first; k <= last; ++k) {
            if (!(skip_diagonal && j == k)) cells.emplace_back(j, k);
        }
    }
    return cells;
}

class TMatrixToVector final : public ui::Form {
public:
    TMatrixToVector() : Form("  Matrix to Vector", 2040) {
        add(group("Files", InputFn, OutputFn), group("Options", ExcludeDiagonals, Values));
        OutputFn.follow(InputFn, "-vec", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log("matrix to vector", standard_footer);
        log.putfn("Input dataset", InputFn.text());
        log.putstr("Values", Values.text());
        log.putstr("Exclude diagonal values?", ExcludeDiagonals.checked());
        log.putfn("Output dataset", OutputFn.text());
        log.lf();
        log.report([&] { list_cells(log); }, AfterFailure::show);
    }

    void list_cells(Log& log) const {
        const auto m = load_dataset<tsmat3>(InputFn.text());
        const auto cells =
            listed_cells(m.nr(), m.nc(), Values.as<Half>(), ExcludeDiagonals.checked() && m.nr() == m.nc());
        tsmat vectors(static_cast<int>(cells.size()), m.nm() + 2);
        vectors.cdvn = tstrvec(std::vector<std::string>{"row", "col"});
        for (int k = 1; k <= m.nm(); ++k) vectors.cdvn.append(m.mdvn.labelget(k));
        for (int i = 1; i <= vectors.nr(); ++i) {
            const auto [j, k] = cells[i - 1];
            vectors.rdvn.append(m.rdvn.labelget(j) + "-" + m.cdvn.labelget(k));
            vectors(i, 1) = static_cast<float>(j);
            vectors(i, 2) = static_cast<float>(k);
            for (int level = 1; level <= m.nm(); ++level) vectors(i, level + 2) = m(level, j, k);
        }
        save_dataset(OutputFn.text(), vectors);
        if (vectors.ncells() > std::int64_t{tmat::display_limit} * tmat::display_limit) {
            log.println("Textual output suppressed due to size.");
        } else {
            displayasmatrix(log, vectors);
        }
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:"};
    ui::CheckBox ExcludeDiagonals{"ExcludeDiagonals", "Exclude diagonal values", true};
    ui::RadioGroup Values{"Values", "", {"Whole matrix", "Upperhalf only", "Lowerhalf only"}};
};

}  // namespace

void ShowMatrixToVector() { ui::show<TMatrixToVector>(); }

}  // namespace kovalt
