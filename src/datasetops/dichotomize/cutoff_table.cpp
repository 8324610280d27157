#include "datasetops/dichotomize/cutoff_table.h"

#include "numeric/statistics/value_frequencies.h"
#include "platform/progress.h"

namespace kovalt {

// Each correlation is accumulated afresh over the cells in their order. Sorting once and taking prefix sums of the
// deviations would cost O(n log n) in place of O(n) for each distinct value, but rounds differently: most separations
// of real-valued data would print otherwise in the fifteenth digit.
CutoffTable cutoff_table(std::span<const double> values, Comparison comparison) {
    tvfreq frequencies;
    for (const double x : values) frequencies.addcase(x);
    frequencies.calc();
    CutoffTable table{.statistics = frequencies.stats};
    const tstatsrec& s = table.statistics;
    const auto n = static_cast<double>(values.size());
    for (int k = 1; k <= frequencies.n; ++k) {
        checkpoint(k, frequencies.n);
        CutoffRow& row = table.rows.emplace_back();
        row.value = frequencies.vals[k].l;
        row.frequency = frequencies.vals[k].f;
        if (s.sd > 0) row.z = (row.value - s.mean) / s.sd;
        tcorr separation;
        for (const double x : values) {
            const bool one = satisfies(x, comparison, row.value);
            row.ones += one;
            separation.addcase(x, one ? 1 : 0);
        }
        const double r = separation.calc().corr;
        if (!is_missing(r)) row.separation = r;
        if (n > 0) row.density = row.ones / n;
    }
    return table;
}

}  // namespace kovalt
