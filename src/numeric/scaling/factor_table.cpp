/*
 * Prints factor values as a text table with their percentages, running percentages and ratios to
 * the next value. Both public printers pass through print_factors, which lays out the shared
 * columns and calls back for the end of each row. It makes that call once per factor in rising
 * order, which the SVD printer relies on to keep its running sum.
 */
#include "numeric/scaling/factor_table.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "base/strings.h"
#include "core/marginals.h"

namespace kovalt {
namespace {

// Row labels take the same width, seven digits and a colon, so changing this alone would shift the
// headings and rules against the rows.
constexpr int column_width = 8;

/// Missing when there is no next value, or it is too small for a ratio to mean anything.
double ratio_to_next(const tevec& values, int i) {
    // The bound is tested first, so the last factor never reads past the end. Values 6 and 2 give
    // 3, while 5 and 0.004 give 1250, which becomes missing.
    if (i >= values.n() || values[i + 1] <= 0) return missing;
    const double ratio = values[i] / values[i + 1];
    return ratio < 1000 ? ratio : missing;
}

std::string cell(double x, int decimals) { return PadLeft(FloatToStrPad(x, 0, decimals), column_width); }

/// `row_end` gives the cells of a factor from the ratio on; `last_headings` name those after the ratio.
void print_factors(TextSink& out, const tevec& values, std::string_view title, int count,
                   const std::vector<std::string>& last_headings, const std::function<std::string(int)>& row_end) {
    double total = 0;
    // Only the printed factors enter the total, so percentages are shares of these and not of all
    // values.
    for (int i = 1; i <= count; ++i) total += std::abs(values.at(i));
    const int decimals = !values.isempty() && values[1] > 99 ? 3 : 5;
    const int width = RangeFieldWidth(total, 0, decimals);
    const auto put_rule = [&](std::string_view stroke, int columns_after_value) {
        const std::string column = ' ' + RepeatStr(stroke, column_width - 1);
        out.println("{} {}{}", column, RepeatStr(stroke, width), RepeatStr(column, columns_after_value));
    };

    out.println("{}\n", UpperCaseStr(title));
    // The extra 1 in the width matches the space that follows the colon in each row.
    out.print("  FACTOR{} PERCENT   CUM %   RATIO", PadLeft("VALUE", width + 1));
    for (const std::string& heading : last_headings) out.write(PadLeft(heading, column_width));
    out.lf();
    put_rule("-", 3 + static_cast<int>(last_headings.size()));
    double cumulative = 0;
    for (int i = 1; i <= count; ++i) {
        // If all printed values are 0 the percentages are 0, not the result of a division by zero.
        const double percent = total > 0 ? values[i] * 100 / total : 0;
        cumulative += percent;
        out.println("{:7}: {}{}{}{}", i, FloatToStrPad(values[i], width, decimals), cell(percent, 1),
                    cell(cumulative, 1), row_end(i));
    }
    put_rule("=", 3);
    out.println("{} {}{}\n", blanks(column_width), FloatToStrPad(total, width, decimals), cell(cumulative, 1));
}

/// Each factor's share of the variance of the cells that the first `count` factors rebuild; missing if they have none.
tevec reductions_of_error(const tsmat& u, const tsmat& v, const tevec& w, int count) {
    const double cells = static_cast<double>(u.nr()) * v.nr();
    tevec mean_cell(count);
    double remaining_mean = 0, mean_square = 0;
    for (int j = 1; j <= count; ++j) {
        mean_cell[j] = std::abs(w.at(j)) * colsum(u, j) * colsum(v, j) / cells;
        remaining_mean += mean_cell[j];
        // A factor's layer has the sum of squares w[j]² only if the columns of u and v have unit
        // length, and the layers' squares add up only if those columns are orthogonal, as in an
        // SVD.
        mean_square += w[j] * w[j] / cells;
    }
    const double variance = mean_square - remaining_mean * remaining_mean;
    tevec reductions(count, missing);
    // A nearly constant table has almost no variance to share out, so every reduction stays
    // missing.
    for (int j = 1; j <= count && variance > 1e-7; ++j) {
        remaining_mean -= mean_cell[j];
        // Taking out a factor of mean m, with mean R left for the later ones, lowers the squared
        // mean by (m + R)² - R² = m(m + 2R). R must therefore already exclude this factor. The
        // terms telescope, so the reductions sum to 1 up to rounding.
        reductions[j] = (w[j] * w[j] / cells - mean_cell[j] * (mean_cell[j] + 2 * remaining_mean)) / variance;
    }
    return reductions;
}

}  // namespace

void PrintFactorTable(TextSink& out, const tevec& values, std::string_view title, int count) {
    print_factors(out, values, title, count, {}, [&](int i) {
        const double ratio = ratio_to_next(values, i);
        // The ratio is the last column here, so a missing one can be left out without shifting
        // anything.
        return is_missing(ratio) ? "" : cell(ratio, 3);
    });
}

void PrintSvdFactorTable(TextSink& out, const tsmat& u, const tsmat& v, const tevec& w, std::string_view title,
                         int count) {
    const tevec reductions = reductions_of_error(u, v, w, count);
    double cumulative = 0;
    print_factors(out, w, title, count, {"PRE", "CUM PRE"}, [&](int j) {
        cumulative += reductions[j];
        return cell(ratio_to_next(w, j), 3) + cell(reductions[j], 3) + cell(cumulative, 3);
    });
}

}  // namespace kovalt
