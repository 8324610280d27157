/*
 * Computes brokerage, structural hole, cohesion and tie change measures of networks, one command
 * for each. A command reads its words from the Call in a fixed order, opens its dataset, and
 * either replaces each matrix by a table of scores or collects one column for each matrix. The
 * helpers above the commands do the work for one ego, one matrix or one pair of waves, and their
 * results are matched to labels by position. The two eigenvector commands differ in the terms they
 * build and share one power iteration.
 */
#include <cmath>

#include <fmt/format.h>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "base/comparison.h"
#include "base/keywords.h"
#include "core/columns.h"
#include "core/matrix_tests.h"
#include "core/node_list_conversion.h"
#include "core/node_list_editing.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "graph/brokerage_scores.h"
#include "graph/cohesion_measures.h"
#include "graph/degrees.h"
#include "graph/distances.h"
#include "graph/ego_brokerage.h"
#include "graph/ego_holes.h"
#include "graph/ego_network.h"
#include "graph/psi.h"
#include "graph/reciprocity.h"
#include "numeric/linear/power_iteration.h"
#include "platform/progress.h"

namespace kovalt::algebra {
namespace {

/// The nodes of a network: the smaller of its sides, none where it has no rows or no columns.
int node_count(const tmat& m) { return std::min(m.nr(), m.nc()); }

/// The comparison, as a word or a symbol, and then its value.
struct Cut {
    Comparison comparison;
    double value;
};

// The comparison has to be read first, because it stands before the number in the line. Either may
// be left out and then takes the caller's default.
Cut read_cut(Call& call, Comparison otherwise, double value) {
    const Comparison comparison = call.comparison().value_or(otherwise);
    return {comparison, call.number_or(value)};
}

/// The principal vector of y(k) = the sum over the terms (i, p, value) of matrix k of value x(i) x(p).
struct Term {
    int i, p;
    double value;
};

// The list at index k - 1 belongs to node k, and the number of lists is the number of nodes. A
// term (2, 3, 0.5) adds 0.5 * 2 * 4 = 4 to its node when x(2) is 2 and x(3) is 4. Both factors
// come from the vector of the previous pass, so the update is quadratic, not a plain matrix
// product.
tsmat principal_vector(const std::vector<std::vector<Term>>& terms, int limit, const tstrvec& labels,
                       const std::string& column) {
    const int n = static_cast<int>(terms.size());
    const PrincipalEigenvector found = PowerIteration(n, limit, [&](const tdvec& x) {
        tdvec y(n);
        for (int k = 1; k <= n; ++k) {
            for (const Term& term : terms[k - 1]) y[k] += term.value * x[term.i] * x[term.p];
        }
        return y;
    });
    tsmat result;
    storecol(result, 1, found.vector, column);
    result.rdvn = labels;
    return result;
}

/// rsh and cbet: a word that asks for normalized scores, and one that names a direction, in either order.
struct HoleWords {
    bool normalized = false;
    TieDirection direction = TieDirection::out;
};

// Both words are read before either is tested, which is what lets them come in either order. If
// both name a direction the first one counts, and if neither does it is outward.
HoleWords hole_words(Call& call) {
    const std::string first = call.word(), second = call.word();
    return {MatchKeywords(first, "norm") || MatchKeywords(second, "norm"),
            ParseTieDirection(first).value_or(ParseTieDirection(second).value_or(TieDirection::out))};
}

/// One column of scores for each matrix, labelled `single` for a dataset of one matrix.
template <class Scores>
void scores_by_matrix(Call& call, const std::string& single, Scores scores) {
    tsmatds m = call.open();
    tsmat result;
    result.rdvn = m.rdvn;
    for (const int k : m.matrices()) storecol(result, k, scores(m), m.nm() == 1 ? single : m.mdvn.labelget(k));
    // Without matrices the loop stores no column, so the result is given its rows here and matches
    // the row labels.
    if (m.nm() == 0) result.allocsize(m.nr(), 0);
    save_dataset(call.output, result);
}

// The order is that of the values in ego_holes_row; a column added or moved here has to change
// there too, including the indices used for an ego with one alter.
constexpr std::array<const char*, 12> hole_columns = {"Degree",     "RawConstraint", "ConstraintSqr", "EffSize",
                                                      "Efficiency", "Redundancy",    "Hierarchy",     "Directs",
                                                      "Indirects",  "OpenTriads",    "ClosedTriads",  "Density"};

/// Of the ego in row 1, its alters in the other rows.
std::array<double, 12> ego_holes_row(const tsmat& egonet) {
    const int alters = egonet.nr() - 1;
    std::array<double, 12> row;
    row.fill(missing);
    row[0] = alters;
    // With a single alter both constraints, effective size, efficiency and directs are 1. Measures
    // that need a pair of alters stay missing, and an ego without alters keeps only its degree of
    // 0.
    if (alters == 1) row[1] = row[2] = row[3] = row[4] = row[7] = 1;
    if (alters < 2) return row;

    const EgoHoles holes = HoleMeasures(egonet, HolesModel::ego_network).of(1);
    double redundancy = 0, investment = 0;
    for (const EgoHoles::Alter& alter : holes.alters) {
        redundancy += alter.redundancy;
        investment += alter.investment;
    }
    double closed = 0;
    for (int j = 2; j <= egonet.nr(); ++j) {
        // Each pair of alters is visited once, and a tie in one direction is enough to close it.
        // Both indices start at 2 to leave the ego out.
        for (int k = 2; k < j; ++k) closed += double{zero_if_missing(egonet(j, k))} + zero_if_missing(egonet(k, j)) > 0;
    }
    const double size = alters - redundancy;
    // Four alters with redundancy 1.5 and 2 closed pairs give size 2.5, efficiency 0.625, density
    // 1.5 / 3 = 0.5 and 6 - 2 = 4 open triads. The early return above guarantees at least two
    // alters, so no divisor here is zero.
    row = {static_cast<double>(alters),
           investment,
           holes.constraint,
           size,
           size / alters,
           redundancy,
           holes.constraint > 0 ? holes.hierarchy : missing,
           investment - holes.indirect,
           holes.indirect,
           alters * (alters - 1) / 2.0 - closed,
           closed,
           redundancy / (alters - 1)};
    return row;
}

// These labels go with the values of cohesion_column by position, so both lists must keep the same
// order and length.
constexpr std::array<const char*, 18> cohesion_rows = {
    "Avg Degree",  "Indeg H-Index",   "Deg Centralization", "Out-Central",   "In-Central",
    "Density",     "Components",      "Component Ratio",    "Connectedness", "Fragmentation",
    "Closure",     "Avg Distance",    "SD Distance",        "Diameter",      "Breadth",
    "Compactness", "Arc Reciprocity", "Dyad Reciprocity"};

// The list is taken by value, so dropping the self-ties leaves the caller's list as it was. Below
// two nodes the degree measures are 0, the number of components is the number of nodes, and
// everything else is missing.
std::array<double, 18> cohesion_column(tnodelist list) {
    removereflexiveties(list);
    const int n = list.nr();
    std::array<double, 18> column;
    column.fill(missing);
    if (n < 2) {
        column[0] = column[1] = column[2] = 0;
        column[6] = n;
        return column;
    }
    const CohesionMeasures measures = cohesion_measures(list);
    const DegreeCentralization centralization = getdegcentralization(list);
    const Reciprocity reciprocity = getreciprocity(list);
    column = {measures.average_degree,
              static_cast<double>(measures.h_index),
              centralization.undirected,
              centralization.out,
              centralization.in,
              measures.density,
              static_cast<double>(measures.components),
              measures.component_ratio,
              measures.connectedness,
              measures.fragmentation,
              measures.closure,
              measures.average_distance,
              measures.sd_distance,
              measures.diameter,
              measures.breadth,
              measures.compactness,
              reciprocity.arc,
              reciprocity.dyad};
    return column;
}

enum class TieChange { lost, kept, formed };

/// Marks the nodes that are absent from a wave, those with a missing cell in their row: all their cells go missing.
void blank_absent_nodes(tsmat& wave) {
    const int n = wave.nr();
    // Absence is settled for all nodes before any cell is blanked. In a single pass, the cells
    // blanked for one absent node would make the nodes after it look absent as well. With only
    // cell (2, 3) of three nodes missing, node 2 loses its row and column while the ties between 1
    // and 3 stay.
    tbvec absent(n);
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= n; ++k) absent[j] = absent[j] || (k != j && wave.isna(j, k));
    }
    for (int j = 1; j <= n; ++j) {
        for (int k = 1; k <= n; ++k) {
            if (j != k && (absent[j] || absent[k])) wave(j, k) = missing_as<float>;
        }
    }
}

