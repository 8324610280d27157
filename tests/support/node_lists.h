#pragma once

#include <vector>

#include "core/node_list.h"

namespace kovalt::test {

using Lists = std::vector<std::vector<int>>;

/// The node list with these rows; square unless a number of columns is given.
inline tnodelist list_of(const Lists& rows, int columns = 0) {
    tnodelist list(0, columns > 0 ? columns : static_cast<int>(rows.size()));
    for (const std::vector<int>& alters : rows) list.addlist(tivec(alters));
    return list;
}

inline Lists lists_of(const tnodelist& list) {
    Lists rows;
    for (int ego = 1; ego <= list.nr(); ++ego)
        rows.emplace_back(list.getalters(ego).begin(), list.getalters(ego).end());
    return rows;
}

/// 1 -> 2 -> ... -> n.
inline tnodelist directed_path(int n) {
    tnodelist path(n, n);
    for (int node = 1; node < n; ++node) path.appendalter(node, node + 1);
    return path;
}

}  // namespace kovalt::test
