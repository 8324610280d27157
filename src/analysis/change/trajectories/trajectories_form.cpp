/*
 * Turns a matrix of entry times, persons by positions, into a table of measures for each position.
 * Each person's held columns are listed once, then fed to a single reused trajectory that is
 * cleared, filled, sorted and added to the table, which is averaged after the last person. On
 * request it also counts which positions follow which, and repeats the analysis with random entry
 * times to give a baseline for betweenness. The same held columns serve the real pass and the
 * simulation.
 */
#include "analysis/change/trajectories/commands.h"
#include "analysis/change/trajectories/trajectory.h"
#include "base/random.h"
#include "base/statistics.h"
#include "base/strings.h"
#include "core/recode.h"
#include "dataset/dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Each run goes through the held cells of all persons again, so the time of a simulation grows in
// step with this number.
constexpr int simulation_runs = 10000;

/// The columns that a person held, in column order.
std::vector<std::vector<int>> held_columns(const tsmat& x) {
    // Slot 0 stays empty, so that persons index this list from 1 as they do the matrix rows.
    std::vector<std::vector<int>> columns(x.nr() + 1);
    for (int p = 1; p <= x.nr(); ++p) {
        for (int j = 1; j <= x.nc(); ++j) {
            // The end-of-trajectory column is listed like the others; addcase takes it out later
            // and marks the trajectory complete.
            if (is_tie(x(p, j))) columns[p].push_back(j);
        }
    }
    return columns;
}

// Keeps the missing code out of the log, where it would print as a huge number.
std::string number_or_blank(double value) { return is_missing(value) ? "" : fmt::format("{:.3f}", value); }

class TTrajectories final : public ui::Form {
public:
    TTrajectories() : Form(" Analyze Trajectories", 4410) {
        add(InputFn, MeasFn, EndofTrajectory.hint("which column of data matrix X indicates end of career trajectory"));
        add(ui::row(DataMethod, group("Select trajectories:", Completed, OnGoing),
                    ui::column(CalcDominance, RunSimulation)));
        DataMethod.set_enabled(false);
        MeasFn.follow(InputFn, "-traj");
        InputFn.on_change(
            [this] { ui::FillDimensionComboAfterPrompt(EndofTrajectory, InputFn.text(), Dimension::columns, -1); });
    }

private:
    std::string chosen_trajectories() const {
        if (Completed.checked() && OnGoing.checked()) return "All";
        if (Completed.checked()) return "Completed only";
        if (OnGoing.checked()) return "Still-going only";
        return "None. User is confused!";
    }

    // Valid only once the trajectory has been filled, since completeness is set by addcase. A
    // person with no positions counts as ongoing, with length 0.
    bool included(const tTrajectory& trajectory) const {
        return trajectory.complete() ? Completed.checked() : OnGoing.checked();
    }

    void run() override {
        logfile log("Analyze Trajectories");
        log.footer.clear();
        log.putfn("Input dataset:", InputFn.text());
        log.putstr("End of trajectory:", EndofTrajectory.text());
        log.putstr("Trajectories to analyze:", chosen_trajectories());
        log.putfn("(Output) output dataset:", MeasFn.text());
        log.lf();
        log.report([&] { analyse(log); });
    }

    // The trajectory is shared by all persons, so it must be cleared first, or the previous
    // person's positions and completeness would carry over. Sorting at the end lets calc read
    // ranks straight from the list.
    void read(tTrajectory& trajectory, const tsmat& x, int p, const std::vector<int>& columns, int eot) const {
        trajectory.clear();
        for (const int j : columns) trajectory.addcase(j, x(p, j), eot);
        trajectory.finalize();
    }

