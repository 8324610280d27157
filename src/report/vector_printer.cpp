/*
 * Copies the vector into a matrix of one column and hands that to DisplayMatrix, which does the
 * printing.
 */
#include "report/vector_printer.h"

#include <algorithm>

#include "report/matrix_printer.h"

namespace kovalt {

void DisplayVectorInLog(TextSink& out, const tsvec& values, const tstrvec* labels, const std::string& title,
                        int decimals, bool whole_numbers) {
    tsmat column(values.n(), 1);
    std::ranges::copy(values, column.cells().begin());
    if (labels) column.rdvn = *labels;
    column.title = title;
    // Only -1 is replaced; any other count, 0 included, goes through as given.
    if (decimals == -1) decimals = whole_numbers ? 0 : 3;
    DisplayMatrix(out, column, {.w = 0, .d = decimals, .tit = title});
}

}  // namespace kovalt
