/*
 * Grows an adjacency list on demand and answers questions about its ties. copyfromtmat calls setn
 * first, so that rows without ties become nodes too, and then addtie for each tie.
 */
#include "core/simple_node_list.h"

#include <algorithm>
#include <vector>

#include "base/values.h"

namespace kovalt {

void tsimplenodelist::setn(int n) {
    // Set even if nothing is resized, so getn() stops returning -1 after setn(0).
    grown_ = true;
    if (n > nr()) reallocsize(n, std::max(n, nc()));
}

void tsimplenodelist::addtie(int i, int j) {
    if (i > nr()) setn(i);
    if (j > nc()) reallocsize(nr(), j);
    appendalter(i, j);
}

void tsimplenodelist::copyfromtmat(const tmat& x) {
    setn(x.nr());
    std::vector<double> row(x.nc());
    for (int i = 1; i <= x.nr(); ++i) {
        x.getrow(i, row);
        for (int j = 1; j <= x.nc(); ++j) {
            if (i != j && is_tie(row[j - 1])) addtie(i, j);
        }
    }
}

bool tsimplenodelist::istie(int i, int j) const { return i >= 1 && i <= nr() && tnodelist::istie(i, j); }

double tsimplenodelist::getdensity() const {
    const double n = nr();
    // Three ties among three nodes give 3 / (3 * 2) = 0.5.
    return n < 2 ? missing : static_cast<double>(countarcs()) / (n * (n - 1));
}

}  // namespace kovalt
