/*
 * Turns a network observed over several slices into regression cases for one ego, and summarises
 * them. The constructor prepares a graph and the indegrees of each slice; cases() then takes the
 * dependent value from slices t and t + 1 and the variables from slice t alone. Apart from the
 * intercept, a variable is the gain from adding the modelled tie or, negated, the loss from
 * dropping it. Cells that do not apply stay missing, and average_points() and regress_changes()
 * rely on that to leave cases out.
 */
#include "analysis/change/ict/change_cases.h"

#include <algorithm>

#include "base/statistics.h"
#include "graph/betweenness.h"
#include "graph/breadth_first.h"
#include "graph/closeness.h"
#include "numeric/linear/no_convergence.h"
#include "numeric/regression/least_squares.h"

namespace kovalt {
namespace {

/// A graph with one arc more, from `from`, for a search that must not copy the graph.
struct WithExtraArc {
    const Graph& graph;
    int from;
    std::vector<int> alters_of_from;

    // Only the alters of `from` are copied, to append `to`; those of other nodes come straight
    // from the graph, which has to outlive this object.
    WithExtraArc(const Graph& g, int from, int to)
        : graph(g), from(from), alters_of_from(g.getalters(from).begin(), g.getalters(from).end()) {
        alters_of_from.push_back(to);
    }
    std::span<const int> getalters(int node) const {
        return node == from ? std::span<const int>(alters_of_from) : graph.getalters(node);
    }
};

int others_reached(const BreadthFirst& search) { return static_cast<int>(search.order().size()) - 1; }

bool is_structural(ChangeVariable variable) {
    return variable == ChangeVariable::k_reach || variable == ChangeVariable::betweenness;
}

}  // namespace

bool ChangeCaseTable::incomplete(int row) const {
    if (is_missing(dv[row])) return true;
    for (int c = 1; c <= variables.nc(); ++c) {
        if (is_missing(variables(row, c))) return true;
    }
    return false;
}

ChangeCases::ChangeCases(const tsmat3& network, std::optional<tsvec> attribute, ChangeCaseOptions options)
    : network_(network),
      attribute_(std::move(attribute)),
      options_(std::move(options)),
      n_(network.nr()),
      slices_(network.nm()) {
    if (attribute_) check_index(n_, attribute_->n());
    graphs_.reserve(slices_ + 1);
    // An empty entry at index 0 lets slices be numbered from 1, as in the network.
    graphs_.emplace_back();
    indegrees_.emplace_back();
    for (int t = 1; t <= slices_; ++t) {
        graphs_.emplace_back(network.level(t));
        tivec in(n_);
        for (int ego = 1; ego <= n_; ++ego) {
            for (const int alter : graphs_[t].getalters(ego)) ++in[alter];
        }
        indegrees_.push_back(std::move(in));
    }
}

bool ChangeCases::is_tie(int t, int i, int j) const { return kovalt::is_tie(network_(t, i, j)); }

bool ChangeCases::tied(int t, int ego, int alter) const {
    return options_.ties == ModelledTies::incoming ? is_tie(t, alter, ego) : is_tie(t, ego, alter);
}

double ChangeCases::dependent(int t, int u, int v) const {
    const float before = network_(t, u, v), after = network_(t + 1, u, v);
    if (is_missing(before) || is_missing(after)) return missing;
    // What a pair yields when the modelled process cannot happen to it, such as the formation of a
    // tie that is already there.
    const double impossible = options_.count_non_changes ? 0 : missing;
    const double formed = after > 0 ? 1 : 0;
    switch (options_.process) {
        case TieProcess::formation: return is_tie(t, u, v) ? impossible : formed;
        case TieProcess::dissolution: return is_tie(t, u, v) ? 1 - formed : impossible;
        // Values are compared here, not ties: going from 1 to 2 is a change, though the tie
        // remains.
        case TieProcess::change: return NotNearlyEqual(before, after) ? 1 : 0;
    }
    return missing;
}

int ChangeCases::reach_with(int t, int ego, int alter, bool arc) const {
    BreadthFirst search(n_);
    const SearchLimit limit{.max_distance = std::max(options_.k, 0)};
    // An extra arc needs a wrapped graph, since the filter in the other branch can only hold arcs
    // back.
    if (arc) {
        search.from(WithExtraArc(graphs_[t], ego, alter), ego, limit);
    } else {
        search.from(graphs_[t], ego, limit, [&](int from, int to) { return from != ego || to != alter; });
    }
    return others_reached(search);
}

double ChangeCases::arc_change(ChangeVariable variable, int t, int ego, int i, double before) const {
    const bool arc = is_tie(t, ego, i);
    const bool adding = !tied(t, ego, i);
    // Happens only with incoming ties: the modelled tie then runs i -> ego, while the arc tried
    // out is ego -> i. With outgoing ties both are the same cell.
    if (adding == arc) return 0;  // nothing to add, or nothing to take away
    // With arcs 1 -> 2 and 2 -> 3 and k = 2, node 1 reaches two nodes; without 1 -> 2 it reaches
    // none, so the change is -2.
    if (variable == ChangeVariable::k_reach) return reach_with(t, ego, i, adding) - before;
    const Graph changed = adding ? graphs_[t].with_arc(ego, i) : graphs_[t].without_arc(ego, i);
    return getbetweennessof(changed, ego) - before;
}

double ChangeCases::base_quantity(ChangeVariable variable, int t, int ego, int i) const {
    const bool incoming = options_.ties == ModelledTies::incoming;
    const Graph& graph = graphs_[t];
    const auto attribute_pair = [&](auto value) -> double {
        if (!attribute_) return missing;
        const float a = (*attribute_)[ego], b = (*attribute_)[i];
        return is_missing(a) || is_missing(b) ? missing : value(a, b);
    };
    // The list holds the nodes that `through` has arcs to, so `through` has to be the start of the
    // path, and `test` checks what follows.
    const auto any_third = [&](int through, auto test) {
        return std::ranges::any_of(graph.getalters(through), [&](int k) { return k != ego && k != i && test(k); })
                   ? 1.0
                   : 0.0;
    };
    switch (variable) {
        case ChangeVariable::intercept: return 1;
        case ChangeVariable::reciprocity: return incoming ? is_tie(t, ego, i) : is_tie(t, i, ego);
        case ChangeVariable::structural_holes: {
            int holes = 0;
            for (int j = 1; j <= n_; ++j) {
                // With ego tied to 2, 3 and 4, and alter 2 tied to 3 but not to 4, there is one
                // hole, node 4.
                if (j != ego && j != i && either_way(t, ego, j) && !either_way(t, i, j)) ++holes;
            }
            return holes;
        }
        case ChangeVariable::high_indegree_alters: return indegrees_[t][i];
        case ChangeVariable::high_outdegree_alters: return graph.getnumalters(i);
        case ChangeVariable::transitivity:
            // The path has to run the same way as the modelled tie: ego -> k -> i for an outgoing
            // one, i -> k -> ego for an incoming one. Cycles below use the opposite path.
            return incoming ? any_third(i, [&](int k) { return is_tie(t, k, ego); })
                            : any_third(ego, [&](int k) { return is_tie(t, k, i); });
        case ChangeVariable::cycles:
            return incoming ? any_third(ego, [&](int k) { return is_tie(t, k, i); })
                            : any_third(i, [&](int k) { return is_tie(t, k, ego); });
        case ChangeVariable::categorical_homophily:
            return attribute_pair([](float a, float b) { return NearlyEqual(a, b) ? 1.0 : 0.0; });
        case ChangeVariable::friend_of_friends: {
            int alters = 0, linked = 0;
            for (int j = 1; j <= n_; ++j) {
                // Only ego's ties in the modelled direction count, but their link to i may run
                // either way. Three linked out of four give 0.75; an ego without other ties gives
                // missing, as there is no share to take.
                if (j == ego || j == i || !(incoming ? is_tie(t, j, ego) : is_tie(t, ego, j))) continue;
                ++alters;
                linked += either_way(t, j, i);
            }
            return alters > 0 ? static_cast<double>(linked) / alters : missing;
        }
        case ChangeVariable::status_seeking: return attribute_pair([](float a, float b) { return b > a ? 1.0 : 0.0; });
        case ChangeVariable::status_difference:
            return attribute_pair([](float a, float b) { return static_cast<double>(b) - a; });
        case ChangeVariable::simmelian_ties: {
            if (!(incoming ? is_tie(t, ego, i) : is_tie(t, i, ego))) return 0;
            // The third node needs ties both ways with ego and with i; the arc ego -> k is given
            // by the list searched.
            return any_third(ego, [&](int k) { return is_tie(t, k, ego) && is_tie(t, k, i) && is_tie(t, i, k); });
        }
        case ChangeVariable::status_of_alters: return attribute_pair([](float, float b) { return b; });
        case ChangeVariable::k_reach:
        case ChangeVariable::betweenness: break;
    }
    return missing;
}

ChangeCaseTable ChangeCases::cases(int ego, int first, int last) const {
    check_index(ego, n_);
    // The last transition ends in slice last + 1, so four slices allow transitions 1 to 3.
    if (first < 1 || last >= slices_ || first > last) throw Error("ERROR: No such transitions.");
    const int rows = (last - first + 1) * n_;
    const auto& variables = options_.variables;
    ChangeCaseTable table{tevec(rows, missing), tsmat(rows, static_cast<int>(variables.size()), missing)};
    for (int t = first; t <= last; ++t) {
        // With n = 5 and first = 2, alter 4 of transition 3 gets row 5 + 4 = 9.
        const int offset = (t - first) * n_;
        for (int j = 1; j <= n_; ++j) {
            if (j == ego) continue;
            table.dv[offset + j] =
                options_.ties == ModelledTies::incoming ? dependent(t, j, ego) : dependent(t, ego, j);
        }
        for (int c = 1; c <= table.variables.nc(); ++c) {
            const ChangeVariable variable = variables[c - 1];
            double before = 0;
            // Ego's present value is worked out once per slice, as the change for each alter is
            // measured against it.
            if (variable == ChangeVariable::k_reach) before = getreachfrom(graphs_[t], ego, std::max(options_.k, 0));
            if (variable == ChangeVariable::betweenness) before = getbetweennessof(graphs_[t], ego);
            for (int i = 1; i <= n_; ++i) {
                if (i == ego) continue;
                float& cell = table.variables(offset + i, c);
                if (variable == ChangeVariable::intercept) {
                    cell = 1;
                    continue;
                }
                const bool is_tied = tied(t, ego, i);
                // Formation takes only absent ties and dissolution only present ones; `change`
                // takes both.
                const bool applies =
                    options_.process == TieProcess::change || (options_.process == TieProcess::formation) != is_tied;
                if (!applies) continue;
                if (is_structural(variable)) {
                    cell = static_cast<float>(arc_change(variable, t, ego, i, before));
                    continue;
                }
                const double f = base_quantity(variable, t, ego, i);
                // For a present tie the change is its loss, so what it gives counts negative: a
                // tie that closes a transitive path scores -1, an absent one that would do so
                // scores 1. Missing is tested first so that its mark is not negated. The
                // structural variables above already carry their sign.
                cell = static_cast<float>(is_missing(f) ? missing : is_tied ? -f : f);
            }
        }
    }
    return table;
}

tdvec average_points(const ChangeCaseTable& table) {
    tdvec points(table.variables.nc(), missing);
    for (int c = 1; c <= table.variables.nc(); ++c) {
        tunivariate changed, unchanged;
        for (int row = 1; row <= table.dv.n(); ++row) {
            const float x = table.variables(row, c);
            if (is_missing(x) || is_missing(table.dv[row])) continue;
            (table.dv[row] > 0 ? changed : unchanged).addcase(x);
        }
        const tstatsrec a = changed.calc(), b = unchanged.calc();
        // A difference needs at least one case of either kind. Changed values 1, 1, 0 and
        // unchanged 0, 1 give 2/3 - 1/2, about 0.17.
        if (a.n > 0.0000001 && b.n > 0.0000001) points[c] = a.mean - b.mean;
    }
    return points;
}

ChangeRegression regress_changes(const ChangeCaseTable& table) {
    ChangeRegression fit;
    std::vector<int> complete;
    for (int row = 1; row <= table.dv.n(); ++row) {
        if (!table.incomplete(row)) complete.push_back(row);
    }
    const int p = table.variables.nc();
    fit.cases = static_cast<int>(complete.size());
    tsmat x(fit.cases, p);
    tevec y(fit.cases);
    for (int r = 1; r <= fit.cases; ++r) {
        const int row = complete[r - 1];
        y[r] = table.dv[row];
        // Dependent values are 0 or 1, so the sum is the number of changes among the complete
        // cases.
        fit.changes += y[r];
        for (int c = 1; c <= p; ++c) x(r, c) = table.variables(row, c);
    }
    if (fit.cases < 2 || p == 0) return fit;
    try {
        OlsFit ols = OlsRegressionStandardized(x, y);
        fit.rsquare = ols.rsquare;
        // The coefficients stay empty when there is no R-square, so a caller has to look at
        // `rsquare` first.
        if (!is_missing(fit.rsquare)) {
            fit.coefficients = std::move(ols.coefficients);
            fit.standardized = std::move(ols.standardized);
        }
    } catch (const NoConvergence&) {
        fit.rsquare = missing;
    }
    return fit;
}

}  // namespace kovalt
