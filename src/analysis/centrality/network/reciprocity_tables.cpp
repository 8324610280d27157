/*
 * Computes reciprocity as proportions, for pairs of groups and for single nodes. Both tables start
 * from for_each_arc, which calls back for each tie: group_reciprocity adds up cases and mutual
 * cases by cell, while count_ties gathers a TieCounts for each node, which node_reciprocity turns
 * into six columns. The network must be square, since each cell is compared with its mirror image,
 * and the group codes must count from 1.
 */
#include "analysis/centrality/network/reciprocity_tables.h"

#include <array>

#include "core/columns.h"

namespace kovalt {
namespace {

// Indexed by the method's number, so the order must be that of ReciprocityMethod.
constexpr std::array method_titles{"Dyad-based Reciprocity", "Arc-Based Reciprocity", "Hybrid Reciprocity"};

template <class Visit>
void for_each_arc(const tsmat& network, Diagonal diagonal, Visit visit) {
    for (int from = 1; from <= network.nr(); ++from) {
        for (int to = 1; to <= network.nc(); ++to) {
            // A reciprocated pair is visited twice, once from either end, and a one-way tie once.
            // The counts below rely on that.
            if (is_tie(network(from, to)) && (from != to || diagonal == Diagonal::included)) visit(from, to);
        }
    }
}

int count_groups(const tivec& partition) { return partition.isempty() ? 1 : std::ranges::max(partition); }

/// What one node's ties come to. A contact or tie is unequal if the cell and its mirror image differ.
struct TieCounts {
    int contacts = 0, out = 0, in = 0;
    int unequal_contacts = 0, unequal_out = 0, unequal_in = 0;

    void add_contact(bool unequal) {
        ++contacts;
        unequal_contacts += unequal;
    }
};

tvec<TieCounts> count_ties(const tsmat& network, Diagonal diagonal) {
    tvec<TieCounts> counts(network.nr());
    for_each_arc(network, diagonal, [&](int from, int to) {
        // Compares values, not just the presence of ties: 3 one way and 1 the other is unequal
        // here, while group_reciprocity takes such a pair as mutual.
        const bool unequal = network(from, to) != network(to, from);
        ++counts[from].out;
        ++counts[to].in;
        counts[from].unequal_out += unequal;
        counts[to].unequal_in += unequal;
        counts[from].add_contact(unequal);
        // If there is an arc back, its own visit gives the other node this contact. Without one
        // this is the only visit, so the receiver gets it here; otherwise contacts would be missed
        // or counted twice.
        if (!is_tie(network(to, from))) counts[to].add_contact(unequal);
    });
    return counts;
}

// Without a whole the share is missing rather than 0, so a node without ties doesn't look like one
// whose ties are all unreturned.
double share(int part, int whole) { return whole > 0 ? static_cast<double>(part) / whole : missing; }
double rest(int part, int whole) { return share(whole - part, whole); }

std::array<double, 6> dyad_proportions(const TieCounts& c) {
    return {rest(c.unequal_contacts, c.contacts),
            share(c.unequal_contacts, c.contacts),
            share(c.unequal_out, c.unequal_contacts),
            share(c.unequal_in, c.unequal_contacts),
            rest(c.unequal_out, c.out),
            rest(c.unequal_in, c.in)};
}

// A node with 2 equal contacts, 1 tie only going out and 1 only coming in has 3 + 3 = 6 arcs, of
// which 2 are unequal: reciprocated is 4/6 = 0.667. By contacts, dyad_proportions gives 2/4 = 0.5.
std::array<double, 6> arc_proportions(const TieCounts& c) {
    const int arcs = c.out + c.in, unequal = c.unequal_out + c.unequal_in;
    return {rest(unequal, arcs),          share(unequal, arcs),        share(c.unequal_out, unequal),
            share(c.unequal_in, unequal), share(c.unequal_out, c.out), share(c.unequal_in, c.in)};
}

}  // namespace

tsmat group_reciprocity(const tsmat& network, const tivec& row_groups, const tivec& column_groups,
                        ReciprocityMethod method) {
    tsmat table(count_groups(row_groups), count_groups(column_groups));
    table.title = method_titles[static_cast<int>(method)];
    tdmat cases(table.nr(), table.nc()), mutual_cases(table.nr(), table.nc());
    // Tells whether the cell for groups a and b is measured in dyads. The hybrid method does so
    // within a group and counts arcs between groups.
    const auto counts_dyads = [method](int a, int b) {
        return method == ReciprocityMethod::dyad_based || (method == ReciprocityMethod::hybrid && a == b);
    };
    for_each_arc(network, Diagonal::excluded, [&](int from, int to) {
        const bool mutual = is_tie(network(to, from));
        // Take one group with 1 and 2 tied both ways and a single arc from 1 to 3. By arcs there
        // are 3 cases, 2 of them mutual: 0.667. By dyads the single arc counts twice, like the
        // mutual pair, which gives 2/4 = 0.5, or one dyad of two.
        ++cases(row_groups[from], column_groups[to]);
        mutual_cases(row_groups[from], column_groups[to]) += mutual;
        // A dyad is seen from both ends, so the arc that is not returned is a case too.
        if (!mutual && counts_dyads(row_groups[to], column_groups[from])) ++cases(row_groups[to], column_groups[from]);
    });
    for (int a = 1; a <= table.nr(); ++a) {
        for (int b = 1; b <= table.nc(); ++b) {
            // A cell without cases is left as the table was built, since there is nothing to
            // divide by.
            if (cases(a, b) > 0) table.fput(a, b, mutual_cases(a, b) / cases(a, b));
        }
    }
    return table;
}

tsmat node_reciprocity(const tsmat& network, ReciprocityMethod method, Diagonal diagonal) {
    // The hybrid method departs from the dyad-based one only between groups, so its nodes get the
    // dyad proportions.
    const bool by_arcs = method == ReciprocityMethod::arc_based;
    tsmat table(network.nr(), 6);
    table.rdvn = network.rdvn;
    if (by_arcs) {
        table.title = "Node-level Reciprocity Statistics (Arc Model) -- All values are Proportions";
        table.cdvn = {"Reciprocated", "UnReciprocated", "Out/UnRecip", "In/UnRecip", "UnRecip/Out", "UnRecip/In"};
    } else {
        table.title = "Node-level Reciprocity Statistics -- All values are Proportions";
        table.cdvn = {"Symmetric", "Non-Symmetric", "Out/NonSym", "In/NonSym", "Sym/Out", "Sym/In"};
    }
    int node = 0;
    for (const TieCounts& counts : count_ties(network, diagonal))
        copyvec2row(table, ++node, by_arcs ? arc_proportions(counts) : dyad_proportions(counts));
    return table;
}

}  // namespace kovalt
