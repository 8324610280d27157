#pragma once

#include "report/matrix_printer.h"

namespace kovalt {

/// What the older commands print below a table of nodes by measures: the DescriptiveStatistics of every column, without
/// the count of missing values. Unless the options give a title, it is "DESCRIPTIVE STATISTICS FOR EACH MEASURE".
void print_measure_statistics(TextSink& out, const tmat& measures, const tdisplayoptions& options = {});

}  // namespace kovalt
