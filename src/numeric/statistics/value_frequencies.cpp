/*
 * Groups sorted numbers into distinct values with their counts and proportions, and computes the
 * overall statistics along the way. The run method fills the categories that calcheterogeneity and
 * saveasmatrix read, so it has to come first.
 */
#include "numeric/statistics/value_frequencies.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "numeric/statistics/frequencies.h"

namespace kovalt {
namespace {

/// Numbers in ascending order, then every not-a-number; descending is the reverse.
void sort_cases(tvvec& cases, Order order) {
    // Not-a-number compares false with everything, which breaks the ordering std::sort requires,
    // so such values are moved behind the numbers first.
    double* const numbers_end = std::partition(cases.begin(), cases.end(), [](double x) { return !std::isnan(x); });
    std::sort(cases.begin(), numbers_end);
    if (order == Order::descending) std::reverse(cases.begin(), cases.end());
}

bool same_value(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

// A weight of 3 appends three copies; 0 or less appends none.
void tvfreq::addcasewtd(double value, int weight) {
    for (int k = 0; k < weight; ++k) attrib.append(value);
}

void tvfreq::run(tvvec& cases, Order order, bool reset) {
    bign = cases.n();
    if (bign < 1) return;
    sort_cases(cases, order);

    tfrequencies<double> counts;
    if (!reset) {
        // Values of the previous run keep their codes and enter with weight 0, so one that no
        // longer occurs remains as a category with count 0.
        for (const double value : map) counts.addcase(value, 0);
    }
    tunivariate accumulator;
    // Each round handles one run of equal values, with next just past its end: 2, 2, 5 gives a
    // count of 2 and then of 1.
    for (int first = 1, next; first <= bign; first = next) {
        for (next = first + 1; next <= bign && same_value(cases[next], cases[first]); ++next) {
        }
        counts.addcase(cases[first], next - first);
        for (int i = first; i < next; ++i) accumulator.addcase(cases[i]);
    }
    stats = accumulator.calc();

    map = tvvec(counts.values());
    n = map.n();
    vals = tvec<tcat>(n);
    for (int i = 1; i <= n; ++i) {
        const int f = static_cast<int>(counts.getfreq(i));
        vals[i] = {.f = f, .p = static_cast<float>(static_cast<double>(f) / bign), .l = map[i]};
    }
}

void tvfreq::calcheterogeneity() {
    double concentration = 0;
    for (const tcat& category : vals) concentration += static_cast<double>(category.p) * category.p;
    het = 1 - concentration;
    const int k = map.n();
    // Equals het / (1 - 1 / k). Working from the left keeps it in floating point, as k / (k - 1)
    // alone would be an integer division.
    iqv = k >= 2 ? het * k / (k - 1) : 0;
}

tsmat tvfreq::saveasmatrix() const {
    tstrvec labels;
    tdvec counts;
    for (const tcat& category : vals) {
        labels.append(FloatToStr(category.l));
        counts.append(category.f);
    }
    tsmat table = frequency_table(labels, counts, tsortby::sNone);
    table.cdvn = {"Frequency", "Proportion"};
    return table;
}

}  // namespace kovalt
