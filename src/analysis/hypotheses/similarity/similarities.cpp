/*
 * Turns a similarity matrix into one reliability figure, reading just the cells below the
 * diagonal.
 */
#include "analysis/hypotheses/similarity/similarities.h"

namespace kovalt {

double cronbach_alpha(const tsmat& similarities) {
    const int n = similarities.nr();
    double sum = 0, count = 0;
    for (int i = 2; i <= n; ++i) {
        for (int j = 1; j < i; ++j) {
            if (!is_missing(similarities(i, j))) sum += similarities(i, j), count += 1;
        }
    }
    if (count == 0) return missing;
    const double mean = sum / count;
    // With n = 3 and a mean of 0.5 this is 1.5 / 2 = 0.75.
    return n * mean / ((n - 1) * mean + 1);
}

}  // namespace kovalt
