/*
 * Shows the form for the multiple centrality measures and runs them on every matrix of the input
 * dataset. The run logs the settings, opens the dataset and requires it to be square. For each
 * matrix it applies the chosen treatment, turns the controls into options, computes the scores and
 * files them in a table with a level per matrix. That table is displayed and saved once the last
 * matrix is done. The Eigenvector box has a third, grey state, which leaves the choice to the
 * direction of each matrix.
 */
#include "analysis/centrality/multiple/commands.h"
#include "analysis/centrality/multiple/multiple_centrality.h"
#include "core/measure_table.h"
#include "dataset/input_checks.h"
#include "dataset/node_list_dataset.h"
#include "graph/treatment.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/treatment_choice.h"

namespace kovalt {
namespace {

constexpr std::string_view grey_hint = "If grayed, eigenvector is only run on symmetric matrices";
constexpr std::string_view distance_hint =
    "Average reciprocal geodesic distance from ego to all others (or vice-versa)";

// Under auto-detection the direction is known only once a matrix has been read, so the box turns
// grey and options() decides later. A fixed treatment settles it at once: on for undirected, off
// for any other.
ui::CheckState eigenvector_state(Treatment treatment) {
    if (treatment == Treatment::auto_detect) return ui::CheckState::grey;
    return treatment == Treatment::undirected ? ui::CheckState::on : ui::CheckState::off;
}

class TMultipleCentrality final : public ui::Form {
public:
    TMultipleCentrality() : Form(" Multiple Centrality Measures", 4214) {
        InputFn.echoes("Input dataset:");
        BetaStr.hint("With \"auto\", beta is made just smaller than the reciprocal of the largest eigenvalue");
        KstepReach.hint("No. of nodes that ego can reach in k or fewer steps");
        TwoStepBet.hint("Exactly like betweenness but only paths of length 2 counted; Different from ego betweenness");
        add(group("Files", InputFn, OutputFn.echoes("Output dataset:")));
        add(row(group("Measures", Degree, TwoLocal.hint(grey_hint), row(Bonacich, BetaStr), row(KstepReach, MaxSteps),
                      ARD.hint(distance_hint), Closeness.hint(distance_hint), Eigenvector.hint(grey_hint), Betweenness,
                      TwoStepBet),
                column(row(GraphType.echoes("Treat data as:"), Report.echoes("Type of scores to output:")),
                       ClosenessOptions.echoes("Undefined dist in closeness:"))));
        add(ui::note("IMPORTANT NOTE: This routine is designed for binary data. Valued data will be dichotomized. "),
            ProgressBar1);
        OutputFn.follow(InputFn, "-cent");
        // A change of treatment overwrites what the user had set in the Eigenvector box; the user
        // can still change the box afterwards.
        GraphType.on_change([this] { Eigenvector.set_state(eigenvector_state(GraphType.treatment())); });
    }

private:
    void run() override {
        logfile log("MULTIPLE CENTRALITY MEASURES");
        ui::echo(log, InputFn, OutputFn, GraphType, Report);
        // Closeness is the one measure that takes this setting, so it is logged only when
        // closeness is checked.
        if (Closeness.checked()) ui::echo(log, ClosenessOptions);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        auto m = open_dataset_or_say<tnodelistds>(InputFn.text(), "Unable to open " + InputFn.text());
        require_square(m);
        const auto treatment = GraphType.treatment();
        tsmat3 table = measure_table(m, "Centrality Measures");
        for (const int k : m.matrices()) {
            // The treatment is applied to each matrix separately, and before its options are
            // built, because the outcome decides both the columns and whether a grey Eigenvector
            // box counts. One dataset can therefore mix directed and undirected matrices.
            const bool directed = GraphType.apply(m);
            if (treatment == Treatment::auto_detect) {
                log.println("Network {} is directed? {}\n", m.mdvn.labelget(k), BoolToYesNo(directed));
            }
            const auto [scores, beta, eigenvalue, failures] =
                while_waiting([&] { return multiple_centralities(m, options(directed)); });
            // A failed decomposition is shown to the user but does not stop the loop; the columns
            // that did succeed are still stored.
            for (const std::string& failure : failures) ErrorMessage(failure);
            if (beta) log.putstr("Value of Beta was:", FloatToStr(*beta));
            if (eigenvalue && Eigenvector.checked()) log.putstr("Principal eigenvalue was:", FloatToStr(*eigenvalue));
            // Measures are stored by label and not by position, because matrices can yield
            // different columns: a directed one gives OutDeg and Indeg, an undirected one Degree.
            // Columns count from 1.
            for (int j = 1; j <= scores.nc(); ++j) store_measure(table, k, scores.cdvn[j], extractcolumn(scores, j));
        }
        DisplayDataset(log, table);
        save_dataset(OutputFn.text(), table);
    }

