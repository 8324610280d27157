#include "numeric/scaling/trophic_levels.h"

#include <cmath>

#include "base/statistics.h"

namespace kovalt {
namespace {

template <class Visit>
void for_each_present_pair(const tsmat& data, bool include_diagonal, Visit&& visit) {
    for (int i = 1; i <= data.nr(); ++i) {
        const auto row = data.row(i);
        for (int j = 1; j <= data.nc(); ++j) {
            if ((i != j || include_diagonal) && !is_missing(row[j - 1])) visit(i, j, row[j - 1]);
        }
    }
}

}  // namespace

double TrophicLevelFit(const tsmat& data, const tevec& levels, bool include_diagonal) {
    double sum = 0;
    long long pairs = 0;
    for_each_present_pair(data, include_diagonal, [&](int i, int j, float x) {
        const double gap = std::abs(levels[i] - levels[j]) - x;
        sum += gap * gap;
        ++pairs;
    });
    return pairs == 0 ? 999 : sum / double(pairs);
}

double TrophicLevelCorrelation(const tsmat& data, const tevec& levels, bool include_diagonal) {
    tcorr pairs;
    for_each_present_pair(data, include_diagonal,
                          [&](int i, int j, float x) { pairs.addcase(std::abs(levels[i] - levels[j]), x); });
    return pairs.calc().corr;
}

}  // namespace kovalt