// A cell is 0 or 1 only where the change was possible, and missing elsewhere. A tie present in
// both waves gives 1 for kept, 0 for lost and missing for formed; a pair tied only in the second
// gives 1 for formed and missing for the other two. The mean of the cells present is therefore the
// rate of that change.
tsmat tie_changes(const tsmat& a, const tsmat& b, TieChange change) {
    const int n = a.nr();
    tsmat result(n, n, missing_as<float>);
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j || a.isna(i, j) || b.isna(i, j)) continue;
            const bool was = a(i, j) > 0, tied = b(i, j) > 0;
            if (change == TieChange::formed) {
                if (a(i, j) < 1e-7f) result(i, j) = tied;
            } else if (was) {
                result(i, j) = change == TieChange::kept ? tied : b(i, j) < 1e-7f;
            }
        }
    }
    return result;
}

}  // namespace

void AlgBrokerage(Call& call) {
    tsmatds m = call.open();
    transform_matrices(m, call.output, [](tsmat& x) {
        tsmat table = BrokerageConcentration(x);
        // The labels are taken from x before the table replaces it.
        table.rdvn = x.rdvn;
        table.title = "Brokerage Concentration";
        x = std::move(table);
    });
    if (call.in_batch) return;
    for (const std::string_view line :
         {"  AllBrokers = Total # of times there is a broker between ego and someone else (B-C pairs)",
          "  Distinct   = # of unique persons that serve as broker for ego (Bs)",
          "  DistBCs    = # of times ego has B-C pair where both B and C occur only that once",
          "  Brokered   = Number of distinct nodes that ego reaches through a broker (Cs)",
          "  wBrokered  = Number of distinct nodes that ego reaches through a broker, weighted inversely by the "
          "number of brokers",
          "  Concentration = 1 - Distinct/Allbrokers",
          "  Homogeneity = Extent a few brokers used more than others: 1 minus Blau heterogeneity",
          "  Reachin2   = No of distinct nodes ego reaches in 1 or 2 steps", "  PctDirect  = Outdegree/ReachIn2",
          "  PctBrokered = Brokered/ReachIn2"}) {
        call.log.put(line);
    }
}

