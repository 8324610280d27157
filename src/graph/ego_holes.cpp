/*
 * Measures how far an ego's contacts are tied to one another and so constrain it. The constructors
 * turn either matrix form into tie strengths per node, and of() combines those of ego and its
 * neighbours. It spreads ego's investments over two member vectors that redundancy, constraint and
 * hierarchy read, then resets them, so calls on one object must not overlap.
 */
#include "graph/ego_holes.h"

#include <cmath>

#include "graph/graph.h"

namespace kovalt {
namespace {

double getdensity(const tsmat& egonet, int ego) {
    const double alters = egonet.nr() - 1;
    // With fewer than two alters there is no cell between them to divide by. Three alters have 3 *
    // 2 = 6 such cells, so 3 positive ones give 0.5.
    if (alters < 2) return missing;
    std::int64_t arcs = 0;
    for (int i = 1; i <= egonet.nr(); ++i) {
        if (i == ego) continue;
        for (int j = 1; j <= egonet.nc(); ++j) arcs += j != i && j != ego && is_tie(egonet(i, j));
    }
    return static_cast<double>(arcs) / (alters * (alters - 1));
}

}  // namespace

HoleMeasures::HoleMeasures(const tsmat& z, HolesModel model) : model_(model), direct_(z.nr()), indirect_(z.nr()) {
    const Graph neighbours = Graph(z, [](float cell) { return cell != 0; }).symmetrized();
    for (int node = 1; node <= z.nr(); ++node) {
        std::vector<Strength> ties;
        ties.reserve(neighbours.getalters(node).size());
        for (const int alter : neighbours.getalters(node)) {
            const double tie = double{zero_if_missing(z(node, alter))} + zero_if_missing(z(alter, node));
            ties.push_back({alter, tie, tie});
        }
        // Entries are found by node number later, so each node needs its entry in order, even one
        // without ties.
        nodes_.append(strengths(std::move(ties)));
    }
}

HoleMeasures::HoleMeasures(const SparseRows& z, HolesModel model) : model_(model), direct_(z.n()), indirect_(z.n()) {
    const SparseRows transposed = z.transposed();
    // The neighbours are those of a present cell that is not 0 either way, as in the dense matrix's Graph.
    const auto ties_either_way = [](float out, float in) {
        return (out != 0 && !is_missing(out)) || (in != 0 && !is_missing(in));
    };
    std::vector<Strength> ties;
    for (int node = 1; node <= z.n(); ++node) {
        ties.clear();
        for_each_cell_either_way(z, transposed, node, [&](int alter, float out, float in) {
            if (alter == node || !ties_either_way(out, in)) return;
            const double tie = double{zero_if_missing(out)} + zero_if_missing(in);
            ties.push_back({alter, tie, tie});
        });
        // The copy leaves the buffer and its capacity for the next node.
        nodes_.append(strengths({ties.begin(), ties.end()}));
    }
}

HoleMeasures::Node HoleMeasures::strengths(std::vector<Strength> ties) const {
    Node result{std::move(ties)};
    double total = 0, largest = 0;
    for (const Strength& tie : result.ties) {
        result.degree += tie.proportional > 0;
        total += tie.proportional;
        largest = std::max(largest, tie.proportional);
    }
    const bool whole = model_ == HolesModel::whole_network;
    // Ties of 3 and 1 become proportions 0.75 and 0.25 and marginals 1 and 1/3. The models part on
    // negative ties: 3 and -4 total -1, which gives the ego network proportions -3 and 4 but the
    // whole network none, while both get marginals 1 and -4/3.
    const bool has_proportions = largest > 0 && (whole ? total > 0 : total != 0);
    const bool has_marginals = whole ? largest > 0 : has_proportions;
    for (Strength& tie : result.ties) {
        tie.proportional = has_proportions ? tie.proportional / total : 0;
        tie.marginal = has_marginals ? tie.marginal / largest : 0;
    }
    return result;
}

EgoHoles HoleMeasures::of(int ego) {
    // In a triangle of equal ties, ego invests 0.5 in each alter directly and 0.5 * 0.5 = 0.25
    // through the other. Each constraint is 0.75 squared, 0.5625, and each redundancy 0.5, so the
    // effective size is 1 and the efficiency 0.5.
    trace_investments(ego);
    EgoHoles holes{.degree = nodes_[ego].degree};
    for (const int node : constraining(ego)) {
        const double investment = direct_[node] + indirect_[node];
        const EgoHoles::Alter alter{node, direct_[node] > 0 ? redundancy(node) : 0, investment * investment,
                                    investment};
        if (direct_[node] > 0) holes.effectivesize += 1 - alter.redundancy;
        holes.constraint += alter.constraint;
        holes.indirect += indirect_[node];
        holes.alters.push_back(alter);
    }
    if (holes.degree > 0) holes.efficiency = holes.effectivesize / holes.degree;
    // This must come before the clearing, since the hierarchy still reads the direct investments.
    holes.hierarchy = hierarchy(holes);
    clear_investments(ego);
    return holes;
}

void HoleMeasures::trace_investments(int ego) {
    for (const Strength& first : nodes_[ego].ties) {
        direct_[first.alter] = first.proportional;
        for (const Strength& second : nodes_[first.alter].ties) {
            // Paths back to ego add to its own entry as well; constraining() leaves ego out, so
            // that sum is not used.
            indirect_[second.alter] += first.proportional * second.proportional;
        }
    }
}

void HoleMeasures::clear_investments(int ego) {
    for (const Strength& first : nodes_[ego].ties) {
        direct_[first.alter] = 0;
        // The same two steps are walked as when tracing, which resets every entry written without
        // a pass over all nodes.
        for (const Strength& second : nodes_[first.alter].ties) indirect_[second.alter] = 0;
    }
}

tivec HoleMeasures::constraining(int ego) const {
    tivec nodes;
    if (model_ == HolesModel::ego_network) {
        for (int node = 1; node <= nodes_.n(); ++node) {
            if (node != ego) nodes.append(node);
        }
    } else {
        for (const Strength& tie : nodes_[ego].ties) {
            if (tie.proportional > 0) nodes.append(tie.alter);
        }
    }
    return nodes;
}

double HoleMeasures::redundancy(int alter) const {
    double sum = 0;
    for (const Strength& tie : nodes_[alter].ties) sum += direct_[tie.alter] * tie.marginal;
    return sum;
}

// The entropy (disorder) index of how unevenly the constraint is spread over the alters.
double HoleMeasures::hierarchy(const EgoHoles& holes) const {
    // A single alter would make the divisor 1 * log(1) = 0.
    if (holes.degree == 1) return 1;
    if (holes.degree == 0 || !(holes.constraint > 0)) return missing;
    double sum = 0;
    for (const EgoHoles::Alter& alter : holes.alters) {
        // The ratio compares an alter's constraint with the mean. Constraints of 0.75 and 0.25
        // give ratios 1.5 and 0.5, and a hierarchy of about 0.262 / 1.386 = 0.19; equal ones give
        // 0.
        const double ratio = alter.constraint * holes.degree / holes.constraint;
        if (direct_[alter.node] > 0 && ratio > tolerance) sum += ratio * std::log(ratio);
    }
    return sum / (holes.degree * std::log(holes.degree));
}

tegonetstructuralholes::tegonetstructuralholes(const tsmat& egonet, int ego)
    : EgoHoles(HoleMeasures(egonet, HolesModel::ego_network).of(ego)), density(getdensity(egonet, ego)) {}

}  // namespace kovalt
