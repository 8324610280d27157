/*
 * Scores one network on a chosen set of centrality measures and gathers the scores as labelled
 * columns of one table. The public function hands each measure to a Measurer, whose switch picks
 * the kernel, the column labels and the arguments. Where a measure has two directions, the out
 * scores come from the graph and the in scores from its reversal, or from the right and left
 * eigenvectors. A decomposition that does not converge adds a message to the result, and the
 * remaining measures still run.
 */
#include "analysis/centrality/multiple/multiple_centrality.h"

#include "core/columns.h"
#include "core/vector_math.h"
#include "graph/betweenness.h"
#include "graph/degrees.h"
#include "graph/eigenvector_measures.h"
#include "numeric/linear/no_convergence.h"

namespace kovalt {
namespace {

struct ColumnLabels {
    std::string out, in, undirected;
};

// The name "ARD" gives OutARD and InARD for directed data and plain ARD for undirected.
ColumnLabels out_and_in(const std::string& name) { return {"Out" + name, "In" + name, name}; }

/// Adds one measure after another to its result.
class Measurer {
public:
    Measurer(const tnodelist& network, const MultipleCentralityOptions& options)
        : network_(network), options_(options), graph_(network), reversed_(graph_.reversed()) {}

    void add(Centrality measure) {
        const Scaling scaling = options_.scaling;
        // Halving is for undirected data, where the pair i, j is met again as j, i.
        const BetweennessScale pairs{.halve = !options_.directed, .normalize = scaling == Scaling::normalized};
        switch (measure) {
            case Centrality::degree: return add_degree();
            case Centrality::two_local: return add_each_way(out_and_in("2local"), CountOutWalks, 2);
            case Centrality::bonacich_power: return add_bonacich_power();
            case Centrality::k_step_reach:
                return add_each_way(out_and_in(std::to_string(options_.k) + "Step"), OutKStepReach, options_.k,
                                    scaling);
            case Centrality::reciprocal_distance:
                return add_each_way(out_and_in("ARD"), OutAvgReciprocalDistance, scaling);
            case Centrality::closeness:
                return add_each_way({"OutClose", "InClose", "Closeness"}, NodeListCloseness, options_.undefined,
                                    scaling);
            case Centrality::eigenvector: return add_eigenvector();
            case Centrality::betweenness: return add_column("Between", NodeListBetweenness(graph_, pairs));
            case Centrality::two_step_betweenness: return add_column("2StepBet", TwoStepBetweenness(graph_, pairs));
        }
    }

    MultipleCentralities result;

private:
    void add_column(const std::string& label, const tsvec& scores) { appendcol(result.scores, label, scores); }

    // For undirected data the in scores are not read, so callers may pass an empty vector for
    // them.
    void add_columns(const ColumnLabels& labels, const tsvec& out, const tsvec& in) {
        add_column(options_.directed ? labels.out : labels.undirected, out);
        if (options_.directed) add_column(labels.in, in);
    }

    // Runs the kernel a second time, on the reversed graph, only for directed data. The arguments
    // after the kernel are passed to both runs unchanged.
    void add_each_way(const ColumnLabels& labels, auto kernel, auto... arguments) {
        add_columns(labels, kernel(graph_, arguments...),
                    options_.directed ? kernel(reversed_, arguments...) : tsvec());
    }

    void add_degree() {
        // A lone node has no others to be tied to, so no share of them.
        const double most = options_.scaling == Scaling::normalized ? graph_.n() - 1 : 1;
        add_each_way({"OutDeg", "Indeg", "Degree"}, [&](const Graph& graph) {
            tsvec degrees = CountOutWalks(graph, 1);
            // Among five nodes a degree of 3 becomes 3 / 4 = 0.75 when normalized; raw scores are
            // divided by 1 and stay 3.
            change_values(degrees, [&](double degree) { return most > 0 ? degree / most : missing; });
            return degrees;
        });
    }

    // The handler covers the whole body. If the computation throws, neither the columns nor beta
    // have been set, so the result gains just the message.
    void add_bonacich_power() try {
        const BonacichPower power = BonacichPowerNodeList(network_, options_.beta, options_.scaling);
        add_columns(out_and_in("BonPwr"), power.out, power.in);
        result.beta = power.beta;
    } catch (const NoConvergence& failure) {
        result.failures.emplace_back(failure.what());
    }

    void add_eigenvector() try {
        if (options_.directed) {
            const PerronRoot root = LeftRightEigenvectors(network_);
            // The right eigenvector supplies the out scores and the left one the in scores.
            add_columns(out_and_in("Eigen"), root.right, root.left);
            result.eigenvalue = root.eigenvalue;
        } else {
            const EigenvectorScores principal = EigenvectorCentralityNodeList(network_, options_.scaling);
            add_column("Eigenvector", principal.scores);
            result.eigenvalue = principal.eigenvalue;
        }
    } catch (const NoConvergence&) {
        result.failures.emplace_back("Error in runeigen");
    }

    // Both are references, so the network and the options must outlive the measurer.
    const tnodelist& network_;
    const MultipleCentralityOptions& options_;
    // Members are initialized in the order of declaration, and reversed_ is made from graph_, so
    // graph_ has to come first.
    const Graph graph_, reversed_;
};

}  // namespace

MultipleCentralities multiple_centralities(const tnodelist& network, const MultipleCentralityOptions& options) {
    Measurer measurer(network, options);
    // A std::set iterates in the order of the enum, which fixes the order of the columns however
    // the measures were inserted.
    for (const Centrality measure : options.measures) measurer.add(measure);
    // A member is not moved implicitly on return; without std::move the whole table would be
    // copied.
    return std::move(measurer.result);
}

}  // namespace kovalt
