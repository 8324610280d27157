#pragma once

#include <span>

#include "core/sparse_matrix.h"

namespace kovalt {

/// A stack of matrices that stores only the cells that were given a value, each row's in the order in which they came.
/// All others are 0. Unlike in a tsparsemat, a stored cell may later become 0 or missing. Two-index access refers to
/// matrix 1. Finding a cell scans its row.
class tsparsemat3 : public tmat {
public:
    tsparsemat3() = default;
    tsparsemat3(int nr, int nc, int nm) { allocsize(nr, nc, nm); }

    std::span<const telement> row(int k, int i) const { return levels_.at(k).at(i); }
    int getcount(int k, int i) const { return static_cast<int>(row(k, i).size()); }
    /// The position of the cell among those that its row stores; 0 if it is not stored.
    int findcellpos(int k, int i, int j) const;

    float getvalue(int k, int i, int j) const;
    /// Overwrites a stored cell with any value; otherwise as newcell.
    void setvalue(int k, int i, int j, float value);
    /// Adds a cell that the row does not store yet and returns its position; 0, and no cell, if the value is missing
    /// or within 1E-6 of 0.
    int newcell(int k, int i, int j, float value);
    /// A position outside the row changes nothing.
    void removejth(int k, int i, int position);
    void removecell(int k, int i, int j) { removejth(k, i, findcellpos(k, i, j)); }
    void ZeroFill() { make_cells(); }

    void setnm(int nm) final;
    bool hasval() const final { return !levels_.isempty(); }
    double fget(int i, int j) const final;
    void fput(int i, int j, double x) final { setvalue(1, i, j, static_cast<float>(x)); }

private:
    using Level = tvec<tvec<telement>>;

    void make_cells() final { levels_ = tvec<Level>(nm(), Level(nr())); }
    void drop_cells() final { levels_.dealloc(); }

    tvec<Level> levels_;
};

}  // namespace kovalt
