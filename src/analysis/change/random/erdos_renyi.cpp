#include "analysis/change/random/erdos_renyi.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <vector>

namespace kovalt {
namespace {

/// Calls visit(row, columns, states) for each row of dyads in key order, with the generator's next states as their
/// keys: row k's dyads (k, 1..k-1) if undirected, row i's (i, j) for j != i if directed. columns(p) is the column of
/// the row's p-th dyad, from 0.
template <class Visit>
void for_each_row_of_keys(int n, DyadKind ties, SystemGenerator& generator, Visit visit) {
    std::vector<std::uint32_t> states(static_cast<std::size_t>(std::max(n, 0)));
    for (int i = 1; i <= n; ++i) {
        const std::span row =
            std::span(states).first(static_cast<std::size_t>(ties == DyadKind::undirected ? i - 1 : n - 1));
        generator.fill(row);
        const auto column = [&](std::size_t p) {
            return ties == DyadKind::undirected || p + 1 < static_cast<std::size_t>(i) ? p : p + 1;
        };
        visit(i, column, std::span<const std::uint32_t>(row));
    }
}

/// The key of a state, as the generator's real number in a float. It never falls as the state rises.
float key_of(std::uint32_t state) { return static_cast<float>(state * 0x1p-32); }

/// States are counted by their leading bits. Two states of buckets that are not neighbours lie more than 2^20 apart,
/// so that their keys differ: a float below 1 tells apart values 2^-24 apart.
constexpr int bucket_bits = 12;
constexpr int buckets = 1 << bucket_bits;
int bucket_of(std::uint32_t state) { return static_cast<int>(state >> (32 - bucket_bits)); }

}  // namespace

std::int64_t erdos_renyi_ties(int n, float density, DyadKind ties) {
    const std::int64_t pairs = std::int64_t{n} * (n - 1);
    const std::int64_t dyads = ties == DyadKind::undirected ? pairs / 2 : pairs;
    return static_cast<std::int64_t>(std::nearbyint(double{density} * static_cast<double>(dyads)));
}

namespace {

/// Buckets `first` to `last` hold the states near the boundary; the states beyond them are ties.
struct Window {
    int first, last;
};

/// Draws a key for every dyad and makes the ties. False if the chosen-th largest state does not lie inside the window
/// a bucket from either end, which alone makes the keys beyond and below the window differ from the boundary's; the
/// ties drawn then are not all of them, nor all right.
bool draw_ties(timat& graph, DyadKind ties, SystemGenerator& generator, std::int64_t chosen, Window window) {
    const auto tie = [&](int i, int j) {
        graph(i, j) = 1;
        if (ties == DyadKind::undirected) graph(j, i) = 1;
    };
    const auto state_at = [](int bucket) {
        return std::uint64_t{static_cast<std::uint32_t>(std::max(bucket, 0))} << (32 - bucket_bits);
    };
    const std::uint64_t low = state_at(window.first), high = state_at(window.last + 1);
    struct Dyad {
        std::uint32_t state;
        int row, column;
    };
    std::vector<Dyad> near;
    std::int64_t beyond = 0;
    const int n = graph.nr();
    std::vector<std::uint32_t> picked(static_cast<std::size_t>(n)), close(static_cast<std::size_t>(n));
    for_each_row_of_keys(n, ties, generator, [&](int i, auto column, std::span<const std::uint32_t> states) {
        // Listed without a branch: whether a key is a tie is a toss the processor cannot foresee.
        std::size_t ties_found = 0, near_found = 0;
        std::uint32_t *const tie_places = picked.data(), *const near_places = close.data();
        for (std::size_t p = 0; p < states.size(); ++p) {
            const std::uint32_t state = states[p];
            tie_places[ties_found] = near_places[near_found] = static_cast<std::uint32_t>(p);
            ties_found += state >= high;
            near_found += (state >= low) & (state < high);
        }
        for (std::size_t q = 0; q < ties_found; ++q) tie(i, static_cast<int>(column(tie_places[q])) + 1);
        for (std::size_t q = 0; q < near_found; ++q)
            near.push_back({states[near_places[q]], i, static_cast<int>(column(near_places[q])) + 1});
        beyond += static_cast<std::int64_t>(ties_found);
    });
    if (beyond >= chosen || beyond + std::ssize(near) < chosen) return false;

    std::vector<std::uint32_t> states(near.size());
    std::ranges::transform(near, states.begin(), &Dyad::state);
    const auto boundary = states.begin() + static_cast<std::ptrdiff_t>(chosen - beyond - 1);
    std::ranges::nth_element(states, boundary, std::greater<>());
    if (bucket_of(*boundary) <= window.first || bucket_of(*boundary) >= window.last) return false;
    const float lowest = key_of(*boundary);
    const auto above = std::ranges::count_if(near, [&](const Dyad& dyad) { return key_of(dyad.state) > lowest; });
    std::int64_t at_boundary = chosen - beyond - above;
    for (const Dyad& dyad : near) {
        const float key = key_of(dyad.state);
        if (key < lowest || (key == lowest && at_boundary == 0)) continue;
        if (key == lowest) --at_boundary;
        tie(dyad.row, dyad.column);
    }
    return true;
}

/// The buckets where the chosen-th largest of that many uniform states lies but for a chance of about 1E-15: eight
/// standard deviations of its place either side.
Window likely_window(std::int64_t dyads, std::int64_t chosen) {
    const double share = static_cast<double>(chosen) / static_cast<double>(dyads);
    const double place = (1 - share) * buckets,
                 spread = 8 * std::sqrt(share * (1 - share) / static_cast<double>(dyads)) * buckets;
    return {static_cast<int>(std::floor(place - spread)) - 2, static_cast<int>(std::ceil(place + spread)) + 2};
}

}  // namespace

timat erdos_renyi_graph(int n, float density, DyadKind ties, SystemGenerator& generator) {
    const std::int64_t pairs = std::int64_t{n} * std::max(n - 1, 0);
    const std::int64_t dyads = ties == DyadKind::undirected ? pairs / 2 : pairs;
    const std::int64_t chosen = std::clamp<std::int64_t>(erdos_renyi_ties(n, density, ties), 0, dyads);
    timat graph(n, n);
    const SystemGenerator first = generator;
    if (chosen == 0) {
        for_each_row_of_keys(n, ties, generator, [](int, auto, auto) {});
        return graph;
    }
    // The keys are uniform, so that the boundary almost always lies where it is expected.
    if (draw_ties(graph, ties, generator, chosen, likely_window(dyads, chosen))) return graph;

    // Else a first pass counts the keys in each bucket, and the keys are drawn again. The chosen-th largest key is that
    // of the chosen-th largest state, which lies in bucket b.
    std::ranges::fill(graph.cells(), 0);
    std::vector<std::int64_t> counts(buckets);
    generator = first;
    for_each_row_of_keys(n, ties, generator, [&](int, auto, std::span<const std::uint32_t> states) {
        for (const std::uint32_t state : states) ++counts[bucket_of(state)];
    });
    int b = buckets - 1;
    for (std::int64_t higher = 0; higher + counts[b] < chosen; --b) higher += counts[b];
    generator = first;
    [[maybe_unused]] const bool drawn = draw_ties(graph, ties, generator, chosen, {b - 1, b + 1});
    assert(drawn);
    return graph;
}

}  // namespace kovalt
