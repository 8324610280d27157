#pragma once

#include <cstdint>
#include <span>

#include "core/matrix_base.h"

namespace kovalt {

/// A binary network, or any 0/1 matrix, as one list of columns ("alters") for each row ("ego"), in the order in which
/// they were added. A membership test scans the ego's list. Egos lie in 1..nr() and alters in 1..nc(); anything else
/// throws Error.
///
/// This is the form in which networks are loaded and edited. Searches run on a Graph (graph/graph.h) made from it.
class tnodelist : public tmat {
public:
    tnodelist() = default;
    tnodelist(int nr, int nc) { allocsize(nr, nc, 1); }

    const tivec& getalters(int ego) const { return egos_.at(ego); }
    void setalters(int ego, tivec alters);
    int getnumalters(int ego) const { return getalters(ego).n(); }
    /// Self-loops and repeated arcs included.
    std::int64_t countarcs() const;

    /// The first position of the alter in the ego's list; 0 if it is absent.
    int findalter(int ego, int alter) const { return getalters(ego).lookup(alter); }
    bool istie(int ego, int alter) const { return findalter(ego, alter) != 0; }
    /// Whether there is an arc in either direction.
    bool isedge(int a, int b) const { return istie(a, b) || istie(b, a); }
    /// Whether there are arcs in both directions.
    bool reciprocated(int a, int b) const { return istie(a, b) && istie(b, a); }

    /// Adds the arc unless it is there. Returns its position.
    int addarc(int ego, int alter);
    /// Adds the arc without looking for it, so possibly a second time. Returns its position.
    int appendalter(int ego, int alter);
    void addedge(int a, int b);

    /// Removes every copy of the arc. Removals keep the order of the other alters.
    void removearc(int ego, int alter);
    void removeedge(int a, int b);
    /// A position outside the list changes nothing.
    void removejth(int ego, int position);
    /// Removes all arcs.
    void Clear();

    /// Changes the shape, keeping the arcs that lie in both the old and the new one.
    void reallocsize(int nr, int nc);
    /// Adds a row. Returns its number.
    int addlist(tivec alters);
    /// The later rows move up. Labels and the numbers of alters stay as they are.
    void removeego(int ego);
    /// Exchanges two lists, leaving the labels.
    void swaplists(int a, int b) { std::swap(egos_.at(a), egos_.at(b)); }

    bool hasval() const final { return !egos_.isempty(); }
    double fget(int i, int j) const final;
    /// A present, positive value adds the arc; any other removes it.
    void fput(int i, int j, double x) final;
    void getrow(int i, std::span<double> values) const final;

protected:
    void make_cells() override { egos_.allocsize(nr()); }
    void drop_cells() override { egos_.dealloc(); }

private:
    tvec<tivec> egos_;
};

using tadjlist = tnodelist;
using tefficientadjlist = tnodelist;
using adjlist = tnodelist;

}  // namespace kovalt
