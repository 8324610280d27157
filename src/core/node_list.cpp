/*
 * Stores a 0/1 matrix as one list of columns per row and edits it arc by arc or row by row.
 * Indices are checked before a list is changed, which lets later code use stored alters as
 * subscripts. The matrix interface at the end translates between cell values and arcs.
 */
#include "core/node_list.h"

#include <algorithm>

#include "core/vector_edits.h"
#include "platform/error.h"

namespace kovalt {

void tnodelist::setalters(int ego, tivec alters) {
    // All alters are checked before the old list is replaced, so a bad one leaves it intact. Order
    // and repeats are kept.
    for (const int alter : alters) check_index(alter, nc());
    egos_.at(ego) = std::move(alters);
}

std::int64_t tnodelist::countarcs() const {
    std::int64_t arcs = 0;
    for (const tivec& alters : egos_) arcs += alters.n();
    return arcs;
}

int tnodelist::addarc(int ego, int alter) {
    check_cell(ego, alter);
    return egos_[ego].appendifnew(alter);
}

int tnodelist::appendalter(int ego, int alter) {
    check_cell(ego, alter);
    return egos_[ego].append(alter);
}

void tnodelist::addedge(int a, int b) {
    addarc(a, b);
    // If a equals b, this finds the loop just added and changes nothing.
    addarc(b, a);
}

void tnodelist::removearc(int ego, int alter) { iDeletevalue(egos_.at(ego), alter); }

void tnodelist::removeedge(int a, int b) {
    removearc(a, b);
    removearc(b, a);
}

void tnodelist::removejth(int ego, int position) { DeleteJth(egos_.at(ego), position); }

void tnodelist::Clear() {
    for (tivec& alters : egos_) alters.clear();
}

void tnodelist::reallocsize(int new_nr, int new_nc) {
    if (new_nr < 0 || new_nc < 0) throw Error("A node list cannot have a negative size.");
    egos_.reallocsize(new_nr);
    // This compares with the old width, so set_sides has to come last. Going from 5 columns to 3
    // drops alters 4 and 5 from each list.
    if (new_nc < nc()) {
        for (tivec& alters : egos_) delete_if(alters, [new_nc](int alter) { return alter > new_nc; });
    }
    set_sides(new_nr, new_nc);
}

int tnodelist::addlist(tivec alters) {
    reallocsize(nr() + 1, nc());
    setalters(nr(), std::move(alters));
    return nr();
}

void tnodelist::removeego(int ego) {
    check_index(ego, egos_.n());
    DeleteJth(egos_, ego);
    set_sides(nr() - 1, nc());
}

double tnodelist::fget(int i, int j) const {
    check_cell(i, j);
    return istie(i, j) ? 1 : 0;
}

void tnodelist::fput(int i, int j, double x) {
    check_cell(i, j);
    // The size of the value is lost: storing 2.5 reads back as 1.
    if (is_tie(x)) {
        addarc(i, j);
    } else {
        removearc(i, j);
    }
}

void tnodelist::getrow(int i, std::span<double> values) const {
    std::ranges::fill(values, 0);
    // Alters count from 1 and the span from 0, so alter 3 sets values[2]. A repeated arc still
    // gives 1.
    for (const int alter : getalters(i)) values[alter - 1] = 1;
}

}  // namespace kovalt
