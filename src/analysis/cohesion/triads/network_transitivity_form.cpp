/*
 * Computes transitivity statistics for each matrix of a network dataset under a directed or
 * undirected triad model. For each matrix, analyse() turns non-ties into missing cells, chooses
 * the model, and fills a column in up to three tables of four rows. After the loop the requested
 * tables are printed and joined into one matrix for saving. The cut-off must come first, because
 * the symmetry test, the test for values and the counting work on what it leaves.
 */
#include "analysis/cohesion/triads/commands.h"
#include "analysis/cohesion/triads/network_transitivity.h"
#include "core/matrix_tests.h"
#include "core/rearrange.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/treatment_choice.h"

namespace kovalt {
namespace {

/// Cells that are no tie become missing; undirected data are then symmetrized by the larger of two ties.
void keep_ties(tsmat& m, double valid, bool undirected) {
    // The comparison is strict, so with a cut-off of 0 a zero becomes missing too.
    // count_transitivity() depends on this, as it takes any present cell for a tie.
    for (float& cell : m.cells()) cell = !is_missing(cell) && cell > valid ? cell : static_cast<float>(missing);
    if (!undirected) return;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j < i; ++j) {
            float& below = m(i, j);
            float& above = m(j, i);
            // Both cells get the same result: 2 and 5 become 5, a missing cell and 3 become 3, and
            // two missing cells stay missing. The inner loop stops below the diagonal, so each
            // pair is handled once.
            below = above = is_missing(below) ? above : is_missing(above) ? below : std::max(below, above);
        }
    }
}

// Ignores the diagonal. Called after keep_ties(), when non-ties are missing, so a single remaining
// value other than 0 or 1 makes the data valued.
bool is_valued(const tsmat& m) {
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            const float cell = m(i, j);
            if (i != j && !is_missing(cell) && cell != 0 && cell != 1) return true;
        }
    }
    return false;
}

// Gives one column per matrix. The prefix keeps row names apart once the tables are joined: the
// Granovetter rows are "gBase", "gOpen" and so on. The fill is what a column shows if store()
// never reaches it.
tsmat statistics_table(const std::string& prefix, std::string title, const tmat& network, float fill) {
    tsmat table(4, network.nm());
    for (float& cell : table.cells()) cell = fill;
    for (const char* row : {"Base", "Open", "Closed", "Transitivity"}) table.rdvn.append(prefix + row);
    if (network.nm() == 1) {
        table.cdvn.append("Statistics");
    } else {
        for (int k = 1; k <= network.nm(); ++k) table.cdvn.append(network.mdvn.labelget(k));
    }
    table.title = std::move(title);
    return table;
}

// The row order has to match the labels that statistics_table() appends.
void store(tsmat& table, int k, const TransitivityCounts& counts) {
    table(1, k) = static_cast<float>(counts.base());
    table(2, k) = static_cast<float>(counts.open);
    table(3, k) = static_cast<float>(counts.closed);
    table(4, k) = static_cast<float>(counts.transitivity());
}

class TNetworkTransitivity final : public ui::Form {
public:
    TNetworkTransitivity() : Form(" Network Transitivity", 4214) {
        constexpr std::string_view hint = "Choosing undirected symmetrizes the data by the maximum method.";
        add(group("Files", InputFn.button("SpeedButton1").echoes("Input dataset:"),
                  OutputFn.button("SpeedButton2").echoes("Output dataset:")));
        add(row(GraphType.hint(hint).echoes("Treat data as:"), Model.hint(hint).echoes("Model for undirected data:")),
            group("Valued data", WeakCutoff, StrongCutoff, Note),
            column(StandardMeasures, Granovettermeasures, ultrametricmeasures));
        OutputFn.follow(InputFn, "-transitivity");
        OutputFn.notes_saved("Transitivity statistics saved as dataset ");
        require(InputFn, "Can't find input dataset.");
    }

private:
    // Text that is not a number counts as a cut-off of 0. The log and the analysis both read the
    // fields through this function, so they agree.
    double cutoff(const ui::Edit& edit) const { return edit.try_real().value_or(0); }

