/*
 * Compares the rows of a matrix two at a time and writes one figure for each pair into a square,
 * symmetric matrix. A shared loop feeds the cells of both rows to an accumulator that starts empty
 * for each pair. The public functions differ in the accumulator and in how they turn it into a
 * cell.
 */
#include "numeric/similarity/row_agreement.h"

#include "base/arithmetic.h"
#include "base/moments.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

/// Each pair of rows is added to a fresh `Sums`, from which `value_of` makes its cell.
template <class Sums>
tsmat compare_rows(const tsmat& data, const auto& value_of) {
    // The fill of 1 survives only on the diagonal, as the loops overwrite all other cells.
    tsmat result(data.nr(), data.nr(), 1);
    result.rdvn = result.cdvn = data.rdvn;
    for (int i = 2; i <= data.nr(); ++i) {
        checkpoint(i - 1, data.nr());
        for (int j = 1; j < i; ++j) {
            Sums sums;
            for (int k = 1; k <= data.nc(); ++k) {
                if (!either_missing(data(i, k), data(j, k))) sums.add(data(i, k), data(j, k));
            }
            result(i, j) = result(j, i) = static_cast<float>(value_of(sums));
        }
    }
    return result;
}

struct MatchCount {
    int matches = 0;
    int pairs = 0;

    void add(double x, double y) {
        matches += NearlyEqual(x, y);
        ++pairs;
    }
};

double deviation(const Moments& moments) { return std::sqrt(moments.variance()); }

bool both_vary(const CoMoments& sums) {
    constexpr double negligible = 1e-7;
    // The weight of at least 2 also keeps the covariance's divisor, weight - 1, above 0.
    return sums.x.weight >= 2 && deviation(sums.x) >= negligible && deviation(sums.y) >= negligible;
}

}  // namespace

tsmat MatchesAmongRows(const tsmat& data, std::optional<double> categories) {
    tsmat result = compare_rows<MatchCount>(data, [&](const MatchCount& count) {
        if (count.pairs == 0) return missing;
        const double share = static_cast<double>(count.matches) / count.pairs;
        // With 4 categories a share of 0.25 gives (1 - 1) / 3 = 0, a share of 1 stays 1, and a
        // share below 0.25 turns negative.
        return categories ? (*categories * share - 1) / (*categories - 1) : share;
    });
    result.title = "Matches among rows";
    return result;
}

tsmat AgreementCorrelationMatrix(const tsmat& data) {
    return compare_rows<CoMoments>(data, [](const CoMoments& sums) {
        return both_vary(sums) ? sums.codeviation / (sums.x.weight * deviation(sums.x) * deviation(sums.y)) : missing;
    });
}

tsmat AgreementCovarianceMatrix(const tsmat& data, double p) {
    // A p of 0.5 gives the scale 0.25; at 0 or 1 the product is 0 and could not be a divisor.
    const double scale = p * (1 - p) > 0 ? p * (1 - p) : 1;
    return compare_rows<CoMoments>(data, [scale](const CoMoments& sums) {
        return both_vary(sums) ? sums.codeviation / ((sums.x.weight - 1) * scale) : missing;
    });
}

}  // namespace kovalt
