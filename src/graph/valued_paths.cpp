#include "graph/valued_paths.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "core/recode.h"
#include "core/transpose.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr float no_path = std::numeric_limits<float>::infinity();

int order_of(const tmat& m) { return std::min(m.nr(), m.nc()); }

bool is_present(float cell) { return !is_missing(cell); }

/// Offers every cell the path through each node in turn: cell = relax(cell, first leg, second leg). With the diagonal
/// excluded, the three nodes are all different. A first leg that is not `passable` is skipped.
template <class Passable, class Relax>
void floyd(tsmat& m, Diagonal diagonal, Passable passable, Relax relax) {
    const int n = order_of(m);
    const bool distinct = diagonal == Diagonal::excluded;
    for (int via = 1; via <= n; ++via) {
        checkpoint(via - 1, n);
        const std::span<const float> second = m.row(via);
        for (int from = 1; from <= n; ++from) {
            const float first = m(from, via), loop = m(from, from);
            if (!passable(first) || (distinct && from == via)) continue;
            // Undoing two cells afterwards leaves a loop without tests, which the compiler vectorizes.
            const std::span<float> cells = m.row(from);
            for (int to = 0; to < n; ++to) cells[to] = relax(cells[to], first, second[to]);
            if (distinct) m(from, via) = first, m(from, from) = loop;
        }
    }
}

double apply(PathOperator op, double a, double b) {
    switch (op) {
        case PathOperator::minimum: return std::min(a, b);
        case PathOperator::maximum: return std::max(a, b);
        case PathOperator::sum: return a + b;
        case PathOperator::product: break;
    }
    return a * b;
}

/// The square of ties, with `no_path` for the other cells and 0 on the diagonal.
tsmat tie_lengths(const tmat& m) {
    const int n = order_of(m);
    tsmat lengths(n, n);
    std::vector<double> cells(m.nc());
    for (int i = 1; i <= n; ++i) {
        m.getrow(i, cells);
        for (int j = 1; j <= n; ++j) lengths(i, j) = is_tie(cells[j - 1]) ? static_cast<float>(cells[j - 1]) : no_path;
        lengths(i, i) = 0;
    }
    return lengths;
}

/// How far apart, as a share of their size, single-precision cells can put the values of two equally good paths.
double rounding_of(PathOperator combine) {
    constexpr double epsilon = std::numeric_limits<float>::epsilon();
    if (combine == PathOperator::sum) return epsilon;
    return combine == PathOperator::product ? 4 * epsilon : 0;
}

bool differs_beyond_rounding(double a, double b, PathOperator combine) {
    return std::abs(a - b) > rounding_of(combine) * std::min(std::abs(a), std::abs(b));
}

/// The recurrence over path lengths: round h finds the best values with at most h arcs. The count of a node is the last
/// round that really improved it; `counts` starts at n.
void count_optimal_edges(const tsmat& m, const Graph& ties, PathAlgebra algebra, int source, std::span<int> counts) {
    const int n = ties.n();
    tdvec best(n), counted(n);
    tivec improved_in(n);
    std::vector<std::pair<int, double>> frontier{{source, 0}};
    std::vector<int> improved;
    counts[source - 1] = 0;
    for (int round = 1; round < n && !frontier.empty(); ++round) {
        checkpoint(source - 1, n);
        improved.clear();
        for (const auto& [from, so_far] : frontier) {
            for (const int to : ties.getalters(from)) {
                if (to == source || to == from) continue;
                double value = from == source ? m(from, to) : apply(algebra.combine, so_far, m(from, to));
                if (improved_in[to] != 0) {
                    value = apply(algebra.choose, value, best[to]);
                    if (value == best[to]) continue;
                }
                best[to] = value;
                if (std::exchange(improved_in[to], round) != round) improved.push_back(to);
            }
        }
        frontier.clear();
        for (const int node : improved) {
            frontier.emplace_back(node, best[node]);
            if (counts[node - 1] != n && !differs_beyond_rounding(best[node], counted[node], algebra.combine)) continue;
            counts[node - 1] = round;
            counted[node] = best[node];
        }
    }
}

}  // namespace

Distances<float> FloydDistances(const tmat& lengths, UnreachedCode unreached) {
    Distances<float> result{tie_lengths(lengths)};
    if (std::ranges::all_of(result.d.cells(), [](float x) { return x == no_path || x == 0 || x == 1; })) {
        const Graph graph(std::exchange(result.d, {}));
        return getdistances<float>(graph, unreached);
    }
    FloydMinPlus(result.d);
    result.unreachable = std::ranges::count(result.d.cells(), no_path);
    std::ranges::replace(result.d.cells(), no_path, static_cast<float>(unreached.value_or(result.d.nr())));
    return result;
}

void ConvertToGeodesicDistances(tsmat& m) {
    check_square(m);
    setdiagonal(m, 0);
    // A missing cell takes part as a length beyond all others.
    const auto has_length = [](float cell) { return cell > 0; };
    floyd(m, Diagonal::included, has_length, [&](float cell, float first, float second) {
        const float path = first + second;
        return has_length(second) && (cell == 0 || cell > path) ? path : cell;
    });
    std::ranges::replace(m.cells(), 0.0f, static_cast<float>(m.nr()));
    setdiagonal(m, 0);
}

void FloydMinPlus(tsmat& m) {
    floyd(m, Diagonal::included, is_present,
          [](float cell, float first, float second) { return std::min(cell, first + second); });
}

void FloydPathAlgebra(tsmat& m, PathAlgebra algebra) {
    floyd(m, Diagonal::excluded, is_present, [algebra](float cell, float first, float second) {
        if (is_missing(second)) return cell;
        const double path = apply(algebra.combine, first, second);
        return static_cast<float>(is_missing(cell) ? path : apply(algebra.choose, path, cell));
    });
}

timat OptimalPathEdgeCounts(const tsmat& m, PathAlgebra algebra) {
    const Graph ties(m, [](float cell) { return cell != 0 && !std::isnan(cell); });
    timat counts(ties.n(), ties.n(), ties.n());
    for (int source = 1; source <= ties.n(); ++source)
        count_optimal_edges(m, ties, algebra, source, counts.row(source));
    return counts;
}

}  // namespace kovalt
