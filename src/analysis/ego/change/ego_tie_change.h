#pragma once

#include <cstdint>

#include "core/matrix.h"

namespace kovalt {

// What happened between two periods to the tie of an ego with each other node. A cell is a tie when present and above
// 0, and no tie when below 0.0001; a missing cell is neither, so a node whose needed cells are missing falls in no
// group.

/// Which cells make a tie: out of the first node, into it, both, or either. The order of the dialogs.
enum class TieReading { outgoing, incoming, reciprocated, any };

/// One group of nodes, and how its members were tied at the first period to the ego's alters of then.
struct tnodeset {
    tivec dsl;
    /// Members with a tie to one of those alters, and their ties to them.
    std::int64_t numfofa = 0, numfoft = 0;
    /// numfoft over the ties possible, numfofa over the members; 0 for an empty group.
    float foftdensity = 0, fofabyNS = 0;
};

/// The alters of an ego at two periods, and the other nodes by their tie with it: kept, lost, new, absent. Ties between
/// a member and an old alter are read at the first period, from the member to the alter for `outgoing`.
class tegochangestats {
public:
    void run(const tsmat& first, const tsmat& second, int ego, TieReading ego_ties, TieReading alter_ties);

    tnodeset T1ns, T2ns, gained, lost, kept, never;
};

}  // namespace kovalt
