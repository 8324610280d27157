/*
 * Measures how much influence each node sends to and receives from friends and enemies, and
 * prepares influence matrices from network distances. Both kinds of table go through flows_of,
 * which splits a node's column and row by the friendliness of the others; membership of the same
 * team is simply a friendliness of 1 or 0. To count indirect influence, a caller turns ties into
 * distances, attenuates these, and passes the result on as the influence matrix.
 */
#include "analysis/centrality/spectral/prospects.h"

#include "base/arithmetic.h"
#include "core/columns.h"
#include "core/node_list_conversion.h"
#include "core/recode.h"
#include "core/vector_math.h"
#include "graph/distances.h"

namespace kovalt {
namespace {

/// Influence in one direction: all of it, and the parts that concern friends and enemies.
struct Flow {
    double total = 0, friends = 0, enemies = 0;

    // Splits a weight in proportion to friendliness: a weight of 4 at 0.25 adds 1 to friends and 3
    // to enemies. With friendliness missing it counts in the total alone, so friends and enemies
    // may add up to less than the total.
    void add(double weight, double friendliness) {
        total += weight;
        if (is_missing(friendliness)) return;
        friends += weight * friendliness;
        enemies += weight * (1 - friendliness);
    }

    // The fallback covers a total of 0, which would divide by zero, and a part that is missing
    // because the node's own friendliness is.
    double share(double part, double otherwise) const {
        return total > 0 && !is_missing(part) ? part / total : otherwise;
    }
};

struct Flows {
    Flow sent, received;
};

Flows flows_of(const tsmat& influence, int node, auto friendliness_of) {
    Flows flows;
    for (int other = 1; other <= influence.nr(); ++other) {
        if (other == node) continue;
        // A cell tells how much its column influences its row, so what the node sends stands in
        // its column and what it receives in its row.
        flows.sent.add(zero_if_missing(influence(other, node)), friendliness_of(other));
        flows.received.add(zero_if_missing(influence(node, other)), friendliness_of(other));
    }
    return flows;
}

using Measures = std::initializer_list<std::pair<std::string_view, double>>;

void store_row(tsmat& table, int node, Measures measures) {
    // Labels come from the first row stored, so every row of a table must list the same measures
    // in the same order.
    if (table.cdvn.isempty()) {
        for (const auto& [name, value] : measures) table.cdvn.append(std::string(name));
    }
    copyvec2row(table, node, measures | std::views::values);
}

}  // namespace

tsmat team_influence(const tsmat& influence, const tivec& teams) {
    tsmat table;
    for (int i = 1; i <= influence.nr(); ++i) {
        // With friendliness of 1 or 0 each weight goes whole to one side, so here friends and
        // enemies do add up to the total.
        const auto [sent, received] = flows_of(influence, i, [&](int j) { return teams[j] == teams[i] ? 1 : 0; });
        store_row(table, i,
                  {{"Team", teams[i]},
                   {"Influencer", sent.total},
                   {"Influenced", received.total},
                   {"fProspect", received.enemies},
                   {"fLever", sent.enemies},
                   {"fFlock", received.friends},
                   {"fGuardian", sent.friends},
                   {"NetVul", received.enemies - received.friends},
                   {"pProspect", received.share(received.enemies, 0)},
                   {"pLever", sent.share(sent.enemies, 0)},
                   {"pFlock", received.share(received.friends, 0)},
                   {"pGuardian", sent.share(sent.friends, 0)}});
    }
    return table;
}

tsmat friendliness_influence(const tsmat& influence, const tsvec& friendliness) {
    tsmat table;
    for (int i = 1; i <= influence.nr(); ++i) {
        const auto [sent, received] = flows_of(influence, i, [&](int j) { return friendliness[j]; });
        // The node's own friendliness weighs its flows, and hostility is the rest up to 1. A node
        // of friendliness 0.75 that receives 2 from friends and sends 1 to enemies has hostility
        // 0.25, prospect 0.25 x 2 = 0.5, lever 0.75 x 1 = 0.75 and flock 0.75 x 2 = 1.5. A missing
        // friendliness passes through these helpers into the measures.
        const double friendly = friendliness[i], hostile = Difference(1, friendly);
        const double prospect = ProductOfTwo(hostile, received.friends), lever = ProductOfTwo(friendly, sent.enemies);
        const double flock = ProductOfTwo(friendly, received.friends), guardian = ProductOfTwo(friendly, sent.friends);
        const double enemy_flock = ProductOfTwo(hostile, received.enemies);
        store_row(table, i,
                  {{"Friendly", friendly},
                   {"Sender", sent.total},
                   {"Receiver", received.total},
                   {"fInfOfFriends", sent.friends},
                   {"fInfOfEnemies", sent.enemies},
                   {"fInfByFriends", received.friends},
                   {"fInfByEnemies", received.enemies},
                   {"pInfOfFriends", sent.share(sent.friends, missing)},
                   {"pInfOfEnemies", sent.share(sent.enemies, missing)},
                   {"pInfByFriends", received.share(received.friends, missing)},
                   {"pInfByEnemies", received.share(received.enemies, missing)},
                   {"NetVul", Difference(prospect, enemy_flock)},
                   {"fProspect", prospect},
                   {"fLever", lever},
                   {"fFlock", flock},
                   {"fGuardian", guardian},
                   {"fEFlock", enemy_flock},
                   {"fEGuardian", ProductOfTwo(hostile, sent.enemies)},
                   {"pProspect", received.share(prospect, missing)},
                   {"pLever", sent.share(lever, missing)},
                   {"pFlock", received.share(flock, missing)},
                   {"pGuardian", sent.share(guardian, missing)}});
    }
    return table;
}

tsvec rescaled_friendliness(tsvec friendliness) {
    const tstatsrec range = getstats(friendliness);
    // Values of 2, 4 and 6 become 0, 0.5 and 1. Equal values are returned unchanged, as their
    // range of 0 cannot be divided by.
    if (range.max > range.min) {
        change_values(friendliness, [&](double x) { return (x - range.min) / (range.max - range.min); });
    }
    return friendliness;
}

tsmat influence_distances(tsmat network, const tivec& teams) {
    const tnodelist ties = nodelist_of(network);
    const tsmat distances = getdistances<float>(teams.isempty() ? ties : within_classes(ties, teams)).d;
    // Direct ties are put back at distance 1, including those between teams that the restricted
    // search left out. With teams 1, 1, 2 and ties from 1 to 2 and from 2 to 3, the tie from 2 to
    // 3 counts as 1, but 1 does not reach 3 and gets n = 3.
    std::ranges::transform(network.cells(), distances.cells(), network.cells().begin(),
                           [](float cell, float distance) { return is_tie(cell) ? 1 : distance; });
    return network;
}

tsmat attenuated_influence(tsmat distances, double beta) {
    const int unreachable = distances.nr();
    // A shortest path among n nodes has at most n - 1 ties, so a distance of n can only mean no
    // path. A distance of 2 becomes 0.5 with a beta of 1, 0.25 with a beta of 2, and 1 with a beta
    // of 0.
    for (float& d : distances.cells()) d = d < unreachable ? static_cast<float>(std::pow(d, -beta)) : 0;
    // Has to follow the loop, which turns a diagonal distance of 0 into infinity for a positive
    // beta.
    setdiagonal(distances, 0);
    return distances;
}

}  // namespace kovalt
