/*
 * Computes the table of statistics, sets its title and a row list one shorter than its row count,
 * then hands it to the printer.
 */
#include "numeric/measure_statistics.h"

#include "numeric/descriptive_statistics.h"

namespace kovalt {

void print_measure_statistics(TextSink& out, const tmat& measures, const tdisplayoptions& options,
                              std::string_view title) {
    tsmat statistics = DescriptiveStatistics(measures, Diagonal::included);
    statistics.title = title;
    statistics.rdsl = one2n(statistics.nr() - 1);
    display(out, statistics, options);
}

}  // namespace kovalt
