#pragma once

#include "report/matrix_printer.h"

namespace kovalt {

/// Prints "DESCRIPTIVE STATISTICS FOR EACH MEASURE", as the older commands do below a table of nodes by measures: the
/// DescriptiveStatistics of every column, without the count of missing values.
void print_measure_statistics(TextSink& out, const tmat& measures, const tdisplayoptions& options = {});

}  // namespace kovalt
