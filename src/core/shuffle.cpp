#include "core/shuffle.h"

#include <numeric>

#include "base/random.h"
#include "core/sorting.h"

namespace kovalt {

void ShuffleTvec(tivec& v) {
    if (RandSeed == 0) {
        std::iota(v.begin(), v.end(), 1);
        return;
    }
    for (int i = 1; i <= v.n(); ++i) v.swap(i, randomcell(v));
}

void randomlypermute(tivec& v) {
    for (int i = 1; i <= v.n(); ++i) v.swap(i, SystemRandomInRange(i, v.n()));
}

void shuffle(tivec& v) {
    for (int i = v.n(); i >= 2; --i) v.swap(i, SystemRandomInRange(1, i));
}

void sortrandomly(tivec& permutation) {
    tdvec keys(permutation.n());
    std::ranges::generate(keys, SystemRandomReal);
    sortby(permutation, keys, Order::descending);
}

int randomcell(const tivec& v) { return SystemRandomInRange(1, v.n()); }

void randomlypermutenodes(tmat& m) {
    m.rdsl.allocsize(m.calcn());
    ShuffleTvec(m.rdsl);
}

}  // namespace kovalt