void AlgBrokerageChange(Call& call) {
    const tsmat3 x = call.load<tsmat3>();
    const int n = node_count(x);
    // Level t + 1 holds the step from wave t to wave t + 1, so the first level has no step before
    // it and stays missing. The nine columns must agree with brokerage_change_columns.
    tsmat3 result(n, 9, x.nm(), missing_as<float>);
    for (int t = 1; t < x.nm(); ++t) {
        checkpoint(t, x.nm());
        result.level(t + 1) = BrokerageChangeStep(x.level(t), x.level(t + 1));
    }
    result.rdvn = x.rdvn;
    result.mdvn = x.mdvn;
    for (const char* label : brokerage_change_columns) result.cdvn.append(label);
    save_dataset(call.output, result);
}

void AlgEgoDensity(Call& call) {
    const std::string source = word_or_syntax(
        call, {"Syntax is <outfile> = egodensity(<infile><operator><value>)", "Example: y = egodensity(orchard eq 2)",
               "  This would yield density of ties among nodes exactly 2 links away from ego"});
    if (source.empty()) return;
    const Cut cut = read_cut(call, Comparison::equal, 1);
    tsmatds m = open_dataset(source);
    tsmat result(m.calcn(), 0);
    for (const int k : m.matrices()) {
        const Graph graph(m);
        const int n = graph.n();
        const timat d = getdistances(graph).d;
        tsvec density(m.calcn(), missing_as<float>);
        for (int j = 1; j <= std::min(n, density.n()); ++j) {
            tivec alters;
            for (int k2 = 1; k2 <= n; ++k2) {
                // A shortest path among n nodes has at most n - 1 steps, so a distance of n or
                // more is no path. Without this test, a cut such as "greater than 1" could take in
                // nodes that the ego cannot reach.
                if (k2 != j && d(j, k2) < n && satisfies(d(j, k2), cut.comparison, cut.value)) alters.append(k2);
            }
            // Fewer than two alters form no pair, so the density stays missing instead of dividing
            // by zero.
            if (alters.n() < 2) continue;
            std::int64_t ties = 0;
            for (const int l : alters) {
                // Pairs are ordered, with a tie from l to a counted apart from one from a to l.
                // Three alters with two such ties give 2 / 6.
                for (const int a : alters) ties += a != l && d(l, a) == 1;
            }
            density[j] =
                static_cast<float>(static_cast<double>(ties) / (static_cast<double>(alters.n()) * (alters.n() - 1)));
        }
        storecol(result, k, density, m.mdvn.labelget(k));
    }
    result.rdvn = m.rdvn;
    save_dataset(call.output, result);
}

