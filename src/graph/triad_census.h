#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "graph/graph.h"

namespace kovalt {

/// The sixteen isomorphism classes of directed triads, in the MAN order from "003" to "300".
inline constexpr std::array<std::string_view, 16> triad_type_names{"003",  "012",  "102",  "021D", "021U", "021C",
                                                                   "111D", "111U", "030T", "030C", "201",  "120D",
                                                                   "120U", "120C", "210",  "300"};

/// How many of the unordered triples of nodes fall into each class, the first cell for type "003".
using TriadCensus = std::array<std::int64_t, 16>;

/// The census of the arcs of a graph; loops and repeated arcs are ignored. The subquadratic algorithm ("A subquadratic
/// triad census algorithm for large sparse networks with small maximum degree", Social Networks 23, 2001): every
/// connected triad is met once from one of its ties, so the cost is the sum of the degrees at both ends of each tie,
/// and only the empty triads come from subtraction.
TriadCensus triad_census(const Graph& graph);

/// The sums of the transitive classes (030T, 120D, 120U, 300), of the intransitive ones (021C, 111D, 111U, 030C, 201,
/// 120C, 210) and of the rest.
struct TriadTransitivity {
    std::int64_t transitive = 0;
    std::int64_t intransitive = 0;
    std::int64_t other = 0;
    /// The share of the transitive among the transitive and intransitive ones; missing without either.
    double ratio() const;
};

TriadTransitivity triad_transitivity(const TriadCensus& census);

}  // namespace kovalt
