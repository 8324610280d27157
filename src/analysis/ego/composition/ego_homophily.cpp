/*
 * Sorts an ego's others into a two-by-two table, tied or not by same or different category, and
 * derives coefficients from its four counts. ego_homophily adds one case for each usable column
 * and then calls calc once. calc sets n before it calls calckappa, which divides by it, and a
 * coefficient whose denominator is 0 keeps its missing default.
 */
#include "analysis/ego/composition/ego_homophily.h"

#include <cmath>

namespace kovalt {

void tIndividualHomophily::addcase(bool istie, bool samegroup) {
    if (istie) {
        ++(samegroup ? a : b);
    } else {
        ++(samegroup ? c : d);
    }
}

void tIndividualHomophily::calc() {
    // On a fresh object this leaves n at 0 too, even when c and d have counts.
    if (a + b == 0) return;
    const double tied = static_cast<double>(a + b);
    ht = static_cast<double>(a) / tied;
    ei = static_cast<double>(b - a) / tied;
    if (a + c > 0) coverage = static_cast<double>(a) / static_cast<double>(a + c);
    n = a + b + c + d;
    match = static_cast<double>(a + d) / static_cast<double>(n);
    if (a + b + c > 0) jac = static_cast<double>(a) / static_cast<double>(a + b + c);
    const double ad = static_cast<double>(a) * static_cast<double>(d),
                 bc = static_cast<double>(b) * static_cast<double>(c);
    // With a = 3, b = 1, c = 2 and d = 4, ad is 12 and bc is 2, so odds is 6 and yules is 10 / 14,
    // about 0.71.
    if (bc > 0) {
        odds = ad / bc;
        if (odds > 0) logodds = std::log(odds);
    }
    if (ad + bc > 0) yules = (ad - bc) / (ad + bc);
    calckappa();
}

// Kappa, agreement beyond chance ("A coefficient of agreement for nominal scales", Educational and Psychological
// Measurement 20, 1960), and the phi coefficient of the same table.
void tIndividualHomophily::calckappa() {
    const double r1 = static_cast<double>(a + b), r0 = static_cast<double>(c + d);
    const double c1 = static_cast<double>(a + c), c0 = static_cast<double>(b + d);
    const double cases = static_cast<double>(n);
    const double po = static_cast<double>(a + d) / cases, pe = (c1 * r1 + c0 * r0) / (cases * cases);
    // If every case is tied and same, pe is 1 and the quotient would be 0 / 0.
    if (pe < 1 && r1 > 0) cohen = (po - pe) / (1 - pe);
    const double p = c1 * c0 * r1 * r0;
    if (p > 0) {
        corr = (static_cast<double>(a) * static_cast<double>(d) - static_cast<double>(b) * static_cast<double>(c)) /
               std::sqrt(p);
    }
}

tIndividualHomophily ego_homophily(const tsmat& network, const tsvec& attribute, int ego) {
    tIndividualHomophily homophily;
    const float own = attribute[ego];
    if (!is_missing(own)) {
        const std::span<const float> row = network.row(ego);
        for (int k = 1; k <= network.nc(); ++k) {
            if (k == ego || is_missing(row[k - 1]) || is_missing(attribute[k])) continue;
            homophily.addcase(row[k - 1] > 0, own == attribute[k]);
        }
    }
    homophily.calc();
    return homophily;
}

}  // namespace kovalt
