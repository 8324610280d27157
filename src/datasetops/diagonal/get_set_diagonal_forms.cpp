/*
 * Reads the diagonals of a square dataset into a table, or replaces them with constants or
 * statistics of the other cells. DiagonalForm holds the sequence both forms share: its run opens
 * the log, loads all matrices at once, refuses a non-square input and passes the data to the
 * virtual compute. The derived forms place the shared file fields among their own controls and
 * supply compute, which also saves and prints the result.
 */
#include "base/strings.h"
#include "core/axis_reduction.h"
#include "dataset/dataset.h"
#include "datasetops/diagonal/commands.h"
#include "datasetops/diagonal/diagonals.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The order matters twice: it follows the radio items, and the three choices that need a statistic
// come first, so that comparing with sum, or with index 2 in the form, tells them apart.
enum class SetType { maximum, minimum, sum, zero, one, existing };
enum class StatisticsOf { rows, columns, matrix };

/// What the diagonal of each matrix becomes: statistics of the other cells of its row, its column or the matrix.
void set_diagonal(tsmat& m, SetType type, StatisticsOf of, float constant) {
    if (type <= SetType::sum) {
        const Reduction reduction = type == SetType::maximum   ? Reduction::maximum
                                    : type == SetType::minimum ? Reduction::minimum
                                                               : Reduction::sum;
        const KeptAxes kept = of == StatisticsOf::rows      ? KeptAxes::rows
                              : of == StatisticsOf::columns ? KeptAxes::columns
                                                            : KeptAxes::none;
        // The old diagonal is left out of the statistic. In a 3 by 3 matrix whose second row is 4,
        // 9, 1, the row maximum for cell (2, 2) is 4, not 9.
        const tdmat statistics = reduce(m, kept, reduction, Diagonal::excluded);
        // The statistics form a single column, with an entry for each row or column kept, or just
        // one entry for the whole matrix.
        for (int i = 1; i <= m.nr(); ++i) m(i, i) = to_cell<float>(statistics(kept == KeptAxes::none ? 1 : i, 1));
    } else if (type != SetType::existing) {
        for (int i = 1; i <= m.nr(); ++i) m(i, i) = type == SetType::zero ? 0 : 1;
    }
    // Added last and for every choice, including the existing diagonal: a maximum of 4 with a
    // constant of 0.5 ends as 4.5.
    for (int i = 1; i <= m.nr(); ++i) m(i, i) += constant;
}

/// What both forms share: their files, their log and their check of the input.
class DiagonalForm : public ui::Form {
protected:
    DiagonalForm(std::string_view caption, std::string_view suffix) : Form(caption, 4214) {
        InputFn.echoes("Input dataset:");
        OutputFn.echoes("Output dataset:");
        OutputFn.follow(InputFn, suffix);
        require(InputFn, "Input dataset not found.");
    }

    void run() override {
        tlogfile log("Get Diagonal");
        ui::echo(log, InputFn, OutputFn);
        log.lf();
        log.report(
            [&] {
                auto m = load_dataset<tsmat3>(InputFn.text());
                // Checked before compute, because both versions of it index the diagonal by row
                // number alone.
                if (m.nr() != m.nc()) throw Refusal("Input matrix is not square.");
                compute(log, m);
            },
            AfterFailure::show);
    }

    // Receives a square dataset with all its matrices loaded, which it may change in place, and is
    // responsible for saving and printing the output.
    virtual void compute(Log& log, tsmat3& m) = 0;

    ui::InputDataset InputFn{"InputFn", "Input matrix:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output diagonal values:"};
};

class TGetDiagonal final : public DiagonalForm {
public:
    TGetDiagonal() : DiagonalForm("  Get Diagonal", "-diag") { add(group("Files", InputFn, OutputFn)); }

private:
    void compute(Log& log, tsmat3& m) override {
        tsmat table = diagonal_table(m);
        for (int k = 1; k <= m.nm(); ++k) put_diagonal(table, k, m.level(k));
        save_dataset(OutputFn.text(), table);
        displayasmatrix(log, table);
    }
};

class TSetDiagonal final : public DiagonalForm {
public:
    TSetDiagonal() : DiagonalForm("  Set Diagonal Values", "-newdiag") {
        add(group("Files", InputFn, OutputFn), group("Parameters", Constant, row(SetType, Values)));
        // The choice between rows, columns and matrix has a meaning only for maximum, minimum and
        // sum, the items 0 to 2. It starts hidden because the initial item is 3, zero.
        SetType.on_change([this] { Values.set_visible(SetType.index() <= 2); });
        Values.set_visible(false);
    }

private:
    // A blank field counts as 0, so the diagonal is then left as the chosen rule made it.
    float constant() const { return Trim(Constant.text()).empty() ? 0 : static_cast<float>(Constant.plain_real()); }

    // Called only for the conversion of the typed constant; the number itself is read again in
    // compute.
    void validate() override { constant(); }

    void compute(Log& log, tsmat3& m) override {
        for (tsmat& level : m.levels())
            set_diagonal(level, SetType.as<enum SetType>(), Values.as<StatisticsOf>(), constant());
        save_dataset(OutputFn.text(), m);
        displayasmatrix(log, m);
    }

    ui::Edit Constant{"Constant", "Add constant to diagonal:", "0"};
    ui::RadioGroup SetType{"SetType",
                           "Set diagonal to ...",
                           {"Max of ...", "Min of ...", "Sum of ...", "Zero", "One", "Existing diagonal"},
                           3};
    ui::RadioGroup Values{"Values", "Values", {"Rows", "Columns", "Matrix"}, 2};
};

}  // namespace

void ShowGetDiagonal() { ui::show<TGetDiagonal>(); }
void ShowSetDiagonal() { ui::show<TSetDiagonal>(); }

}  // namespace kovalt
