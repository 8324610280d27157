/*
 * Sorts exactly count labels, or the line numbers themselves, into positions that the row and
 * column sorts permute by.
 */
#include "core/rearrange.h"

namespace kovalt {

tivec label_order(const tstrvec& labels, int count, Order order) {
    const tivec positions = one2n(count);
    return labels.hasval() ? sort_order(labels.subset(positions), order) : sort_order(positions, order);
}

}  // namespace kovalt
