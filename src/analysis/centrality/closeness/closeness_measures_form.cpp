/*
 * Shows a form that computes three closeness measures for each matrix of a network dataset, then
 * prints them and saves them as one table. Running it writes the choices to the log, opens the
 * dataset, turns the list positions into ClosenessOptions and scores each matrix in both
 * directions. The scores of all matrices are gathered before a column is stored, because one
 * asymmetric matrix changes the column names of the whole table. The items of the lists must keep
 * the order of undefined_rules and of the score enums, since they are matched by position.
 */
#include "analysis/centrality/closeness/closeness_measures.h"
#include "analysis/centrality/closeness/commands.h"
#include "core/measure_table.h"
#include "core/node_list_queries.h"
#include "dataset/input_checks.h"
#include "dataset/node_list_dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// What the items of both lists for undefined distances mean. Only Halden's has the last.
constexpr std::array<std::optional<UndefinedDistance>, 4> undefined_rules{
    UndefinedDistance::node_count, UndefinedDistance::maximum_plus_one, std::nullopt, UndefinedDistance::zero};

// The position in the list picks the rule, and at() throws for one outside the four entries.
// Position 2 means no rule in both lists.
std::optional<UndefinedDistance> rule_of(const ui::RadioGroup& list) { return undefined_rules.at(list.as<int>()); }

// Distances from a node give `out`, those to it give `in`. For a symmetric matrix the two hold
// equal scores.
struct BothDirections {
    ClosenessScores out, in;
};

void store(tsmat3& table, int k, const BothDirections& scores, bool directed) {
    // The pointer to member lets one lambda read the same measure from either direction. With
    // `directed`, HaldClo becomes OutHaldClo and InHaldClo; otherwise `in` is not read, as it
    // equals `out`.
    const auto store_one = [&](const std::string& name, tsvec ClosenessScores::*measure) {
        store_measure(table, k, directed ? "Out" + name : name, scores.out.*measure);
        if (directed) store_measure(table, k, "In" + name, scores.in.*measure);
    };
    store_one("HaldClo", &ClosenessScores::halden);
    store_one("ValClo", &ClosenessScores::valente);
    store_one("RecipClo", &ClosenessScores::reciprocal);
}

/// One directed matrix gives them all the columns for out and in.
tsmat3 closeness_table(tnodelistds& network, const ClosenessOptions& options) {
    // Two passes are needed: `directed` is final only after the last matrix, yet it decides the
    // names used for the first one too.
    tvec<BothDirections> scores(network.nm());
    bool directed = false;
    for (const int k : network.matrices()) {
        // k is not passed on here, so the loop itself must have put the network at matrix k before
        // the graph and the symmetry test read it.
        const Graph graph(network);
        const bool symmetric = issymmetric(network);
        scores[k].out = closeness_measures(graph, options);
        // Reversing the ties turns distances to a node into distances from it, so one function
        // serves both directions. A symmetric matrix would give the same scores again, so the
        // second search is spared.
        scores[k].in = symmetric ? scores[k].out : closeness_measures(graph.reversed(), options);
        directed |= !symmetric;
    }
    tsmat3 table = measure_table(network, "");
    for (int k = 1; k <= scores.n(); ++k) store(table, k, scores[k], directed);
    return table;
}

class TClosenessMeasures final : public ui::Form {
public:
    TClosenessMeasures() : Form("  Closeness Centrality") {
        add(group("Files", Ifn.echoes("Input network dataset:"), OutputFn.echoes("Output measures:")));
        add(row(
            group("Halden options", HaldenMissing.echoes("(Halden) Set undefined distances to:"),
                  HaldenOutput.echoes("(Halden) Output options:")),
            group("Valente-Forman options", ValenteMissing.echoes("(Valente-Forman) Handle undefined distances:"),
                  ValenteOutput.echoes("(Valente-Forman) Output options:")),
            group("Reciprocal-Distance options", ReciprocalMissing.echoes("(Reciprocal) Handle undefined distances:"),
                  ReciprocalOutput.echoes("(Reciprocal) Output options:"))));
        OutputFn.follow(Ifn, "-Clo", ui::Stem::with_folder);
        focus_first(Ifn);
        // Leaving out unreachable nodes shortens some sums: a node tied to just 1 of 9 others
        // would get 1 and look closer than a node tied to all 9, which gets 9. So averages are
        // forced and the list is locked until a rule is chosen. The text selected must match an
        // item of HaldenOutput.
        HaldenMissing.on_change([this] {
            // Sums over different numbers of nodes could not be compared.
            const bool counts_all_nodes = rule_of(HaldenMissing).has_value();
            if (!counts_all_nodes) HaldenOutput.select("Averages");
            HaldenOutput.set_enabled(counts_all_nodes);
        });
    }

private:
    void run() override {
        tlogfile log("Closeness Centrality Measures");
        ui::echo(log, Ifn, OutputFn, HaldenMissing, HaldenOutput, ValenteMissing, ValenteOutput, ReciprocalMissing,
                 ReciprocalOutput);
        log.lf();
        log.report([&] { analyse(log); }, AfterFailure::show);
    }

    void analyse(Log& log) const {
        auto network = open_dataset_or_say<tnodelistds>(Ifn.text(), "Unable to open data file");
        // Distances need rows and columns that stand for the same nodes, so this check comes
        // before a graph is built.
        require_square(network);
        tsmat3 table = closeness_table(network, {.halden_undefined = rule_of(HaldenMissing),
                                                 .halden = HaldenOutput.as<HaldenScore>(),
                                                 .valente = ValenteOutput.as<ValenteScore>(),
                                                 .reciprocal_undefined = rule_of(ReciprocalMissing),
                                                 .reciprocal = ReciprocalOutput.as<ReciprocalScore>()});
        table.comments = {"Centralities based on " + BaseFileName(Ifn.text())};
        displayasmatrix(log, table);
        save_dataset(OutputFn.text(), table);
    }

    ui::InputDataset Ifn{"Ifn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Scores:", "-Clo"};
    // The items stand in the order of undefined_rules. The default, position 1, is the longest
    // distance plus 1.
    ui::RadioGroup HaldenMissing{"HaldenMissing",
                                 "Value to assign undefined distances:",
                                 {"N (number of nodes)", "Max observed distance plus 1",
                                  "Missing (ignore unreachables)", "Zero (closeness within components)"},
                                 1};
    ui::RadioGroup HaldenOutput{
        "HaldenOutput", "Output options",
        ui::items_for<HaldenScore>("Sums", "Averages", "Divide totals into N-1 (Halden normalization)"), 2};
    // There is one way to treat these distances, so the list is echoed to the log but not read for
    // the options.
    ui::RadioGroup ValenteMissing{"ValenteMissing", "Handling undefined distances:", {"Set reverse distance to zero"}};
    ui::RadioGroup ValenteOutput{"ValenteOutput", "Output options",
                                 ui::items_for<ValenteScore>("Averages", "Divide averages by diameter"), 1};
    // The three items use the first three rules. The default, position 2, is no rule, so an
    // unreachable node adds 0; at distance N it would add 1/10 in a network of 10.
    ui::RadioGroup ReciprocalMissing{
        "ReciprocalMissing",
        "Handling undefined distances:",
        {"Set distance to N", "Set distance to max obs dist plus 1", "Set reciprocal distance to zero"},
        2};
    ui::RadioGroup ReciprocalOutput{"ReciprocalOutput", "Output options",
                                    ui::items_for<ReciprocalScore>("Sums", "Averages"), 1};
};

}  // namespace

void ShowClosenessMeasures() { ui::show<TClosenessMeasures>(); }

}  // namespace kovalt
