/*
 * Sorts ties into strong and weak ones. strong_tie_level finds the level from the two-paths left
 * open, and tie_levels, given that level, codes the cells, counts the pairs and joins nodes by
 * strong ties. Both need the same matrix and cut-off for their results to agree.
 */
#include "analysis/cohesion/subgroups/f_groups.h"

#include <algorithm>
#include <vector>

#include "core/matrix_tests.h"
#include "graph/two_paths.h"

namespace kovalt {

StrongTies strong_tie_level(const tsmat& m, double cut_off) {
    const int n = m.nr();
    const bool symmetric = IsSymmetric(m);
    std::vector<float> values;
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= (symmetric ? i - 1 : n); ++j) {
            if (i != j && !is_missing(m(i, j)) && m(i, j) > cut_off) values.push_back(m(i, j));
        }
    }
    std::ranges::sort(values, std::greater<>());
    values.erase(std::ranges::unique(values).begin(), values.end());

    const Graph present(m, [&](float x) { return x > cut_off; });
    double highest_open = -std::numeric_limits<double>::infinity();
    for_each_two_path(present, [&](const TwoPath& path) {
        if (path.closed || is_missing(m(path.start, path.end))) return;
        // A two-path is as strong as its weaker tie. With 1-2 at 5, 2-3 at 3 and 1-3 at 0, the
        // highest open value is 3, so only the tie at 5 is strong, at level 1.
        highest_open = std::max<double>(highest_open, std::min(m(path.start, path.middle), m(path.middle, path.end)));
    });

    StrongTies strong;
    for (int position = 1; position <= std::ssize(values) && values[position - 1] > highest_open; ++position) {
        strong = {values[position - 1], position};
    }
    return strong;
}

TieLevels tie_levels(const tsmat& m, double cut_off, double strong) {
    const int n = m.nr();
    const bool symmetric = IsSymmetric(m);
    TieLevels levels{m};
    const auto code_of = [&](float x) { return x >= strong ? 2 : x > cut_off ? 1 : 0; };
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= (symmetric ? i - 1 : n); ++j) {
            if (i == j || is_missing(m(i, j))) continue;
            const int code = code_of(m(i, j));
            levels.codes(i, j) = static_cast<float>(code);
            // Written to both halves but counted once.
            if (symmetric) levels.codes(j, i) = static_cast<float>(code);
            ++levels.counts[code];
        }
    }
    // The loop above skips the diagonal, so its codes are set here and stay out of the counts.
    for (int i = 1; i <= n; ++i) levels.codes(i, i) = 2;
    const Graph strong_ties(levels.codes, [](float code) { return code == 2; });
    levels.groups = getcomponents(strong_ties, Connection::weak);
    return levels;
}

}  // namespace kovalt
