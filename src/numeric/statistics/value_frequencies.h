#pragma once

#include "base/shell_sort.h"
#include "base/statistics.h"
#include "core/matrix.h"
#include "core/variant_vector.h"

namespace kovalt {

/// A category of a tvfreq.
struct tcat {
    /// The cases with this value.
    int f = 0;
    /// f as a share of all cases, missing ones included.
    float p = 0;
    /// The value.
    double l = 0;
};

/// How often each distinct value occurs among the cases, with the statistics of the cases. Collect the cases with
/// `clear`, `addcase` and `calc`, then read `n`, `vals`, `map` and `stats`.
///
/// Values are distinct unless exactly equal. A missing case (1E38) is a category of its own, the largest value, while
/// `stats` counts it as missing; all not-a-number cases are one category, the last in ascending order and the first in
/// descending. O(cases log cases).
class tvfreq {
public:
    /// Categories 1..n.
    tvec<tcat> vals;
    /// Of the cases of the last run.
    tstatsrec stats;
    /// The value of each category, in category order.
    tvvec map;
    /// The cases added since the last `clear`.
    tvvec attrib;
    /// The cases of the last run.
    int bign = 0;
    /// The categories.
    int n = 0;
    /// Set by `calcheterogeneity` alone.
    double het = 0;
    double iqv = 0;

    /// Forgets the cases; the table of the last run stays.
    void clear() { attrib.clear(); }
    void addcase(double value) { attrib.append(value); }
    /// The value as that many cases; none for a weight of 0 or less.
    void addcasewtd(double value, int weight);

    void calc(Order order = Order::ascending) { run(attrib, order, true); }
    /// Sorts the cases, then numbers the categories as their values come in that order: ascending or descending.
    /// Without `reset` the categories of the last run stay first, and may have no case now. No case changes nothing but
    /// `bign`.
    void run(tvvec& cases, Order order, bool reset);

    /// het is 1 minus the sum of the squared proportions (the heterogeneity index), iqv het scaled by k / (k - 1) for k
    /// categories, or 0 for fewer than 2.
    void calcheterogeneity();

    /// "Frequencies": a row for each category, labelled with its value, and the columns "Frequency" and "Proportion".
    [[nodiscard]] tsmat saveasmatrix() const;
};

}  // namespace kovalt
