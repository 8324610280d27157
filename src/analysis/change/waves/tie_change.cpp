/*
 * Compares two waves of a network cell by cell; a cell missing in either wave is missing in the
 * result.
 */
#include "analysis/change/waves/tie_change.h"

#include <algorithm>

namespace kovalt {

// Starting at 0 makes the result 0 for a matrix with no positive cell.
float period_maximum(const tsmat& m) {
    float top = 0;
    for (const float cell : m.cells()) {
        if (!is_missing(cell)) top = std::max(top, cell);
    }
    return top;
}

tsmat tie_change(const tsmat& before, const tsmat& after, float top, TieChangeMethod method) {
    check_length(after.nr(), before.nr());
    check_length(after.nc(), before.nc());
    tsmat change(before.nr(), before.nc());
    for (int i = 1; i <= before.nr(); ++i) {
        for (int j = 1; j <= before.nc(); ++j) {
            const float t1 = before(i, j), t2 = after(i, j);
            float& y = change(i, j);
            if (is_missing(t1) || is_missing(t2)) {
                y = missing;
                continue;
            }
            switch (method) {
                case TieChangeMethod::difference: y = t2 - t1; break;
                case TieChangeMethod::improvement:
                    // A fall from below the top counts 0; from the top no rise was possible, so it
                    // is missing.
                    y = t2 >= t1 ? t2 - t1 : top > t1 ? 0.0f : static_cast<float>(missing);
                    break;
                case TieChangeMethod::formation:
                    // Without top > 0, an empty network's zeros would all count as already at the
                    // top.
                    y = top > 0 && t1 >= top ? static_cast<float>(missing) : t2 > t1 ? 1.0f : 0.0f;
                    break;
            }
        }
    }
    return change;
}

}  // namespace kovalt
