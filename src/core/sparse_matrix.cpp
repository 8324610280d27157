/*
 * Keeps each row as an unsorted list of its non-zero cells, and edits, multiplies and transposes
 * matrices in that form. Single-cell edits first scan a row for a column's place, while bulk
 * routines append through newcell, which drops tiny and missing values but does not look for an
 * earlier cell. Both products share one loop that gathers a row's terms in dense scratch sums and
 * then stores that row in column order.
 */
#include "core/sparse_matrix.h"

#include "core/matrix_arithmetic.h"
#include "core/transpose.h"
#include "platform/error.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double negligible = 1e-6;

bool is_storable(float value) { return std::abs(value) >= negligible && !is_missing(value); }

/// Sums one row of a product at the cost of its terms ("Two fast algorithms for sparse matrices: multiplication and
/// permuted transposition", ACM Transactions on Mathematical Software 4, 1978, 250-269).
class RowAccumulator {
public:
    explicit RowAccumulator(int nc) : sum_(nc), is_touched_(nc) {}

    void add(int j, double term) {
        // The flag lists a column once, however many terms it gets and even if its sum passes
        // through 0 on the way.
        if (!std::exchange(is_touched_[j], true)) touched_.push_back(j);
        sum_[j] += term;
    }

    /// Stores the sums in the order of their columns, and starts afresh.
    void move_to(tsparsemat& m, int i) {
        std::ranges::sort(touched_);
        for (const int j : touched_) {
            // Terms may cancel: 2 x 3 and 1 x -6 in one column sum to 0 and leave no cell.
            if (std::abs(sum_[j]) > negligible) m.newcell(i, j, static_cast<float>(sum_[j]));
            // Resetting just the touched columns keeps the cost of a row tied to its terms, not to
            // the width of b.
            sum_[j] = 0;
            is_touched_[j] = false;
        }
        touched_.clear();
    }

private:
    tdvec sum_;
    tbvec is_touched_;
    std::vector<int> touched_;
};

/// add_row(sums, k, weight) adds a multiple of row k of b.
template <class AddRow>
tsparsemat multiply(const tsparsemat& a, const tmat& b, AddRow add_row) {
    check_conformable(a, b);
    tsparsemat result(a.nr(), b.nc());
    result.rdvn = a.rdvn;
    result.cdvn = b.cdvn;
    RowAccumulator sums(b.nc());
    for (int i = 1; i <= a.nr(); ++i) {
        checkpoint();
        // Row i of the product is the sum of the rows k of b, weighted by a(i, k): cells 2 in
        // column 1 and -1 in column 3 give twice row 1 of b less row 3.
        for (const auto [k, weight] : a.row(i)) add_row(sums, k, weight);
        sums.move_to(result, i);
    }
    return result;
}

}  // namespace

int tsparsemat::place_of(int i, int j) const {
    check_cell(i, j);
    return static_cast<int>(std::ranges::find(rows_[i], j, &telement::col) - rows_[i].begin());
}

// The caller must know that column j is not stored yet. Of two cells for one column, place_of
// would find the first, while rowsum and the products would count both.
void tsparsemat::newcell(int i, int j, float value) {
    check_cell(i, j);
    if (is_storable(value)) rows_[i].push_back({j, value});
}

void tsparsemat::setrow(int i, std::span<const float> values) {
    // Emptying the row first meets newcell's condition that no column is stored yet.
    rows_.at(i).clear();
    for (int j = 1; j <= nc(); ++j) newcell(i, j, values[j - 1]);
}

float tsparsemat::sumcell(int i, int j, float value) {
    const int place = place_of(i, j);
    if (place < getcount(i)) return rows_[i][place].val += value;
    newcell(i, j, value);
    // Returns what fget would now read, which is 0 if newcell dropped the value.
    return is_storable(value) ? value : 0;
}

// A cell that is not stored is 0 and stays so, whatever the divisor.
void tsparsemat::divcell(int i, int j, float divisor) {
    const int place = place_of(i, j);
    if (place < getcount(i)) rows_[i][place].val /= divisor;
}

