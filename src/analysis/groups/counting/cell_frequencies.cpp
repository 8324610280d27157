#include "analysis/groups/counting/cell_frequencies.h"

#include "base/number_text.h"
#include "numeric/statistics/frequencies.h"

namespace kovalt {
namespace {

/// Each unit's counted cells in turn: visit(unit, text).
template <class Visit>
void each_cell(const tsmat3& data, const CellFrequencyOptions& options, Visit visit) {
    const int levels = options.unit == FrequencyUnit::matrices ? data.nm() : std::min(data.nm(), 1);
    for (int k = 1; k <= levels; ++k) {
        const tsmat& m = data.level(k);
        const bool skip_diagonal = !options.diagonal && m.IsSquare();
        for (int i = 1; i <= m.nr(); ++i) {
            for (int j = 1; j <= m.nc(); ++j) {
                if ((skip_diagonal && i == j) || is_missing(m(i, j))) continue;
                const int unit = options.unit == FrequencyUnit::rows      ? i
                                 : options.unit == FrequencyUnit::columns ? j
                                                                          : k;
                visit(unit, FloatToStrDecimals(m(i, j), 3));
            }
        }
    }
}

}  // namespace

tsmat cell_frequencies(const tsmat3& data, const CellFrequencyOptions& options) {
    tfreq categories;
    each_cell(data, options, [&](int, const std::string& text) { build(categories, text); });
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
    each_cell(data, options, [&](int unit, const std::string& text) {
        counts(unit, categories.getcode(text)) += 1;
        totals[unit] += 1;
    });

    tstrvec texts;
    for (const std::string& text : categories.values()) texts.append(text);
    const bool by_row = options.unit == FrequencyUnit::rows;
    tsmat table = by_row ? tsmat(units, k) : tsmat(k, units);
    for (int unit = 1; unit <= units; ++unit) {
        for (int c = 1; c <= k; ++c) {
            double value = counts(unit, c);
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