    void run() override {
        logfile log("NETWORK TRANSITIVITY");
        ui::echo(log, InputFn, OutputFn, GraphType, Model);
        log.putstr("Tie definition: ", "Greater than " + FloatToStr(cutoff(WeakCutoff)));
        log.putstr("Strong tie definition: ", "Greater than " + FloatToStr(cutoff(StrongCutoff)));
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) const {
        tsmatds network = open_dataset(InputFn.text());
        require_square(network);
        const double valid = cutoff(WeakCutoff), strong = cutoff(StrongCutoff);
        // With its box ticked, the standard table is filled for each matrix, so its fill of 0 is
        // replaced. The other two skip matrices without values, and their columns then stay
        // missing rather than claim counts of 0.
        tsmat standard = statistics_table("", "Standard Transitivity Statistics", network, 0);
        tsmat granovetter = statistics_table("g", "Granovetter Transitivity Statistics", network, missing);
        tsmat ultrametric = statistics_table("u", "Ultrametric Transitivity Statistics", network, missing);
        bool any_valued = false;
        for (const int k : network.matrices()) {
            if (network.nm() > 1) log.println("MATRIX: {}\n", network.mdvn.labelget(k));
            tsmat ties = network.take_matrix();
            const Treatment treatment = GraphType.treatment();
            // Symmetrized only on an explicit choice of undirected; with automatic detection the
            // cells are left as they are and tested for symmetry next.
            keep_ties(ties, valid, treatment == Treatment::undirected);
            const bool undirected =
                treatment == Treatment::undirected || (treatment == Treatment::auto_detect && IsSymmetric(ties));
            log.put(undirected ? "-- Using undirected model." : "-- Using directed model.");
            const bool valued = is_valued(ties);
            // One valued matrix is enough for the two weighted tables to be printed after the
            // loop.
            any_valued |= valued;
            log.put(valued ? "-- Data are valued.\n" : "-- Data are dichotomous.\n");
            // Index 1 is the second choice, "Unordered triads", which is also the initial one.
            const bool unordered = Model.index() == 1;
            const TriadModel model =
                undirected ? (unordered ? TriadModel::undirected_unordered : TriadModel::undirected_ordered)
                           : (unordered ? TriadModel::directed_unordered : TriadModel::directed_ordered);
            if (StandardMeasures.checked()) {
                store(standard, k, count_transitivity(ties, TransitivityStatistic::standard, model));
            }
            // The weighted statistics need differing tie values; for a dichotomous matrix the
            // column keeps its missing cells even when the box is ticked.
            if (valued && Granovettermeasures.checked()) {
                store(granovetter, k, count_transitivity(ties, TransitivityStatistic::granovetter, model, strong));
            }
            if (valued && ultrametricmeasures.checked()) {
                store(ultrametric, k, count_transitivity(ties, TransitivityStatistic::ultrametric, model));
            }
        }

        // Starts without rows and gains four for each table printed, 12 at most. The column labels
        // come from the standard table because that is built whether or not its box is ticked.
        tsmat printed(0, network.nm());
        printed.cdvn = standard.cdvn;
        printed.title = "Network Transitivity Statistics";
        const auto print = [&](const tsmat& table) {
            DisplayMatrix(log, table, {.d = 3});
            appendrows(printed, table);
        };
        if (StandardMeasures.checked()) print(standard);
        if (any_valued && Granovettermeasures.checked()) print(granovetter);
        if (any_valued && ultrametricmeasures.checked()) print(ultrametric);
        // Nothing is saved if no table was printed, as when just the weighted statistics are
        // ticked and the data are dichotomous.
        if (printed.nr() > 0) OutputFn.save(log, printed);
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures:"};
    ui::TreatmentChoice GraphType{"GraphType", "Treat data as ..."};
    ui::RadioGroup Model{"Model", "Model", {"Ordered triads", "Unordered triads"}, 1};
    ui::Edit WeakCutoff{"WeakCutoff", "1. Valid ties have values greater than ...", "0"};
    // With both cut-offs at their default of 0 every kept tie is also strong, so the Granovetter
    // counts equal the standard ones until this is raised above the first.
    ui::Edit StrongCutoff{"StrongCutoff", "2. Strong ties have values greater than ...", "0"};
    ui::Label Note{"Label1", "Missing values are always treated as non-ties"};
    ui::CheckBox StandardMeasures{"StandardMeasures", "Standard (ignores edge weights)", true};
    ui::CheckBox Granovettermeasures{"Granovettermeasures", "Granovetter (requires edge weights)", true};
    ui::CheckBox ultrametricmeasures{"ultrametricmeasures", "Ultrametric (transitive if xik >= min(xij,xjk)", true};
};

}  // namespace

void ShowNetworkTransitivity() { ui::show<TNetworkTransitivity>(); }

}  // namespace kovalt
