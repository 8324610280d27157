/*
 * Transposes a stack one matrix at a time into a second stack, words the title that marks it, and
 * provides the squareness check.
 */
#include "core/transpose.h"

#include "platform/error.h"

namespace kovalt {

std::string transposed_title(const std::string& title) { return title.empty() ? "Transpose" : "Transpose of " + title; }

void transpose(tsmat3& m) {
    tsmat3 t;
    t.title = transposed_title(m.title);
    t.currentmat = m.currentmat;
    t.copydeftransposed(m);
    t.allocsize(t.nr(), t.nc());
    for (int k = 1; k <= m.nm(); ++k) copyvaltransposed(t.level(k), m.level(k));
    // Replaces m only at the end, because its title, labels and cells are read until then.
    m = std::move(t);
}

void check_square(const tmat& m) {
    if (!m.IsSquare()) throw Error("Not square");
}

}  // namespace kovalt
