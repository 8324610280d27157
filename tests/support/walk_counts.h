#pragma once

#include "support/matrices.h"

namespace kovalt::test {

/// Distances (-1 for none) and numbers of shortest paths by their definition: the first power of the adjacency matrix
/// in which a cell is positive, and that cell.
struct ShortestWalks {
    explicit ShortestWalks(const tsmat& m) : distance(m.nr(), m.nr(), -1), count(m.nr(), m.nr()) {
        for (int source = 1; source <= m.nr(); ++source) {
            tdvec walks(m.nr());
            walks[source] = 1;
            for (int length = 0; record(source, length, walks); ++length) walks = extended(walks, m);
        }
    }

    /// The share of the shortest paths from s to t that pass through v.
    double share(int s, int v, int t) const {
        const bool between =
            distance(s, v) > 0 && distance(v, t) > 0 && distance(s, v) + distance(v, t) == distance(s, t);
        return between ? count(s, v) * count(v, t) / count(s, t) : 0;
    }

    timat distance;
    tdmat count;

private:
    bool record(int source, int length, const tdvec& walks) {
        bool found = false;
        for (int node = 1; node <= walks.n(); ++node) {
            if (walks[node] == 0 || distance(source, node) >= 0) continue;
            distance(source, node) = length;
            count(source, node) = walks[node];
            found = true;
        }
        return found;
    }

    static tdvec extended(const tdvec& walks, const tsmat& m) {
        tdvec longer(m.nr());
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= m.nr(); ++j) longer[j] += walks[i] * m(i, j);
        }
        return longer;
    }
};

}  // namespace kovalt::test
