/*
 * Supplies coordinates and attribute columns, drawn at random or read from a dataset. Loaded
 * coordinates are widened and then rescaled column by column, which also replaces their missing
 * cells.
 */
#include "numeric/scaling/start_configuration.h"

#include "base/keywords.h"
#include "base/parser.h"
#include "base/strings.h"
#include "core/matrix_statistics.h"
#include "core/submatrix.h"
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "dataset/number_lists.h"

namespace kovalt {

tsmat RandomStartConfiguration(int rows, int columns, SystemGenerator& generator) {
    generator.randomize();
    tsmat points(rows, columns);
    for (float& x : points.cells()) x = static_cast<float>(generator.real());
    return points;
}

tsmat LoadStartConfiguration(const std::string& name, int ndim) {
    tsmat points = load_dataset(name);
    WidenColumns(points, ndim, 0.5);
    RescaleColumns(points, 0, 1);
    return points;
}

void WidenColumns(tsmat& m, int columns, float value) {
    if (m.nc() < columns) m.reallocsize(m.nr(), columns, value);
}

void RescaleColumns(tsmat& m, float lo, float hi) {
    for (int j = 1; j <= m.nc(); ++j) {
        // The extremes are taken before the loop overwrites the column they describe.
        const tstatsrec column = getcolstats(m, j);
        const double range = column.n > 0 ? column.max - column.min : 0;
        for (int i = 1; i <= m.nr(); ++i) {
            // In a column running from 2 to 6, a cell of 3 has share 0.25 and lands a quarter of
            // the way from lo to hi.
            const double share = m.isna(i, j) || range <= 0 ? 0.5 : (m(i, j) - column.min) / range;
            m(i, j) = static_cast<float>(std::lerp(double{lo}, double{hi}, share));
        }
    }
}

tsmat LoadSelectedColumnsOrRows(const std::string& text) {
    parser words(text);
    tsmat m = load_dataset(StripQuotes(words.nextword()));
    if (MatchKeywords(words.nextword(), "row")) transpose(m);
    // The upper bound is read after any transposition, so for "row" the numbers count the
    // dataset's original rows.
    const tivec chosen = words.bufferisempty() ? one2n(m.nc()) : ParseNumberList(words.getbuffer(), 1, m.nc());
    return submatrix(m, one2n(m.nr()), chosen);
}

}  // namespace kovalt