    // Reads the controls afresh for each matrix. Apart from the direction, the grey Eigenvector
    // box is the only thing that can make the options differ between matrices.
    MultipleCentralityOptions options(bool directed) const {
        using enum Centrality;
        // The pairs hold references, so the boxes are consulted in place. A new measure needs a
        // line here as well as its own box, or it cannot be chosen.
        const std::pair<Centrality, const ui::CheckBox&> boxes[] = {
            {degree, Degree},           {two_local, TwoLocal},      {bonacich_power, Bonacich},
            {k_step_reach, KstepReach}, {reciprocal_distance, ARD}, {closeness, Closeness},
            {eigenvector, Eigenvector}, {betweenness, Betweenness}, {two_step_betweenness, TwoStepBet}};
        std::set<Centrality> measures;
        for (const auto& [measure, box] : boxes) {
            if (box.checked()) measures.insert(measure);
        }
        // With a directed first matrix and an undirected second, a grey box gives eigenvector
        // scores for the second alone.
        if (Eigenvector.state() == ui::CheckState::grey && !directed) measures.insert(eigenvector);
        // Text that is not a number, such as the initial "auto", leaves beta empty, and the
        // computation then picks its own. A K that is not an integer falls back to 2.
        return {.measures = std::move(measures),
                .directed = directed,
                .scaling = Report.as<Scaling>(),
                .beta = BetaStr.try_real(),
                .k = MaxSteps.integer_or(2),
                .undefined = ClosenessOptions.as<UndefinedDistance>()};
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures:"};
    ui::TreatmentChoice GraphType{"GraphType", "Data are ..."};
    ui::RadioGroup Report{"Report", "Report ...", ui::items_for<Scaling>("Raw scores", "Normalized")};
    ui::CheckBox Degree{"Degree", "Degree", true};
    ui::CheckBox TwoLocal{"TwoLocal", "2-Local Eigenvector", ui::CheckState::on};
    ui::CheckBox Bonacich{"Bonacich", "Bonacich Power", true};
    ui::Edit BetaStr{"BetaStr", "Beta:", "auto"};
    ui::CheckBox KstepReach{"KstepReach", "K-step Reach", true};
    ui::Edit MaxSteps{"MaxSteps", "K:", "2"};
    ui::CheckBox ARD{"ARD", "ARD (avg recip dist)", true};
    ui::CheckBox Closeness{"Closeness", "Halden Closeness", true};
    // Starts grey, so until the treatment or the box is changed, eigenvector scores are computed
    // for undirected matrices only.
    ui::CheckBox Eigenvector{"Eigenvector", "Eigenvector", ui::CheckState::grey};
    ui::CheckBox Betweenness{"Betweenness", "Betweenness", true};
    ui::CheckBox TwoStepBet{"TwoStepBet", "2-step Betweenness", true};
    // The final 2 preselects "replace with max dist + 1", counting from zero, which agrees with
    // the default in MultipleCentralityOptions. The choice is read back as an UndefinedDistance,
    // so the order of the texts has to match that enum.
    ui::RadioGroup ClosenessOptions{
        "ClosenessOptions",
        "Closeness options | For undefined distances ...",
        {"replace with 0", "replace with average", "replace with max dist + 1", "replace with N"},
        2};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowMultipleCentrality() { ui::show<TMultipleCentrality>(); }

}  // namespace kovalt
