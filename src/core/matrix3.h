#pragma once

#include <vector>

#include "core/matrix.h"

namespace kovalt {

/// Whether a stack of that shape has no more cells than a dataset may have. A command that asks for one cell for each
/// triple of a large network's nodes would otherwise be stopped by the system once the memory runs out, with nothing
/// said; every stack is checked so before its cells are allocated, and a command may check the shape it will need
/// before it loads its inputs.
bool holdable(int nr, int nc, int nm);
/// Throws Error "ERROR: A dataset of nr by nc by nm cells is too large to hold in memory." unless holdable.
void require_holdable(int nr, int nc, int nm);

/// All matrices of a dataset at once. Two-index access refers to matrix `currentmat`.
class tsmat3 : public tmat {
public:
    tsmat3() = default;
    tsmat3(int nr, int nc, int nm, float value = 0);

    float& operator()(int k, int i, int j) { return level(k)(i, j); }
    const float& operator()(int k, int i, int j) const { return level(k)(i, j); }

    /// The cells of matrix k, without labels. Its shape must be left alone.
    tsmat& level(int k) { return levels_.at(k); }
    const tsmat& level(int k) const { return levels_.at(k); }
    std::span<tsmat> levels() { return levels_; }
    std::span<const tsmat> levels() const { return levels_; }

    /// Changes the shape, keeping the cells that lie in both the old and the new one; new cells get `value`.
    void reallocsize(int nr, int nc, int nm, float value = 0);
    void setnm(int nm) final;

    bool hasval() const final { return !levels_.isempty(); }
    double fget(int i, int j) const final;
    void fput(int i, int j, double x) final;
    void getrow(int i, std::span<double> values) const final;

    int currentmat = 1;

private:
    void make_cells() final { reallocsize(nr(), nc(), nm()); }
    void drop_cells() final { levels_.dealloc(); }

    tvec<tsmat> levels_;
};

}  // namespace kovalt
