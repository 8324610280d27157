/*
 * Compares the average distance in a network with that in random networks of as many nodes and
 * ties. RandomDistancesCommand loads or draws the observed network, measures it with
 * statistics_of, and then measures each sample in the same way. Only connected samples enter the
 * tallies and the saved table. Averages are compared through AverageDistance as exact fractions,
 * so that a sample exactly as good as the observed network is counted as equal.
 */
#include "algebra/random_distances.h"

#include <cmath>
#include <compare>
#include <cstdint>

#include <fmt/format.h>

#include "base/keywords.h"
#include "base/statistics.h"
#include "core/submatrix.h"
#include "graph/distances.h"
#include "numeric/linear/symmetric_eigen.h"
#include "numeric/random/generators.h"
#include "numeric/random/permutations.h"
#include "platform/progress.h"
#include "platform/user.h"
#include "report/matrix_printer.h"

namespace kovalt::algebra {
namespace {

constexpr std::string_view syntax = "Syntax is DIST1 <datasetname> <# graphs> or DIST1 RANDOM <n> <t> <graphs>";

int whole_number(const std::string& word) {
    const std::optional<int> number = parse_integer(word);
    if (!number || *number < 0) throw Refusal("Not a valid integer: " + word);
    return *number;
}

/// The mean of whole distances, held as their sum and count so that equal means are equal whatever order the
/// distances were added in. Without any pair it has no mean, and stands above every mean.
struct AverageDistance {
    std::int64_t total = 0;
    std::int64_t pairs = 0;

    double value() const { return pairs > 0 ? static_cast<double>(total) / static_cast<double>(pairs) : missing; }

