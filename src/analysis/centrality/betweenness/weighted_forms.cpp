/*
 * Offers two forms that compute weighted betweenness, one by an attribute of the nodes and one by
 * the length of geodesics. The shared base opens the network, asks the derived form for a scoring
 * function, applies it to each matrix and then saves and prints the columns. A derived form first
 * echoes its own parameters and then calls the base's report, which adds the output name and does
 * the work. Derived forms thus differ in their controls, their log entries and the function they
 * hand over.
 */
#include "analysis/centrality/betweenness/commands.h"
#include "core/columns.h"
#include "core/vector_math.h"
#include "dataset/input_checks.h"
#include "dataset/node_list_dataset.h"
#include "graph/betweenness.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Heading of a score column. One matrix gets the first name as it stands; with several, a matrix
// labelled "friends" and the prefix "AWB" give "AWBfriends".
struct ColumnName {
    std::string alone;
    /// Goes before the label of each of several matrices.
    std::string prefix;
};

/// What the two forms share: a column of scores for each matrix of a square network, saved and printed.
class WeightedBetweennessForm : public ui::Form {
protected:
    WeightedBetweennessForm(std::string_view caption, ColumnName column) : Form(caption), column_(std::move(column)) {
        OutputFn.echoes("Output Betweenness:");
    }

    using Scorer = std::function<tsvec(const Graph&)>;
    /// The computation that the controls ask for, on networks of n nodes.
    virtual Scorer scorer(int n) const = 0;

    /// Ends the list of parameters, does the work, and shows the log, with the note if there is a result.
    void report(Log& log, std::string_view note = {}) const {
        ui::echo(log, OutputFn);
        log.lf();
        // The table is complete before the save starts. If scoring throws, nothing is saved or
        // printed and the note is left out.
        const auto body = [&] {
            const tsmat table = scores();
            save_dataset(OutputFn.text(), table);
            displayasmatrix(log, table);
            if (!note.empty()) log.writespaced(note);
        };
        log.report(body, AfterFailure::show);
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Measures:"};

private:
    tsmat scores() const {
        auto network = open_dataset<tnodelistds>(InputFn.text());
        require_square(network);
        // Built once, before the loop, so the controls are read and an attribute is loaded a
        // single time for all matrices. The check for a square network must come first, because
        // the row count stands for the number of nodes.
        const Scorer scores_of = scorer(network.nr());
        tsmat table;
        table.rdvn = network.rdvn;
        for (const int k : network.matrices()) {
            const std::string name = network.nm() == 1 ? column_.alone : column_.prefix + network.mdvn.labelget(k);
            // No matrix number is passed here: the scorer depends on the iteration having brought
            // matrix k into the dataset.
            appendcol(table, name, scores_of(network));
        }
        return table;
    }

    ColumnName column_;
};

// The order must match the options of the radio group, whose selection is converted straight to
// this type.
enum class Normalization { none, by_mean, unit_norm };

/// The attribute, normalized over the values that are present. A node without a value weighs nothing.
tsvec node_weights(tsvec attribute, Normalization normalization) {
    if (normalization == Normalization::unit_norm) normalize(attribute);
    // A mean of zero leaves the values as they are, which avoids a division by zero.
    if (const double mean = getstats(attribute).mean; normalization == Normalization::by_mean && IsNonZero(mean))
        change_values(attribute, [mean](double value) { return value / mean; });
    // Must follow the normalization, or the zeros would pull down the mean. Values 2, 4 and a
    // missing one have mean 3 and become 0.67, 1.33 and 0; recoded first, they would have mean 2.
    recodena(attribute, 0);
    return attribute;
}

class TAttributeWeightedBetweenness final : public WeightedBetweennessForm {
public:
    TAttributeWeightedBetweenness() : WeightedBetweennessForm("  Attribute-Weighted Betweenness", {"AWB", "AWB"}) {
        add(group("Files", InputFn, Attribute, OutputFn), row(normalization.echoes("Normalization method:"), Method));
        OutputFn.follow(InputFn, "-awb", ui::Stem::with_folder);
    }

private:
    void run() override {
        tlogfile log("Attribute-Weighted Betweenness", standard_footer);
        ui::echo(log, InputFn);
        log.putstr("Input Attribute Vector:", Attribute.dataset.text() + "|" + Attribute.attribute.text());
        ui::echo(log, normalization, Method);
        report(log);
    }

