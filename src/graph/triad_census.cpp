/*
 * Counts directed triads by class without visiting every triple. A table built at compile time
 * maps the six possible arcs of a triple to its class. The census goes through the tied pairs,
 * looks up the triads in which a third node is tied to the pair, adds those with one tied pair in
 * bulk, and gets the empty ones by subtraction. The transitivity sums are then read off the class
 * counts alone.
 */
#include "graph/triad_census.h"

#include <numeric>

#include "base/values.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// The class (0 for "003" ... 15 for "300") of the triad whose arcs a code gives: bit 0 v->u, 1 u->v, 2 v->w,
/// 3 w->v, 4 u->w, 5 w->u.
constexpr int classify(int code) {
    // arc[from][to] among v = 0, u = 1, w = 2
    bool arc[3][3]{};
    arc[0][1] = code & 1;
    arc[1][0] = code & 2;
    arc[0][2] = code & 4;
    arc[2][0] = code & 8;
    arc[1][2] = code & 16;
    arc[2][1] = code & 32;
    int mutual = 0, asymmetric = 0;
    // `out` and `in` count one-way arcs only; a mutual pair shows up in `mutual_of` alone.
    int out[3]{}, in[3]{}, mutual_of[3]{};
    for (int a = 0; a < 3; ++a) {
        for (int b = a + 1; b < 3; ++b) {
            if (arc[a][b] && arc[b][a]) {
                ++mutual;
                ++mutual_of[a];
                ++mutual_of[b];
            } else if (arc[a][b] || arc[b][a]) {
                ++asymmetric;
                const int from = arc[a][b] ? a : b, to = arc[a][b] ? b : a;
                ++out[from];
                ++in[to];
            }
        }
    }
    const auto any = [](const int(&counts)[3], int value) {
        return counts[0] == value || counts[1] == value || counts[2] == value;
    };
    // There are at most 3 asymmetric pairs, so the factor 4 keeps the keys apart: one mutual and
    // two asymmetric pairs give 6.
    switch (mutual * 4 + asymmetric) {
        case 0: return 0;                                     // 003
        case 1: return 1;                                     // 012
        case 4: return 2;                                     // 102
        // Two one-way arcs share a node, which sends both, receives both, or passes one on.
        case 2: return any(out, 2) ? 3 : any(in, 2) ? 4 : 5;  // 021D, 021U, 021C
        case 5: {
            // 111D: the one-way arc ends in the mutual pair; 111U: it starts there.
            for (int node = 0; node < 3; ++node) {
                if (mutual_of[node] == 1 && in[node] == 1) return 6;
            }
            return 7;
        }
        // In a cycle each node sends exactly one arc, so a node sending two marks the transitive
        // class.
        case 3: return any(out, 2) ? 8 : 9;                      // 030T, 030C
        case 8: return 10;                                       // 201
        case 6: return any(out, 2) ? 11 : any(in, 2) ? 12 : 13;  // 120D, 120U, 120C
        case 9: return 14;                                       // 210
        default: return 15;                                      // 300
    }
}

constexpr std::array<std::uint8_t, 64> make_code_table() {
    std::array<std::uint8_t, 64> table{};
    for (int code = 0; code < 64; ++code) table[code] = static_cast<std::uint8_t>(classify(code));
    return table;
}

constexpr std::array<std::uint8_t, 64> code_table = make_code_table();
// The last code has the arcs v->u, u->w and w->v, a cycle, hence class 9.
static_assert(code_table[0] == 0 && code_table[63] == 15 && code_table[1 + 16 + 8] == 9);

}  // namespace

TriadCensus triad_census(const Graph& graph) {
    const int n = graph.n();
    const Graph out = graph.neighborhoods(TieDirection::out);
    const Graph in = graph.neighborhoods(TieDirection::in);
    const Graph either = graph.neighborhoods(TieDirection::either);
    // sends_x[y] == x when the arc x -> y exists, receives_x[y] == x when y -> x does.
    std::vector<int> sends_v(n + 1), receives_v(n + 1), sends_u(n + 1), receives_u(n + 1);
    // Stamping with the node's own number makes earlier marks stale without clearing the arrays.
    // The initial 0 matches no node, as nodes count from 1.
    const auto mark = [&](int x, std::vector<int>& sends, std::vector<int>& receives) {
        for (const int y : out.getalters(x)) sends[y] = x;
        for (const int y : in.getalters(x)) receives[y] = x;
    };
    TriadCensus census{};
    for (int v = 1; v <= n; ++v) {
        checkpoint(v - 1, n);
        mark(v, sends_v, receives_v);
        const std::span<const int> around_v = either.getalters(v);
        for (const int u : around_v) {
            // Each tied pair is handled once, from its lower node.
            if (u <= v) continue;
            mark(u, sends_u, receives_u);
            const int vu = sends_v[u] == v, uv = sends_u[v] == u;
            const int dyad = vu + 2 * uv;
            const auto count = [&](int w) {
                const int code = dyad + 4 * (sends_v[w] == v) + 8 * (receives_v[w] == v) + 16 * (sends_u[w] == u) +
                                 32 * (receives_u[w] == u);
                ++census[code_table[code]];
            };
            // Counts the nodes other than v and u that are tied to either: first v's neighbours
            // without u, then below those of u alone.
            std::int64_t joined = static_cast<std::int64_t>(around_v.size()) - 1;
            for (const int w : around_v) {
                // A triad with several tied pairs must be counted from just one. With ties 1-2 and
                // 1-3, the pair (1, 2) counts it, since 3 > 2, and the pair (1, 3) does not.
                if (w > u) count(w);
            }
            for (const int w : either.getalters(u)) {
                // Neighbours of v had their turn in the loop above.
                if (w == v || sends_v[w] == v || receives_v[w] == v) continue;
                ++joined;
                // A lower w is left to the pair (w, u), which meets v as a neighbour of u alone.
                if (w > v) count(w);
            }
            // The remaining nodes are tied to neither end, so the class depends on the pair only.
            // With n = 10 and 3 nodes joined, 5 triads are added at once.
            census[vu && uv ? 2 : 1] += n - joined - 2;
        }
    }
    // The product is taken in 64 bits. Below three nodes one factor is 0, and so is the count.
    const std::int64_t triples = static_cast<std::int64_t>(n) * (n - 1) * (n - 2) / 6;
    census[0] = triples - std::accumulate(census.begin() + 1, census.end(), std::int64_t{0});
    return census;
}

double TriadTransitivity::ratio() const {
    const std::int64_t total = transitive + intransitive;
    return total > 0 ? static_cast<double>(transitive) / static_cast<double>(total) : missing;
}

TriadTransitivity triad_transitivity(const TriadCensus& census) {
    TriadTransitivity sums;
    for (int type = 0; type < 16; ++type) {
        switch (type) {
            case 8:
            case 11:
            case 12:
            case 15: sums.transitive += census[type]; break;
            case 5:
            case 6:
            case 7:
            case 9:
            case 10:
            case 13:
            case 14: sums.intransitive += census[type]; break;
            // Classes 0 to 4 contain no two-path between different nodes, so transitivity can
            // neither hold nor fail in them.
            default: sums.other += census[type];
        }
    }
    return sums;
}

}  // namespace kovalt