// The rows themselves remain, so newcell can fill them again at once, as square does.
void tsparsemat::ZeroFill() {
    for (auto& cells : rows_) cells.clear();
}

double tsparsemat::fget(int i, int j) const {
    const int place = place_of(i, j);
    return place < getcount(i) ? rows_[i][place].val : 0;
}

void tsparsemat::fput(int i, int j, double x) {
    const auto value = static_cast<float>(x);
    const int place = place_of(i, j);
    if (place == getcount(i)) {
        newcell(i, j, value);
    } else if (is_storable(value)) {
        rows_[i][place].val = value;
    } else {
        // Writing 0, a tiny or a missing value removes the cell. Later cells of the row move up,
        // so places found earlier no longer hold.
        rows_[i].erase(rows_[i].begin() + place);
    }
}

void tsparsemat::getrow(int i, std::span<double> values) const {
    std::fill_n(values.begin(), nc(), 0);
    for (const auto [j, value] : rows_.at(i)) values[j - 1] = value;
}

double rowsum(const tsparsemat& m, int i) {
    double sum = 0;
    for (const telement& cell : m.row(i)) sum += cell.val;
    return sum;
}

tsparsemat product(const tsparsemat& a, const tsparsemat& b) {
    return multiply(a, b, [&](RowAccumulator& sums, int k, double weight) {
        for (const auto [j, value] : b.row(k)) sums.add(j, weight * value);
    });
}

tsparsemat product(const tsparsemat& a, const tsmat& b) {
    return multiply(a, b, [&](RowAccumulator& sums, int k, double weight) {
        for (int j = 1; j <= b.nc(); ++j) {
            // Skipping zeros also keeps columns without a term out of the list that move_to sorts.
            if (b(k, j) != 0 && !b.isna(k, j)) sums.add(j, weight * b(k, j));
        }
    });
}

void square(tsparsemat& m) {
    // The whole product must exist before m is emptied, since any of its rows may read any row of
    // m.
    const tsparsemat squared = product(m, m);
    m.ZeroFill();
    for (int i = 1; i <= m.nr(); ++i) {
        for (const auto [j, value] : squared.row(i)) m.newcell(i, j, value);
    }
}

tsparsemat transposeof(const tsparsemat& m) {
    tsparsemat t;
    t.title = m.title;
    t.copydeftransposed(m);
    t.allocsize(t.nr(), t.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        // As i rises, each row of t receives its cells in column order, whatever their order in m.
        for (const auto [j, value] : m.row(i)) t.newcell(j, i, value);
    }
    return t;
}

void symmetrize(tsparsemat& m) {
    check_square(m);
    // Taken before any change, so that later rows compare with the values m had at the start.
    // Cells 3 and 5 facing each other both become 5; a lone -2 is copied to its empty mirror cell,
    // not raised to 0.
    const tsparsemat mirror = transposeof(m);
    tivec place(m.nc());  // From 1, in the row at hand; 0 where it stores nothing.
    for (int i = 1; i <= m.nr(); ++i) {
        for (int p = 1; p <= m.getcount(i); ++p) place[m.row(i)[p - 1].col] = p;
        for (const auto [j, value] : mirror.row(i)) {
            if (place[j] == 0) {
                m.newcell(i, j, value);
            } else {
                // The row is fetched anew here because newcell may have moved its cells in memory.
                float& own = m.row(i)[place[j] - 1].val;
                own = std::max(own, value);
            }
        }
        // Also covers the cells just added, and leaves place all 0 for the next row.
        for (const telement& cell : m.row(i)) place[cell.col] = 0;
    }
}

// Cells that are not stored stay 0, even for power 0, which turns the stored ones into 1.
void HadamardPower(tsparsemat& m, double power) {
    const bool is_fractional = power != std::trunc(power);
    for (int i = 1; i <= m.nr(); ++i) {
        for (telement& cell : m.row(i)) {
            if (is_fractional && cell.val < 0) throw Error("A negative value cannot be raised to a fractional power.");
            cell.val = static_cast<float>(std::pow(cell.val, power));
        }
    }
}

}  // namespace kovalt
