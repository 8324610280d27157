/*
 * Computes degrees and centralizations for every matrix of a dataset and gathers them in two
 * output tables. The run echoes the choices, then analyse creates the tables and goes through the
 * matrices one by one. For each, degree_scores does the arithmetic and store files the result
 * under the columns that suit its direction. Display and saving wait until all matrices are in.
 */
#include "analysis/centrality/degree/commands.h"
#include "analysis/centrality/degree/degree.h"
#include "core/measure_table.h"
#include "dataset/dataset.h"
#include "dataset/each_matrix.h"
#include "numeric/linear/sparse_dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/treatment_choice.h"

namespace kovalt {
namespace {

class TDegreeCentrality final : public ui::Form {
public:
    TDegreeCentrality() : Form("  Degree Centrality", 1090) {
        add(group("Files", InputFn.echoes("Input dataset:"), OutputFn.echoes("Output degree dataset:"),
                  Centralizationfn.echoes("Output centralization dataset:")));
        add(row(
            GraphType.hint("Undirected symmetrizes the data by the maximum method.").echoes("Treat data as:"),
            group("Options", EdgeWeights.echoes("Allow edge weights:"), ExcludeDiagonal.echoes("Exclude diagonal:")),
            group("Output ...", Raw.echoes("Output raw scores:"), Normalized.echoes("Output normalized scores:"))));
        OutputFn.follow(InputFn, "-deg");
        Centralizationfn.follow(InputFn, "-degcz");
    }

private:
    void run() override {
        tlogfile log("HALDEN DEGREE CENTRALITY");
        ui::echo(log, InputFn, OutputFn, Centralizationfn, GraphType, Raw, Normalized, EdgeWeights, ExcludeDiagonal);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds m = open_dataset(InputFn.text());
        require_square(m);
        tsmat3 degrees = measure_table(m, "Degree Measures");
        // One row for each matrix and no columns yet: store adds a column when it files a measure
        // under a new name.
        tsmat centralization(m.nm(), 0);
        centralization.title = "Graph Centralization -- as proportion, not percentage";
        centralization.rdvn = m.mdvn;

        // The check box asks for exclusion while diagonal_if takes whether to include, hence the
        // negation.
        const DegreeOptions options{.treatment = GraphType.treatment(),
                                    .edge_weights = EdgeWeights.checked(),
                                    .diagonal = diagonal_if(!ExcludeDiagonal.checked())};
        // Only the ties are held, a matrix at a time.
        for_each_matrix_unloaded(m, "problem with matrix ", [&](int k) {
            const DegreeScores scores = degree_scores(read_sparse_matrix(m, k), options);
            // Only under auto-detection is the direction a finding worth reporting. Otherwise the
            // user has stated it.
            if (options.treatment == Treatment::auto_detect) {
                log.println("Network {} is directed? {}\n", m.mdvn.labelget(k), BoolToYesNo(scores.directed));
            }
            store(scores, k, degrees, centralization);
        });

        displayasmatrix(log, degrees);
        OutputFn.save(log, degrees);
        log.lf();
        displayasmatrix(log, centralization, {.w = 0, .d = 4});
        Centralizationfn.save(log, centralization);
    }

    // Columns are chosen matrix by matrix. A dataset with one directed and one undirected network
    // therefore calls for "Outdeg", "Indeg" and "Degree" in the same tables.
    void store(const DegreeScores& scores, int k, tsmat3& degrees, tsmat& centralization) const {
        using Columns = std::vector<std::pair<std::string, const DegreeMeasure&>>;
        // The pairs refer to the measures inside scores without copying them, so scores must
        // outlive this list. Undirected data are symmetrized beforehand, which makes in and out
        // equal and one column enough.
        const Columns columns =
            scores.directed ? Columns{{"Outdeg", scores.out}, {"Indeg", scores.in}} : Columns{{"Degree", scores.out}};
        if (Raw.checked()) {
            for (const auto& [name, measure] : columns) {
                store_measure(degrees, k, name, measure.raw);
                // Centralization is a single number for a network and direction, so it goes into
                // row k of a table of its own, under the name of the raw measure.
                centralization.fput(k, storevariable(centralization, name), measure.centralization);
            }
        }
        if (Normalized.checked()) {
            // The prefix keeps normalized columns apart from raw ones: "nOutdeg" beside "Outdeg".
            for (const auto& [name, measure] : columns) store_measure(degrees, k, "n" + name, measure.normalized);
        }
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Degree scores:"};
    ui::OutputDataset Centralizationfn{"Centralizationfn", "Output Centralization scores:"};
    ui::TreatmentChoice GraphType{"GraphType", "Network is ..."};
    ui::CheckBox EdgeWeights{"EdgeWeights", "Allow edge weights", true};
    ui::CheckBox ExcludeDiagonal{"ExcludeDiagonal", "Exclude ties to self", true};
    ui::CheckBox Raw{"Raw", "Raw scores", true};
    ui::CheckBox Normalized{"Normalized", "Normalized scores", true};
};

}  // namespace

void ShowDegreeCentrality() { ui::show<TDegreeCentrality>(); }

}  // namespace kovalt
