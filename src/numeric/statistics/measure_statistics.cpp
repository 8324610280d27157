/*
 * Prints the older commands' descriptive statistics for each column of a table.
 */
#include "numeric/statistics/measure_statistics.h"

#include "numeric/statistics/descriptive_statistics.h"

namespace kovalt {

void print_measure_statistics(TextSink& out, const tmat& measures, const tdisplayoptions& options) {
    tsmat statistics = DescriptiveStatistics(measures, Diagonal::included);
    statistics.title = "DESCRIPTIVE STATISTICS FOR EACH MEASURE";
    // Drops the last row, so the missing count must stay last.
    statistics.rdsl = one2n(statistics.nr() - 1);
    display(out, statistics, options);
}

}  // namespace kovalt