void AlgThreeWayEigen(Call& call) {
    const std::string source = call.required();
    tsmat3 t;
    try {
        t = load_dataset<tsmat3>(source);
    } catch (const FileError&) {
        throw Error("Unable to open " + source);
    }
    const int n = node_count(t);
    // Matrix k supplies the terms of node k, so there must be one for each node. Matrices beyond
    // the n-th are not used.
    if (t.nm() < n)
        throw Refusal(
            fmt::format("ERROR: {} holds {} matrices; a three-way array of {} nodes needs {}.", source, t.nm(), n, n));
    std::vector<std::vector<Term>> terms(n);
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= n; ++i) {
            for (int p = 1; p <= n; ++p) {
                const float cell = zero_if_missing(t(k, i, p));
                // Zero cells would add nothing to the sums, and leaving them out saves work in
                // every pass of the iteration.
                if (cell != 0) terms[k - 1].push_back({i, p, cell});
            }
        }
    }
    save_dataset(call.output, principal_vector(terms, 100, t.rdvn, "3dEigenVec"));
}

void AlgEigenBroker(Call& call) {
    const std::string source = call.required();
    const int limit = parse_integer(call.word()).value_or(100);
    tsmat a;
    try {
        a = missing_as_zero(load_dataset(source));
    } catch (const FileError&) {
        throw Error("Unable to open " + source);
    }
    const int n = node_count(a);
    const Graph out(a, [](float cell) { return cell != 0; });
    const Graph in = out.reversed();
    // The two-paths i -> k -> p through each k, discounted by a direct tie from i to p.
    std::vector<std::vector<Term>> terms(n);
    for (int k = 1; k <= n; ++k) {
        for (const int i : in.getalters(k)) {
            for (const int p : out.getalters(k)) {
                // With 0 and 1 cells a direct tie from i to p cancels the term; a direct tie of
                // 0.25 between two ties of 1 leaves 0.75. The bounds keep out nodes past the
                // smaller side of a matrix that is not square, which have no entry in the vector.
                if (i <= n && p <= n) terms[k - 1].push_back({i, p, (1.0 - a(i, p)) * a(i, k) * a(k, p)});
            }
        }
    }
    save_dataset(call.output, principal_vector(terms, limit, a.rdvn, "EigenBroker"));
}

