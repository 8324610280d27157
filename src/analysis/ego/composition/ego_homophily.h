#pragma once

#include <cstdint>

#include "core/matrix.h"

namespace kovalt {

/// How an ego's ties fall on the others of its own and of other categories: a (tied, same), b (tied, different),
/// c (not tied, same), d (not tied, different), and the coefficients of that table. A coefficient that cannot be
/// computed is missing; without a tie (a + b = 0), all are.
class tIndividualHomophily {
public:
    void clear() { *this = {}; }
    void addcase(bool istie, bool samegroup);
    void calc();

    std::int64_t a = 0, b = 0, c = 0, d = 0, n = 0;
    double corr = missing, match = missing, jac = missing, ht = missing, ei = missing, coverage = missing,
           yules = missing, odds = missing, logodds = missing, cohen = missing;

private:
    void calckappa();
};

/// For each ego, the others whose cell from ego is present and whose value is present count, a cell above 0 being a
/// tie and equal values the same category. An ego whose own value is missing counts no one. O(n) for each ego.
tIndividualHomophily ego_homophily(const tsmat& network, const tsvec& attribute, int ego);

}  // namespace kovalt
