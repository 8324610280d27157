/*
 * Measures how closely the crew of one film had worked together in films of earlier years. A first
 * pass over those films accumulates pair products and crew sizes; the pair sums then give the
 * density and strength of ties, the sizes give concentration and collaboration, and a search
 * through the linked pairs counts those at most two steps apart.
 */
#include "analysis/change/experimental/crew_measures.h"

#include "graph/breadth_first.h"
#include "graph/graph.h"

namespace kovalt {

CrewMeasures crew_measures(const timat& ab, const tivec& years, int f) {
    check_index(f, ab.nc());
    check_index(ab.nc(), years.n());
    std::vector<int> members;
    for (int p = 1; p <= ab.nr(); ++p) {
        if (ab(p, f) != 0) members.push_back(p);
    }
    const int m = static_cast<int>(members.size());
    CrewMeasures measures{.size = m};
    // With fewer than two members there are no pairs to divide by, so only the size is filled in.
    if (m < 2) return measures;

    std::vector<std::int64_t> together(static_cast<std::size_t>(m) * m);
    std::int64_t appearances = 0, squares = 0, films = 0;
    std::vector<int> present;
    for (int l = 1; l <= ab.nc(); ++l) {
        // Films of the same year are left out too, and with them film f itself.
        if (years[l] >= years[f]) continue;
        present.clear();
        for (int a = 0; a < m; ++a) {
            if (ab(members[a], l) != 0) present.push_back(a);
        }
        const std::int64_t e = std::ssize(present);
        appearances += e;
        squares += e * e;
        films += e > 0;
        for (std::size_t x = 0; x < present.size(); ++x) {
            for (std::size_t y = x + 1; y < present.size(); ++y) {
                const std::int64_t product = std::int64_t{ab(members[present[x]], l)} * ab(members[present[y]], l);
                together[present[x] * m + present[y]] += product;
                together[present[y] * m + present[x]] += product;
            }
        }
    }

    timat linked(m, m);
    std::int64_t tied_pairs = 0, total = 0;
    for (int a = 0; a < m; ++a) {
        for (int b = a + 1; b < m; ++b) {
            const std::int64_t c = together[a * m + b];
            total += c;
            tied_pairs += c > 0;
            linked(a + 1, b + 1) = linked(b + 1, a + 1) = c > 0;
        }
    }
    const double pairs = m * (m - 1) / 2.0;
    measures.density = 100.0 * static_cast<double>(tied_pairs) / pairs;
    measures.average_tie = static_cast<double>(total) / pairs;
    // The largest sum of squares these appearances allow: as many full crews as possible and one
    // film with the rest. For m = 3 and 7 appearances it is 2 x 9 + 1 = 19. Films with 3, 2 and 2
    // members have squares of 17, so concentration is 100 x (17 - 7) / (19 - 7) = 83.3, and
    // collaboration is 100 x (1 - 3/7) = 57.1.
    const std::int64_t most = appearances / m * m * m + (appearances % m) * (appearances % m);
    measures.concentration = most - appearances > 0 ? 100.0 * static_cast<double>(squares - appearances) /
                                                          static_cast<double>(most - appearances)
                                                    : missing;
    measures.collaboration =
        appearances > 0 ? 100.0 * (1 - static_cast<double>(films) / static_cast<double>(appearances)) : missing;
    // Must come last, as it replaces a missing value with 0 when no pair has worked together.
    if (tied_pairs == 0) measures.concentration = measures.collaboration = 0;

    // A pair that no path joins is as far apart as the crew is large.
    const Graph graph(linked);
    BreadthFirst search(m);
    for (int a = 1; a <= m; ++a) {
        search.from(graph, a);
        for (int b = a + 1; b <= m; ++b) measures.close_pairs += search.distance_or(b, m) <= 2;
    }
    // A crew of two gets 0 here whatever the search counted, because its distance for an unjoined
    // pair, m = 2, would pass the test of two steps.
    measures.close_ties = m < 3 ? 0 : 100.0 * static_cast<double>(measures.close_pairs) / pairs;
    return measures;
}

}  // namespace kovalt
