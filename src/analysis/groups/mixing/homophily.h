#pragma once

#include "core/matrix.h"

namespace kovalt {

/// How far the ties of one matrix stay within groups. Nodes of group 0 take no part, as senders or receivers; the
/// cells (i, i) count only with the diagonal.
enum class HomophilyData {
    /// Tie strengths as stored; missing cells are left out.
    valued,
    /// A cell is a tie when its value, rounded, is at least 1; a missing cell is no tie.
    binary,
};

struct Homophily {
    /// Of the ties (binary) or of the strengths (valued) in each block of groups 1..k.
    tsmat group_table;
    /// (between - within) / (between + within); missing when both are 0.
    double ei_index = 0;
    /// Valued: the product-moment correlation of strength with being in the same group; missing when undefined.
    double correlation = 0;
    /// Binary: the point-biserial correlation and the Q of association of the table below; 0 when undefined.
    double pbsc = 0;
    double yules_q = 0;
    /// Binary: rows Tie, No Tie; columns Same, Different.
    tsmat pairs{2, 2};
};

/// One pass over the cells, which skips zeros.
[[nodiscard]] Homophily homophily(const tsmat& data, const tivec& groups, int k, HomophilyData kind,
                                  bool include_diagonal);

}  // namespace kovalt
