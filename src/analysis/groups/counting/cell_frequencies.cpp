/*
 * Tabulates how often each value occurs per row, column or matrix by walking the cells twice with
 * the same options. The first walk collects the categories, which are then sorted; the second adds
 * each count at its category's final position. Both walks go through each_cell, which hands over
 * runs of equal cells so that a value is formatted once per run. The table is turned so that rows
 * as units stay rows, while columns or matrices become its columns.
 */
#include "analysis/groups/counting/cell_frequencies.h"

#include <bit>
#include <cstdint>

#include "base/number_text.h"
#include "numeric/statistics/frequencies.h"

namespace kovalt {
namespace {

/// Each unit's counted cells in turn, a run of equal cells in a unit (mostly zeros) at once: visit(unit, text, count).
template <class Visit>
void each_cell(const tsmat3& data, const CellFrequencyOptions& options, Visit visit) {
    // The open run outlives the row and matrix loops, so for whole matrices it can continue from
    // the end of one row into the next.
    int run_unit = 0;
    float run_value = 0;
    std::int64_t run_length = 0;
    const auto end_run = [&] {
        if (run_length > 0) visit(run_unit, FloatToStrDecimals(run_value, 3), static_cast<double>(run_length));
        run_length = 0;
    };
    // Counting by rows or columns looks at the first matrix alone; the minimum leaves no level to
    // visit when there is none.
    const int levels = options.unit == FrequencyUnit::matrices ? data.nm() : std::min(data.nm(), 1);
    for (int k = 1; k <= levels; ++k) {
        const tsmat& m = data.level(k);
        const bool skip_diagonal = !options.diagonal && m.IsSquare();
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= m.nc(); ++j) {
                const float value = m(i, j);
                if ((skip_diagonal && i == j) || is_missing(value)) continue;
                const int unit = options.unit == FrequencyUnit::rows      ? i
                                 : options.unit == FrequencyUnit::columns ? j
                                                                          : k;
                // Comparing bits keeps 0 and -0 in separate runs. A run split too often does no
                // harm: its parts have their counts added up under their text, and values such as
                // 0.5001 and 0.5002 likewise meet in one category.
                if (run_length > 0 && unit == run_unit &&
                    std::bit_cast<std::uint32_t>(value) == std::bit_cast<std::uint32_t>(run_value)) {
                    ++run_length;
                    continue;
                }
                end_run();
                run_unit = unit;
                run_value = value;
                run_length = 1;
            }
        }
    }
    // The last run has no later cell to close it.
    end_run();
}

}  // namespace

tsmat cell_frequencies(const tsmat3& data, const CellFrequencyOptions& options) {
    tfreq categories;
    each_cell(data, options, [&](int, const std::string& text, double count) {
        if (!text.empty()) categories.addcase(text, count);
    });
    // Sorting has to precede the second walk, because getcode then supplies the category's
    // position in the table.
    if (options.order == FrequencyOrder::values) {
        categories.sortbyvalue();
    } else {
        categories.sortbyfreq();
    }
    const int units = options.unit == FrequencyUnit::rows      ? data.nr()
                      : options.unit == FrequencyUnit::columns ? data.nc()
                                                               : data.nm();
    const int k = categories.readn();
    tdmat counts(units, k);
    tdvec totals(units);
    each_cell(data, options, [&](int unit, const std::string& text, double count) {
        counts(unit, categories.getcode(text)) += count;
        totals[unit] += count;
    });

    tstrvec texts;
    for (const std::string& text : categories.values()) texts.append(text);
    const bool by_row = options.unit == FrequencyUnit::rows;
    tsmat table = by_row ? tsmat(units, k) : tsmat(k, units);
    for (int unit = 1; unit <= units; ++unit) {
        for (int c = 1; c <= k; ++c) {
            double value = counts(unit, c);
            // A unit with 4 counted cells, 3 of them in one category, gives 0.75 there; a unit
            // with none would divide by zero.
            if (options.proportions) value = totals[unit] > 0 ? value / totals[unit] : missing;
            (by_row ? table(unit, c) : table(c, unit)) = static_cast<float>(value);
        }
    }
    const tstrvec& unit_labels = options.unit == FrequencyUnit::rows      ? data.rdvn
                                 : options.unit == FrequencyUnit::columns ? data.cdvn
                                                                          : data.mdvn;
    (by_row ? table.rdvn : table.cdvn) = unit_labels;
    (by_row ? table.cdvn : table.rdvn) = texts;
    return table;
}

}  // namespace kovalt