    friend std::strong_ordering operator<=>(const AverageDistance& a, const AverageDistance& b) {
        // false orders before true, so the side that has pairs is the smaller, and two sides
        // without pairs are equal.
        if (a.pairs == 0 || b.pairs == 0) return (a.pairs == 0) <=> (b.pairs == 0);
        __extension__ using Wide = __int128;
        // Multiplying crosswise avoids a division and its rounding: 4/3 against 8/6 compares 4 * 6
        // with 8 * 3, both 24. The order holds because both counts are positive here, and 128 bits
        // have room for the product of any two 64-bit numbers.
        return static_cast<Wide>(a.total) * b.pairs <=> static_cast<Wide>(b.total) * a.pairs;
    }
};

struct NetworkStatistics {
    double density = 0;
    int ties = 0;
    double degree_sd = 0;
    bool connected = true;
    AverageDistance average;
    double spread = missing;
    tsmat distances;
};

/// Ties are the cells above 0; distances count arcs, and a pair without a path leaves the network disconnected.
NetworkStatistics statistics_of(const tsmat& m) {
    const int n = m.nr();
    NetworkStatistics s;
    tunivariate cells, degrees;
    for (int i = 1; i <= n; ++i) {
        double degree = 0;
        for (int j = 1; j <= n; ++j) {
            const double x = m(i, j);
            if (is_valid_case(x)) degree += x;
            // Density and ties take only the cells above the diagonal, so a symmetric network has
            // each pair counted once. The degree sums the valid cells of the whole row.
            if (j > i) {
                cells.addcase(x);
                s.ties += is_valid_case(x) && x > 0 ? 1 : 0;
            }
        }
        degrees.addcase(degree);
    }
    s.density = cells.calc().mean;
    s.degree_sd = degrees.calc().sd;
    const Distances<float> d = getdistances<float>(Graph(m), 0);
    s.connected = d.unreachable == 0;
    tunivariate lengths;
    for (int i = 1; i <= n; ++i) {
        for (int j = i + 1; j <= n; ++j) {
            // Different nodes joined by a path are at least 1 apart, so a value of 0 or less is no
            // length and stays out of the total and the pair count alike.
            if (d.d(i, j) <= 0) continue;
            lengths.addcase(d.d(i, j));
            s.average.total += round_to_integer(d.d(i, j));
            ++s.average.pairs;
        }
    }
    s.spread = lengths.calc().sd;
    s.distances = d.d;
    return s;
}

std::string four(double x) { return FloatToStrPad(x, 0, 4); }

}  // namespace

void RandomDistancesCommand(Call& call) {
    const std::string first = call.word();
    if (first.empty()) throw Refusal(std::string(syntax));
    std::vector<std::pair<int, int>> pairs;
    tsmat observed;
    int graphs = 0;
    if (MatchKeywords(first, "@random")) {
        // Declarators are evaluated from left to right, so the first word is n and the second t.
        const int n = whole_number(call.word()), t = whole_number(call.word());
        graphs = whole_number(call.word());
        // The product is taken in double because it can exceed an int: 100000 nodes give almost 10
        // billion before the halving. With 5 nodes the limit is 10 ties.
        if (static_cast<double>(t) > static_cast<double>(n) * (n - 1) / 2)
            throw Refusal(fmt::format("ERROR: {} nodes have only {} pairs for {} ties.", n,
                                      static_cast<std::int64_t>(n) * (n - 1) / 2, t));
        for (int i = 1; i < n; ++i) {
            for (int j = i + 1; j <= n; ++j) pairs.emplace_back(i, j);
        }
        SystemRandomize();
        observed = converted<float>(RandomGraphFromPairs(n, pairs, t));
    } else {
        observed = load_dataset(first);
        if (!observed.IsSquare()) throw Refusal("ERROR: The network must be square.");
        graphs = whole_number(call.word());
        for (int i = 1; i < observed.nr(); ++i) {
            for (int j = i + 1; j <= observed.nr(); ++j) pairs.emplace_back(i, j);
        }
    }
    // A count of 0 asks for the default of 1000 samples.
    if (graphs == 0) graphs = 1000;
    const int n = observed.nr();
    if (n < 2) throw Refusal("ERROR: The network needs at least two nodes.");

    const NetworkStatistics seen = statistics_of(observed);
    call.log.put(fmt::format("Nties = {}", seen.ties));
    SystemRandomize();
    RestartSubtractiveRandom(-SystemRandomInRange(0, 31999));

    // Starts at 1 to stand for the observed network. If that is connected, it is also the first
    // sample and adds another 1, which is taken off at the end. With 1000 connected samples, 49 of
    // the 999 random ones being as small, the count is 51 and the proportion 50 / 1000 = 0.05.
    double equal_or_better = 1, better = 0;
    AverageDistance best = seen.average;
    int improvements = 0;
    tunivariate averages;
    bestimator paired;
    // Holds one row for each connected sample, its six values in the order of the column labels
    // given to results.
    std::vector<std::array<float, 6>> rows;
    for (int g = 1; g <= graphs; ++g) {
        checkpoint(g, graphs);
        const tsmat sample = g == 1 ? observed : converted<float>(RandomGraphFromPairs(n, pairs, seen.ties));
        if (g % 1000 == 0) {
            tsmat list(static_cast<int>(pairs.size()), 2);
            for (int p = 1; p <= list.nr(); ++p) {
                list(p, 1) = static_cast<float>(pairs[p - 1].first);
                list(p, 2) = static_cast<float>(pairs[p - 1].second);
            }
            display(call.log, list, {.w = 0, .d = 0});
        }
        const tevec values = SymmetricEigenDecompose(sample, Eigenvectors::not_wanted).values;
        // The rank of a symmetric matrix is the number of its eigenvalues other than 0, and the
        // tolerance absorbs rounding. A star of 4 nodes has the square root of 3, its negative and
        // two zeros, so its rank is 2.
        const int rank = static_cast<int>(std::ranges::count_if(values, [](double v) { return std::abs(v) >= 1e-4; }));
        const NetworkStatistics s = statistics_of(sample);
        if (s.ties != seen.ties) show_warning(fmt::format("nties {}", s.ties));
        // Past this point each sample has a path for every pair, so the averages all cover the
        // same number of pairs.
        if (!s.connected) continue;

        for (int i = 1; i <= n; ++i) {
            double total = 0;
            for (int j = 1; j <= n; ++j) total += s.distances(i, j);
            // The other n - 1 nodes are at least 1 away each, so this sum means that node i is
            // tied to all of them. The break shows the matrix once even if several nodes qualify.
            if (total == n - 1) {
                display(call.log, s.distances);
                call.log.put("dist: " + FloatToStr(s.average.value()));
                break;
            }
        }
        const double second = values.n() > 1 ? values[2] : 0;
        // The ratio is 0 where the second eigenvalue is not positive. A complete graph of 4 nodes
        // has 3 and three times -1, and so gets 0.
        rows.push_back({static_cast<float>(values[1]), static_cast<float>(second > 0 ? values[1] / second : 0),
                        static_cast<float>(rank), rank == 1 ? 1.0F : 0.0F, static_cast<float>(s.degree_sd),
                        static_cast<float>(s.average.value())});
        averages.addcase(s.average.value());
        paired.addcase(s.average.value(), s.degree_sd);
        equal_or_better += seen.average >= s.average ? 1 : 0;
        better += seen.average > s.average ? 1 : 0;
        if (best > s.average) {
            ++improvements;
            // Only the first nine improvements are saved, as distbest1 to distbest9, but best
            // keeps moving after that.
            if (improvements < 10) save_dataset(fmt::format("distbest{}", improvements), s.distances);
            best = s.average;
        }
    }
    const tstatsrec e = averages.calc();
    // A connected observed network is the first sample and has already been counted once.
    const double p = seen.connected ? (equal_or_better - 1) / e.n : equal_or_better / (e.n + 1);

    call.log.put("OBSERVED DATA (" + first + ")");
    call.log.put(fmt::format("# of vertices: {}", n));
    call.log.put(fmt::format("Number of ties: {}", seen.ties));
    call.log.put(fmt::format("Density of {} is: {}", first, four(seen.density)));
    call.log.put("Avg. Distance: " + four(seen.average.value()));
    call.log.put("SD of Distance: " + four(seen.spread));
    call.log.put("");
    call.log.put("RANDOMLY SELECTED GRAPHS");
    call.log.put(fmt::format("Sample size: {}", rows.size()));
    // The first number covers the connected samples only. The second starts from the observed
    // network, so it can be lower when that network is disconnected.
    call.log.put(fmt::format("Best avg. distance: {} {}", four(e.min), four(best.value())));
    call.log.put("Average of Avg. Distance: " + four(e.mean));
    call.log.put("Worst Avg. Distance: " + four(e.max));
    call.log.put("Corr of sd w/ dist: " + four(paired.calc().corr));
    call.log.put("Proportion with equally small avg. distance: " + four(p));
    call.log.put(fmt::format("Number of matrices with smaller distance: {}", better));
    call.log.put("Average of SD of Distance: " + four(e.sd));
    call.log.put("");
    // The report lines are in the log by now, so a refusal here holds back only the table.
    if (rows.empty()) throw Refusal("No graph was connected, so there are no distances to save.");
    tsmat results(static_cast<int>(rows.size()), 6);
    results.cdvn = {"Eigen1", "Ratio", "Rank", "Rank1", "DegSD", "Dist"};
    for (int r = 1; r <= results.nr(); ++r) std::ranges::copy(rows[r - 1], results.row(r).begin());
    call.log.save(results, "distances", "");
}

}  // namespace kovalt::algebra
