#include "numeric/linear/singular_vectors.h"

#include <algorithm>

#include "core/rearrange.h"
#include "core/vector_math.h"

namespace kovalt {
namespace {

/// A majority of negatives turns the scores, except where at least half of them are 0, as in disconnected data: no
/// majority can form there, and the sum decides.
void make_mostly_positive(std::span<float> scores) {
    const auto zeros = std::ranges::count(scores, 0.0f);
    if (2 * zeros >= std::ssize(scores)) {
        make_sum_positive(scores);
    } else if (std::ranges::count_if(scores, [](float x) { return x < 0; }) > std::ssize(scores) / 2) {
        for (float& x : scores) x = 0 - x;
    }
}

tsvec first_column(const tsmat& m, ScoreSigns signs) {
    tsvec scores = extractcolumn(m, 1);
    if (signs == ScoreSigns::positive) make_mostly_positive(scores);
    return scores;
}

}  // namespace

void SortSvdFactors(Svd& factors) {
    tivec order = one2n(factors.w.n());
    sort(factors.w, Order::descending, order);
    reordercols(factors.u, order);
    reordercols(factors.v, order);
}

void FlipNegativeColumns(tsmat& m) {
    tivec negatives(m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) negatives[j] += m(i, j) < 0;
    }
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (negatives[j] > m.nr() / 2 && !m.isna(i, j)) m(i, j) = -m(i, j);
        }
    }
}

void make_sum_positive(std::span<float> scores) {
    if (getsum(scores) >= 0) return;
    for (float& x : scores) x = 0 - x;  // -x would turn 0 into -0
}

RowColumnScores FirstSingularVectors(tsmat a, ScoreSigns signs) {
    Svd factors = SingularValueDecompose(std::move(a));
    if (factors.rank == 0) return {tsvec(factors.u.nr()), tsvec(factors.u.nc())};
    SortSvdFactors(factors);
    return {first_column(factors.u, signs), first_column(factors.v, signs)};
}

}  // namespace kovalt