    Scorer scorer(int n) const override {
        // Without an attribute every node weighs 1, and the choice of normalization plays no part.
        const tsvec weights =
            Attribute.dataset.given() ? node_weights(Attribute.load(), normalization.as<Normalization>()) : tsvec(n, 1);
        require_value_per_node(weights.n(), n);
        // Weights and method are captured by value, since the function outlives this call and the
        // local vector.
        return [weights, weighting = Method.as<PairWeighting>()](const Graph& graph) {
            return BetweennessWeightedByAttribute(graph, weights, weighting);
        };
    }

    ui::AttributeChooser Attribute{{"AttrFn", "Input attribute vector:"}, {"Dim", ""}, {"Vars", ""}};
    ui::RadioGroup normalization{"normalization",
                                 "Normalization of attribute:",
                                 {"Do not normalize", "Divide by mean", "Make euclidean norm = 1"},
                                 1};
    ui::RadioGroup Method{"Method", "Weighting method:", {"Simple product of node attribute values", "Geometric mean"}};
};

// Weights geodesics by their length. The chosen method decides which of the two parameter boxes is
// visible and which computation runs.
class TDistanceWeightedBetweenness final : public WeightedBetweennessForm {
public:
    TDistanceWeightedBetweenness()
        : WeightedBetweennessForm("  Distance-Weighted Betweenness", {"dwBetweenness", "DWBet"}) {
        add(group("Files", InputFn, OutputFn), Method.echoes("Geodesic Weighting Method:"), BetaValue, Cutoff,
            ui::note("A beta value of 1 yields ordinary betweenness centrality. Smaller values make it so short paths "
                     "matter more than long paths"));
        OutputFn.follow(InputFn, "-wbet");
        Method.on_change([this] { setvisibility(); });
        Method.on_activate([this] { setvisibility(); });
    }

private:
    // In the order of the options in the radio group; a new option needs its place in both.
    enum class Weighting { none, by_beta, up_to_k };

    Weighting weighting() const { return Method.as<Weighting>(); }

    void setvisibility() {
        BetaValue.set_visible(weighting() == Weighting::by_beta);
        Cutoff.set_visible(weighting() == Weighting::up_to_k);
    }

    // In place of a text that is no number, these two give the value that leaves betweenness unweighted.
    std::string beta_in_use() const { return BetaValue.try_real() ? BetaValue.text() : "1"; }
    // Serves the log alone. The fallback is the number of nodes, read from the dataset's header,
    // and no geodesic is that long: with 5 nodes the longest has 4 links.
    std::string k_in_use() const {
        if (Cutoff.try_integer()) return Cutoff.text();
        return std::to_string(InputFn.exists() ? load_header(InputFn.text()).nr() : 0);
    }

    void run() override {
        tlogfile log("Distance-Weighted Betweenness", standard_footer);
        ui::echo(log, InputFn, Method);
        if (weighting() == Weighting::by_beta) log.putstr("Value of Beta:", beta_in_use());
        if (weighting() == Weighting::up_to_k)
            log.putstr("Ignoring geodesics longer than:", k_in_use() + " links long");
        report(log,
               "NOTE: For undirected data, this routine produces scores that are exactly double what Halden's "
               "centrality produces.");
    }

    Scorer scorer(int n) const override {
        // Keeps a pointer to the form and reads the controls at each call, so it must not outlive
        // the form. The base uses it only within its own scoring loop.
        return [this, n](const Graph& graph) {
            if (weighting() == Weighting::by_beta) return WeightedGeodesicBetweenness(graph, BetaValue.real_or(1));
            // No weighting is the same computation with a limit of n links, which cuts off
            // nothing.
            return KStepBetweenness(graph, weighting() == Weighting::up_to_k ? Cutoff.integer_or(n) : n);
        };
    }

    // With a beta of 0.8, a geodesic of length 1 keeps weight 1 and one of length 3 gets 0.8
    // squared, or 0.64.
    ui::RadioGroup Method{"Method",
                          "Weighting of geodesics:",
                          {"Do not weight", "Weight by beta^(length-1)", "Ignore geodesics of length > K"},
                          1};
    ui::Edit BetaValue{"BetaValue", "Value of Beta: ", "0.8"};
    ui::Edit Cutoff{"Cutoff", "Value of K: ", "2"};
};

}  // namespace

void ShowAttributeWeightedBetweenness() { ui::show<TAttributeWeightedBetweenness>(); }
void ShowDistanceWeightedBetweenness() { ui::show<TDistanceWeightedBetweenness>(); }

}  // namespace kovalt