    void analyse(Log& log) {
        const tsmat x = load_dataset(InputFn.text());
        // Columns count from 1, so an index of 0 or below matches none of them and every
        // trajectory is then ongoing.
        const int nc = x.nc(), eot = EndofTrajectory.index();
        const std::vector<std::vector<int>> columns = held_columns(x);
        // Stays 0 by 0 unless dominance is asked for, which spares the nc by nc cells.
        tsmat dominance(CalcDominance.checked() ? nc : 0, CalcDominance.checked() ? nc : 0);
        tsmat measures(nc, trajectory_measure_count);
        tTrajectory trajectory(-1);
        tunivariate lengths;
        for (int p = 1; p <= x.nr(); ++p) {
            read(trajectory, x, p, columns[p], eot);
            // Comes before the filter, so dominance covers all persons, whichever trajectories are
            // selected.
            if (CalcDominance.checked()) count_dominance(dominance, x, p, columns[p]);
            if (!included(trajectory)) continue;
            // The length leaves out the end-of-trajectory column, since addcase does not append
            // it.
            lengths.addcase(trajectory.n());
            trajectory.calc(measures);
        }
        // Must follow the last calc and run once: it overwrites sums with averages, and a second
        // call would divide them again.
        averagetrajectorymeasures(measures);
        const tstatsrec statistics = lengths.calc();
        log.println("{:.0f} trajectories analyzed.", statistics.n);
        log.println("Average length = {}", number_or_blank(statistics.mean));
        log.println("Std. dev. of length = {}", number_or_blank(statistics.sd));
        // Without any trajectory there is no maximum to show, so the line is left blank.
        log.println("Maximum length = {}", number_or_blank(statistics.n > 0 ? statistics.max : missing));
        log.lf();

        std::optional<tsmat> simulated;
        if (RunSimulation.checked()) simulated = simulate(x, columns, eot);
        if (CalcDominance.checked()) save_dataset("win", dominance);
        if (simulated) save_dataset("simresult", *simulated);

        for (const std::string_view label : trajectory_measure_labels) measures.cdvn.append(std::string(label));
        // The table has one row per position, and positions are the columns of the input, so its
        // row labels are the input's column labels.
        measures.rdvn = x.cdvn;
        measures.title = "Node-Level Trajectory Measures";
        save_dataset(MeasFn.text(), measures);
        DisplayMatrix(log, measures, {.w = 10, .d = 3});
        log.println("Matrix of measures saved as dataset{}", BaseFileName(MeasFn.text()));

        log.println("LEGEND (assumes input data is person by job)");
        log.lf();
        for (int c = 0; c < trajectory_measure_count; ++c)
            log.println("{:>14} = {}", trajectory_measure_labels[c], trajectory_measure_legends[c]);
        log.lf();
    }

    /// Equal times credit the row of the smaller column number.
    static void count_dominance(tsmat& w, const tsmat& x, int p, const std::vector<int>& columns) {
        // Each pair is visited once, with j < k because the columns are in ascending order. The
        // later position's row is credited in the earlier one's column: with column 2 entered at
        // time 5 and column 4 at time 9, w(4, 2) grows by 1.
        for (std::size_t a = 0; a < columns.size(); ++a) {
            for (std::size_t b = a + 1; b < columns.size(); ++b) {
                const int j = columns[a], k = columns[b];
                float& cell = x(p, j) < x(p, k) ? w(k, j) : w(j, k);
                cell += 1;
            }
        }
    }

    /// The betweenness of each position when every person's positions come in a random order.
    tsmat simulate(const tsmat& x, const std::vector<std::vector<int>>& columns, int eot) const {
        // Each run keeps the set of positions a person held but replaces the entry times with
        // random numbers, so only the order changes. Comparing the observed betweenness with these
        // results shows how much of it the order accounts for.
        const int nc = x.nc();
        std::vector<tunivariate> totals(nc + 1);
        tsmat scratch(nc, trajectory_measure_count);
        tTrajectory trajectory(-1);
        for (int run = 0; run < simulation_runs; ++run) {
            checkpoint(run, simulation_runs);
            // calc only adds and the averaging rewrites cells in place, so each run needs the
            // table back at zero.
            fill(scratch, 0);
            for (int p = 1; p <= x.nr(); ++p) {
                trajectory.clear();
                // The end-of-trajectory column passes through here too, so a person stays complete
                // or ongoing as in the real data and the filter below selects the same persons in
                // each run.
                for (const int j : columns[p]) trajectory.addcase(j, static_cast<float>(system_generator.real()), eot);
                trajectory.finalize();
                if (included(trajectory)) trajectory.calc(scratch);
            }
            averagetrajectorymeasures(scratch);
            // The last column is betweenness, which the averaging leaves as a total. Each run thus
            // adds one total per position.
            for (int j = 1; j <= nc; ++j) totals[j].addcase(scratch(j, trajectory_measure_count));
        }
        tsmat result(nc, 2);
        result.rdvn = x.cdvn;
        result.cdvn = tstrvec{"Mean", "SD"};
        // Mean and SD are taken over the runs, not over persons.
        for (int j = 1; j <= nc; ++j) {
            const tstatsrec statistics = totals[j].calc();
            result(j, 1) = static_cast<float>(statistics.mean);
            result(j, 2) = static_cast<float>(statistics.sd);
        }
        return result;
    }

    ui::InputDataset InputFn{"InputFn",
                             "Input dataset (2-way 2-mode where Xij = time when person i moved to position j):"};
    ui::OutputDataset MeasFn{"MeasFn", "(Output) Measures:"};
    ui::ComboBox EndofTrajectory{"EndofTrajectory", "Column indicating  retirement:"};
    ui::RadioGroup DataMethod{"DataMethod", "Treat data as ...", {"Binary", "Valued"}};
    ui::CheckBox Completed{"Completed", "Completed", true};
    ui::CheckBox OnGoing{"OnGoing", "Ongoing", true};
    ui::CheckBox CalcDominance{"CalcDominance", "Calculate dominance"};
    ui::CheckBox RunSimulation{"RunSimulation", "Run simulation"};
};

}  // namespace

void ShowTrajectories() { ui::show<TTrajectories>(); }

}  // namespace kovalt
