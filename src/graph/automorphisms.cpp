/*
 * Steps through permutations one adjacent swap at a time and tests each against a network's cells.
 * The position that next() returns is what lets the test skip a scan, so it belongs with the
 * permutation it led to.
 */
#include "graph/automorphisms.h"

#include <cmath>

#include "core/transpose.h"

namespace kovalt {

PlainChanges::PlainChanges(int n) : p_(one2n(n)), count_(n + 1, 0), direction_(n + 1, 1) {}

int PlainChanges::next() {
    const int n = p_.n();
    if (n < 2) {
        done_ = true;
        return 0;
    }
    int shift = 0;
    for (int i = n;; --i) {
        count_[i] += direction_[i];
        const int q = count_[i];
        if (q == i) {
            direction_[i] = -1;
        } else if (q == 0) {
            direction_[i] = 1;
            // The item that i moves rests at the left end here, so the positions of the others
            // start one further right. For n = 3 the calls return 1, 2, 1, 2, 1, 2.
            ++shift;
        } else {
            p_.swap(q + shift, q + shift + 1);
            return q + shift;
        }
        if (i <= 2) {
            done_ = true;
            p_.swap(1 + shift, 2 + shift);
            return 1 + shift;
        }
    }
}

bool AutomorphismTest::scan(const tivec& p) {
    const auto differ = [&](int i, int j) { return std::abs(double{x_(i, j)} - x_(p[i], p[j])) >= 0.0001; };
    const int n = p.n();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (differ(i, j)) {
                witness_i_ = i, witness_j_ = j;
                return false;
            }
        }
    }
    witness_i_ = witness_j_ = 0;
    return true;
}

}  // namespace kovalt