void AlgRsh(Call& call) {
    tsmatds m = call.open();
    const HoleWords words = hole_words(call);
    tsmat scores;
    scores.rdvn = m.rdvn;
    tsmat3 pairs(m.calcn(), m.calcn(), m.nm());
    for (const int k : m.matrices()) {
        ReinforcedHoles holes = ReinforcedStructuralHoles(m, words.direction, normalized_if(words.normalized));
        storecol(scores, k, holes.scores, m.nm() == 1 ? "RSH" : m.mdvn.labelget(k));
        pairs.level(k) = std::move(holes.pairs);
    }
    pairs.copylabels(m);
    pairs.title = m.title;
    save_dataset(call.output, scores);
    // The pair values go to a second dataset under a fixed name, one level for each matrix,
    // whatever output name the line gives.
    save_dataset("ab", pairs);
}

void AlgCBet(Call& call) {
    scores_by_matrix(call, "cBet", [](const tsmat& m) { return CBetScores(m); });
}

void AlgPsi(Call& call) {
    const std::string source = word_or_syntax(
        call, {"Syntax is <outfile> = psi(<infile> [<beta>] [<maxit>])", "As in -->power = psi(orchard 0.8 5)"});
    // An empty name ends the command before the remaining words are read or a file is opened.
    if (source.empty()) return;
    const float beta = static_cast<float>(call.number_or(1));
    const int passes = parse_integer(call.word()).value_or(1);
    const tsmat m = load_dataset(source);
    tnodelist list = nodelist_of(m);
    list.rdvn = m.rdvn;
    list.cdvn = m.cdvn;
    tsmat result;
    storecol(result, 1, PsiScores(list, beta, passes), "PSI");
    result.rdvn = m.rdvn;
    save_dataset(call.output, result);
}

// Cell (i, j) counts the alters of j that i does not have, i itself left out. If node 1 has alters
// 2 and 3, and node 6 has 3, 4 and 5, then (1, 6) is 2 and (6, 1) is 1, so the result need not be
// symmetric.
void AlgCommonAlter(Call& call) {
    const tsmat m = call.load();
    const tnodelist list = nodelist_of(m);
    const int n = list.nr();
    timat result(n, n);
    tbvec mine(list.nc());
    for (int i = 1; i <= n; ++i) {
        for (const int alter : list.getalters(i)) mine[alter] = true;
        for (int j = 1; j <= n; ++j) {
            for (const int alter : list.getalters(j)) result(i, j) += !mine[alter] && alter != i;
        }
        // Only the marks set for this node are cleared, which is cheaper than resetting the whole
        // vector. A mark left behind would hide that alter from the counts of the following nodes.
        for (const int alter : list.getalters(i)) mine[alter] = false;
    }
    result.rdvn = result.cdvn = m.rdvn;
    save_dataset(call.output, result, datatype_of<int>);
}

void AlgHoles(Call& call) {
    tsmatds m = call.open("Syntax is <outfile> = holes(<infile> [<method>])");
    const TieDirection direction = ParseTieDirection(call.word()).value_or(TieDirection::either);
    transform_matrices(m, call.output, [&](tsmat& x) {
        const Graph neighborhoods = Graph(x, EgoNetTie).neighborhoods(direction);
        const int n = x.calcn();
        tsmat table(n, 12);
        tsmat egonet;
        for (int ego = 1; ego <= n; ++ego) {
            checkpoint(ego - 1, n);
            // The ego has to come first in this list, because ego_holes_row takes row 1 for the
            // ego and counts the other rows as alters.
            tivec nodes = SelectEgoNetwork(neighborhoods, ego);
            copyvaldsl(egonet, x, nodes, nodes);
            copyvec2row(table, ego, ego_holes_row(egonet));
        }
        for (const char* label : hole_columns) table.cdvn.append(label);
        table.rdvn = x.rdvn;
        // The matrix may be replaced only after the last ego, since each ego network is cut out of
        // its original values.
        x = std::move(table);
    });
}

