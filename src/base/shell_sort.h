#pragma once

namespace kovalt {

enum class Order { ascending, descending };

/// "d" or "D" means descending; anything else ascending.
constexpr Order order_from(char direction) {
    return direction == 'd' || direction == 'D' ? Order::descending : Order::ascending;
}

/// The diminishing-increment sort with halving gaps over positions 1..n. It is unstable, and its order of ties shows in
/// published tables, so no other sort may stand in for it. precedes(i, j): the item at i belongs before the one at j.
template <class Precedes, class Exchange>
void shell_sort(int n, Precedes precedes, Exchange exchange) {
    for (int gap = n / 2; gap > 0; gap /= 2) {
        for (int i = 1; i <= n - gap; ++i) {
            for (int c = i; c > 0 && precedes(c + gap, c); c -= gap) exchange(c, c + gap);
        }
    }
}

}  // namespace kovalt
