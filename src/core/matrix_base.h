#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/labels.h"
#include "core/selection.h"

namespace kovalt {

enum class Dimension { rows, columns, matrices };

/// What every kind of matrix has: a shape, a title, and labels and a selection for each dimension. Printers and
/// file code hold a tmat; computations take the kind they work on.
///
/// A matrix has cells for exactly its shape, or none at all (when only a header has been loaded). nm() counts the
/// matrices of its dataset; all kinds but tsmat3 hold one of them at a time.
class tmat {
public:
    virtual ~tmat() = default;

    int nr() const { return nr_; }
    int nc() const { return nc_; }
    int nm() const { return nm_; }
    /// The number of nodes: the smaller side, or the only one that is positive.
    int calcn() const { return nr_ > 0 && nc_ > 0 ? std::min(nr_, nc_) : std::max(nr_, nc_); }
    std::int64_t ncells() const { return std::int64_t{nr_} * nc_ * nm_; }
    bool IsSquare() const { return nr_ == nc_; }
    bool inrange(int i, int j) const { return i >= 1 && i <= nr_ && j >= 1 && j <= nc_; }
    bool smallenoughtodisplay() const { return std::max({nr_, nc_, nm_}) <= display_limit; }
    static constexpr int display_limit = 250;

    int size(Dimension d) const { return d == Dimension::rows ? nr_ : d == Dimension::columns ? nc_ : nm_; }
    tstrvec& labels(Dimension d) { return d == Dimension::rows ? rdvn : d == Dimension::columns ? cdvn : mdvn; }
    const tstrvec& labels(Dimension d) const { return const_cast<tmat*>(this)->labels(d); }
    tdsl& selection(Dimension d) { return d == Dimension::rows ? rdsl : d == Dimension::columns ? cdsl : mdsl; }
    const tdsl& selection(Dimension d) const { return const_cast<tmat*>(this)->selection(d); }
    /// The selected positions of a dimension; all of them when nothing was chosen.
    tivec selected(Dimension d) const { return selection(d).positions(size(d)); }

    /// Takes a shape without cells, as a header gives it.
    void setdim(int nr, int nc, int nm);
    /// Takes a shape with every cell zero. Labels and title stay.
    void allocsize(int nr, int nc, int nm);
    void allocsize(int nr, int nc) { allocsize(nr, nc, nm_); }
    /// Sets the number of matrices of the dataset, keeping the cells.
    virtual void setnm(int nm) { nm_ = nm; }

    /// Takes another matrix's shape (without cells), labels, selections and comments. The title stays.
    void copydef(const tmat& other);
    /// The same with rows and columns exchanged.
    void copydeftransposed(const tmat& other);
    /// The same for the selected part of the other matrix, of which all is then selected.
    void copydefdsl(const tmat& other);
    void copylabels(const tmat& other);

    /// Whether there are cells.
    virtual bool hasval() const = 0;
    /// A cell as a real, 1E38 if it is missing. Throws Error outside the matrix.
    virtual double fget(int i, int j) const = 0;
    virtual void fput(int i, int j, double x) = 0;
    /// Row i as reals: what fget gives, for the price of one call. `values` has nc() elements.
    virtual void getrow(int i, std::span<double> values) const;

    std::string title;
    tstrvec rdvn, cdvn, mdvn;
    tdsl rdsl, cdsl, mdsl;
    std::vector<std::string> comments;

protected:
    tmat() = default;
    tmat(const tmat&) = default;
    tmat(tmat&&) = default;
    tmat& operator=(const tmat&) = default;
    tmat& operator=(tmat&&) = default;

    /// Makes zero cells for the present shape.
    virtual void make_cells() = 0;
    virtual void drop_cells() = 0;
    /// For a subclass that has rearranged its cells itself.
    void set_sides(int nr, int nc) { nr_ = nr, nc_ = nc; }
    void check_cell(int i, int j) const;

private:
    int nr_ = 0, nc_ = 0, nm_ = 1;
};

}  // namespace kovalt