void AlgCohesion(Call& call) {
    tsmatds m = call.open("Syntax is <outfile> = cohesion(<infile>])");
    tsmat result(18, m.nm());
    // Each matrix fills one column, so the labels of the matrices become the column labels below.
    for (const int k : m.matrices()) storecol(result, k, cohesion_column(nodelist_of(m)));
    for (const char* label : cohesion_rows) result.rdvn.append(label);
    result.cdvn = m.mdvn;
    result.title = "Whole network measures";
    save_dataset(call.output, result);
}

void AlgTieChange(Call& call) {
    tsmat3 x = call.load<tsmat3>("Syntax is -><outfile> = change(<network> NEW|LOST|KEPT)");
    const std::string kind = call.word();
    // A word that matches neither pattern, "NEW" among them, asks for formed ties.
    const TieChange change = MatchKeywords(kind, "lost")   ? TieChange::lost
                             : MatchKeywords(kind, "kept") ? TieChange::kept
                                                           : TieChange::formed;
    // This has to precede the blanking, which uses the number of rows as the bound for columns
    // too.
    if (!x.IsSquare()) throw Error("Matrix must be square.");
    // All waves are blanked before any two are compared, so a node absent from either wave has
    // missing changes for that pair.
    for (tsmat& wave : x.levels()) blank_absent_nodes(wave);

    const auto wave_label = [&](int t) {
        const std::string label = x.mdvn.labelget(t);
        return label.empty() ? std::to_string(t) : label;
    };
    // A dataset holds at least one matrix, and there is no change to put in it.
    if (x.nm() < 2) throw Refusal("ERROR: Tie changes need at least two waves.");
    DatasetWriter writer(call.output);
    for (int t = 1; t < x.nm(); ++t) {
        tsmat changes = tie_changes(x.level(t), x.level(t + 1), change);
        changes.rdvn = changes.cdvn = x.rdvn;
        // Waves without labels are named by their numbers, so the first matrix is then "2 - 1".
        writer.append(changes, wave_label(t + 1) + " - " + wave_label(t));
    }
    tsmat description(x.nr(), x.nc());
    description.rdvn = description.cdvn = x.rdvn;
    // One matrix was written for each pair of successive waves, one fewer than there are waves.
    description.setnm(x.nm() - 1);
    writer.finish(description);
}

void AlgTieCount(Call& call) {
    tsmatds m = call.open("Syntax is <outfile> = numties(<infile>])");
    const Cut cut = read_cut(call, Comparison::greater, 0);
    const Diagonal diagonal = Is1mode(m) ? Diagonal::excluded : Diagonal::included;
    tsmat result(2, m.nm());
    for (const int k : m.matrices()) {
        std::int64_t cells = 0, ties = 0;
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= m.nc(); ++j) {
                // Cells skipped here leave the denominator as well. A one-mode network of 3 nodes
                // with one missing tie has 5 cells, so 2 ties give a density of 0.4.
                if ((i == j && diagonal == Diagonal::excluded) || m.isna(i, j)) continue;
                ++cells;
                ties += satisfies(m(i, j), cut.comparison, cut.value);
            }
        }
        result(1, k) = static_cast<float>(ties);
        // When no cell could be counted the number of ties is 0, but the density is missing.
        result(2, k) = cells > 0 ? static_cast<float>(static_cast<double>(ties) / cells) : missing_as<float>;
    }
    result.rdvn = tstrvec{"nties", "density"};
    result.cdvn = m.mdvn;
    save_dataset(call.output, result);
}

}  // namespace kovalt::algebra
