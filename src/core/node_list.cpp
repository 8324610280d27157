#include "core/node_list.h"

#include <algorithm>

#include "platform/error.h"

namespace kovalt {
namespace {

template <class Unwanted>
void erase_alters(tivec& alters, Unwanted unwanted) {
    alters.reallocsize(static_cast<int>(std::remove_if(alters.begin(), alters.end(), unwanted) - alters.begin()));
}

template <class T>
void erase_position(tvec<T>& values, int position) {
    std::move(values.begin() + position, values.end(), values.begin() + position - 1);
    values.reallocsize(values.n() - 1);
}

}  // namespace

void tnodelist::setalters(int ego, tivec alters) {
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
    addarc(b, a);
}

void tnodelist::removearc(int ego, int alter) {
    erase_alters(egos_.at(ego), [alter](int other) { return other == alter; });
}

void tnodelist::removeedge(int a, int b) {
    removearc(a, b);
    removearc(b, a);
}

void tnodelist::removejth(int ego, int position) {
    if (position >= 1 && position <= getnumalters(ego)) erase_position(egos_[ego], position);
}

void tnodelist::Clear() {
    for (tivec& alters : egos_) alters.clear();
}

void tnodelist::reallocsize(int new_nr, int new_nc) {
    if (new_nr < 0 || new_nc < 0) throw Error("A node list cannot have a negative size.");
    egos_.reallocsize(new_nr);
    if (new_nc < nc()) {
        for (tivec& alters : egos_) erase_alters(alters, [new_nc](int alter) { return alter > new_nc; });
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
    erase_position(egos_, ego);
    set_sides(nr() - 1, nc());
}

double tnodelist::fget(int i, int j) const {
    check_cell(i, j);
    return istie(i, j) ? 1 : 0;
}

void tnodelist::fput(int i, int j, double x) {
    check_cell(i, j);
    if (is_tie(x)) {
        addarc(i, j);
    } else {
        removearc(i, j);
    }
}

void tnodelist::getrow(int i, std::span<double> values) const {
    std::ranges::fill(values, 0);
    for (const int alter : getalters(i)) values[alter - 1] = 1;
}

}  // namespace kovalt
