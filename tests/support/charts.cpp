/*
 * Turns the rows of a matrix into text points, in row order.
 */
#include "support/charts.h"

#include <fmt/format.h>

namespace kovalt::test {

std::vector<std::string> chart_points_of(const tsmat& m, int x, int y) {
    std::vector<std::string> points;
    for (int i = 1; i <= m.nr(); ++i) {
        if (m.isna(i, x) || m.isna(i, y)) continue;
        // Widened to double, a float cell of 0.1 prints as 0.10000000149011612.
        points.push_back(fmt::format("{} {} {}", m.rdvn.labelget(i), double{m(i, x)}, double{m(i, y)}));
    }
    return points;
}

}  // namespace kovalt::test
