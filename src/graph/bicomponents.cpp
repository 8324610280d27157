/*
 * Finds blocks in one depth-first search per component. On the way down, nodes are numbered and
 * put on a stack; on the way back, each node passes its parent the lowest number its subtree has a
 * tie to, which shows where a block ends.
 */
#include "graph/bicomponents.h"

#include <algorithm>

#include "graph/depth_first.h"

namespace kovalt {

std::vector<std::vector<int>> bicomponents(const Graph& edges) {
    const int n = edges.n();
    tivec discovered(n), low(n), parent(n);
    std::vector<int> open;
    std::vector<std::vector<int>> blocks;
    int visits = 0;

    const auto enter = [&](int from, int node) {
        if (discovered[node] == 0) {
            discovered[node] = low[node] = ++visits;
            parent[node] = from;
            open.push_back(node);
            return true;
        }
        // A tie back up the tree, the one to the parent included.
        if (from != 0 && discovered[node] < discovered[from]) low[from] = std::min(low[from], discovered[node]);
        return false;
    };
    const auto leave = [&](int from, int node) {
        if (from == 0) return;
        // Nothing below node reaches above from, so the block closes here. From stays on the
        // stack, as it may belong to further blocks: the path 1-2-3 gives {2, 3}, then {1, 2}.
        if (low[node] == discovered[from]) {
            std::vector<int>& block = blocks.emplace_back();
            for (; discovered[open.back()] >= discovered[node]; open.pop_back()) block.push_back(open.back());
            block.push_back(from);
            std::ranges::sort(block);
        }
        low[from] = std::min(low[from], low[node]);
    };
    for (int root = 1; root <= n; ++root) {
        if (discovered[root] != 0) continue;
        depth_first(edges, root, enter, leave);
        open.clear();
    }
    return blocks;
}

}  // namespace kovalt
