#include "numeric/significance/permuted_dyads.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "core/matrix_tests.h"
#include "core/recode.h"
#include "core/submatrix.h"
#include "platform/error.h"

namespace kovalt {
namespace {

tdmat deviations(const tmat& m, DyadChoice choice, double origin) {
    tdmat result = converted<double>(m);
    for (double& x : result.cells()) x = choice.hasna && is_missing(x) ? 0 : x - origin;
    if (choice.diagonal == Diagonal::excluded) setdiagonal(result, 0);
    return result;
}

/// The sum of x[j] * y[p[j]]. Four partial sums let the additions overlap.
double permuted_dot(std::span<const double> x, std::span<const double> y, std::span<const int> p) {
    const auto term = [&](std::size_t j) { return x[j] * y[p[j] - 1L]; };
    double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t j = 0;
    for (; j + 4 <= x.size(); j += 4) {
        s0 += term(j);
        s1 += term(j + 1);
        s2 += term(j + 2);
        s3 += term(j + 3);
    }
    for (; j < x.size(); ++j) s0 += term(j);
    return (s0 + s1) + (s2 + s3);
}

/// m, or the matrix that `cells` describe if m has no cells of its own.
template <class Matrix>
const Matrix& with_cells(const Matrix& m, const StoredCells* cells, std::optional<tsmat>& set_out) {
    if (m.hasval() || cells == nullptr) return m;
    return set_out.emplace(cells->set_out(m.nr()));
}

/// Whether every permutation brings the same values of each matrix into the pairs.
bool keeps_values(const tsmat& a, const tsmat& b, DyadChoice choice) {
    if (choice.hasna && (has_missing(a, choice.diagonal) || has_missing(b, choice.diagonal))) return false;
    return !choice.sym || all_mirrored_pairs(b, std::equal_to());
}

}  // namespace

void PermutedCrossProduct::measure_from(Departures& departures, double background) {
    departures.background = background;
    for (const double x : departures.values) departures.total += x - background;
    for (double& x : departures.values) x -= background;
}

void PermutedCrossProduct::pack(Departures& departures) {
    std::vector<std::pair<int, float>> packed;
    packed.reserve(departures.values.size());
    for (std::size_t k = 0; k < departures.values.size(); ++k) {
        const double departure = departures.values[k];
        const auto value = static_cast<float>(departure + departures.background);
        const double unpacked = static_cast<double>(value) - departures.background;
        if (std::bit_cast<std::uint64_t>(unpacked) != std::bit_cast<std::uint64_t>(departure)) return;
        packed.emplace_back(departures.columns[k], value);
    }
    departures.packed = std::move(packed);
    departures.columns = {};
    departures.values = {};
}

void check_same_nodes(const tmat& a, const tmat& b) {
    if (!a.IsSquare() || !b.IsSquare() || a.nr() != b.nr())
        throw Error("The matrices must be square and of the same size.");
}

tcorrrec correlate_dyads(const tsmat& a, const tsmat& b, const tivec& p, DyadChoice choice) {
    check_same_nodes(a, b);
    tcorr pairs;
    for_each_dyad(a, b, p, choice, [&](double x, double y) { pairs.addcase(x, y); });
    return pairs.calc();
}

namespace {

/// The pairs of a with each of K others as for_each_dyad visits them under the identity; nothing if a pair that the
/// choice leaves out is met, where the pairs of each would differ.
template <std::size_t K>
std::optional<std::vector<tcorrrec>> correlate_shared(const tsmat& a, const std::vector<const tsmat*>& others,
                                                      DyadChoice choice,
                                                      const std::vector<const StoredCells*>& listed) {
    Moments x;
    std::array<Moments, K> y;
    std::array<double, K> codeviation{};
    const int n = a.nr();
    std::array<std::vector<float>, K> set_out;
    for (std::size_t k = 0; k < K; ++k) {
        if (!others[k]->hasval()) set_out[k].resize(n);
    }
    for (int i = 1; i <= n; ++i) {
        const std::span<const float> row_a = a.row(i);
        std::array<std::span<const float>, K> rows;
        for (std::size_t k = 0; k < K; ++k) {
            if (set_out[k].empty()) {
                rows[k] = others[k]->row(i);
            } else {
                listed[k]->set_out_row(i, set_out[k]);
                rows[k] = set_out[k];
            }
        }
        const int last = choice.sym ? i : n;
        const int skipped = choice.diagonal == Diagonal::excluded ? i : 0;
        for (int j = 1; j <= last; ++j) {
            if (j == skipped) continue;
            const float x_value = row_a[j - 1];
            bool gap = is_missing(x_value);
            for (std::size_t k = 0; k < K; ++k) gap = gap || is_missing(rows[k][j - 1]);
            if (gap && choice.hasna) return std::nullopt;
            // As CoMoments::add.
            const double dx = x.add(x_value);
            for (std::size_t k = 0; k < K; ++k) {
                const double y_value = rows[k][j - 1];
                y[k].add(y_value);
                codeviation[k] += dx * (y_value - y[k].mean);
            }
        }
    }
    std::vector<tcorrrec> results;
    for (std::size_t k = 0; k < K; ++k) results.push_back(tcorr(CoMoments{x, y[k], codeviation[k]}).calc());
    return results;
}

}  // namespace

std::vector<tcorrrec> correlate_with_each(const tsmat& a, const std::vector<const tsmat*>& others, DyadChoice choice,
                                          const std::vector<const StoredCells*>& listed) {
    for (const tsmat* b : others) check_same_nodes(a, *b);
    std::optional<std::vector<tcorrrec>> shared;
    if (others.size() == 1) shared = correlate_shared<1>(a, others, choice, listed);
    if (others.size() == 2) shared = correlate_shared<2>(a, others, choice, listed);
    if (shared) return *std::move(shared);
    std::vector<tcorrrec> results;
    for (std::size_t k = 0; k < others.size(); ++k) {
        std::optional<tsmat> set_out;
        const tsmat& b = with_cells(*others[k], k < listed.size() ? listed[k] : nullptr, set_out);
        results.push_back(correlate_dyads(a, b, one2n(a.nr()), choice));
    }
    return results;
}

void StoredCells::set_out_row(int i, std::span<float> row) const {
    std::ranges::fill(row, background);
    for (std::size_t k = ends[i - 1]; k < ends[i]; ++k) row[columns[k] - 1] = values[k];
}

tsmat StoredCells::set_out(int n) const {
    tsmat m(n, n);
    for (int i = 1; i <= n; ++i) set_out_row(i, m.row(i));
    return m;
}

std::optional<StoredCells> StoredCells::of(const tsmat& m) {
    const std::size_t most = m.cells().size() / 8;
    StoredCells stored;
    stored.ends.reserve(m.nr() + 1);
    stored.ends.push_back(0);
    for (int i = 1; i <= m.nr(); ++i) {
        const std::span<const float> row = m.row(i);
        for (std::size_t block = 0; block < row.size(); block += 8) {
            const std::size_t end = std::min(block + 8, row.size());
            // Eight cells at a time are looked at together; the sign bit aside, a 0 has no bit set.
            std::uint32_t bits = 0;
            for (std::size_t j = block; j < end; ++j) bits |= std::bit_cast<std::uint32_t>(row[j]) << 1;
            if (bits == 0) continue;
            for (std::size_t j = block; j < end; ++j) {
                if (row[j] == 0) continue;
                if (stored.columns.size() == most) return std::nullopt;
                stored.columns.push_back(static_cast<int>(j) + 1);
                stored.values.push_back(row[j]);
            }
        }
        stored.ends.push_back(stored.columns.size());
    }
    return stored;
}

PermutedCrossProduct::PermutedCrossProduct(const tmat& a, const tmat& b, DyadChoice choice, double origin_a,
                                           double origin_b, const StoredCells* a_cells, const StoredCells* b_cells)
    : sym_(choice.sym) {
    check_same_nodes(a, b);
    const double n = a.nr();
    cells_ = sym_ ? n * (n + 1) / 2 : n * n;
    b_departures_ = departures_of(b, b_cells, choice, origin_b, false);
    if (b_departures_) a_departures_ = departures_of(a, a_cells, choice, origin_a, sym_);
    if (a_departures_) {
        b_unit_ = std::ranges::all_of(b_departures_->values, [](double x) { return x == 1; });
        if (!b_unit_) pack(*b_departures_);
        return;
    }

    std::optional<tsmat> set_out;
    a_ = deviations(with_cells(a, a_cells, set_out), choice, origin_a);
    set_out.reset();
    const bool finite = std::ranges::all_of(a_.cells(), [](double x) { return std::isfinite(x); });
    if (finite && b_departures_ && b_departures_->background == 0) {
        // A term with a zero of b is a zero, which changes no sum, if the cell of a is finite.
        b_ends_ = std::move(b_departures_->ends);
        b_columns_ = std::move(b_departures_->columns);
        b_values_ = std::move(b_departures_->values);
    } else {
        b_ = deviations(with_cells(b, b_cells, set_out), choice, origin_b);
    }
    b_departures_.reset();
}

// A linear-time majority vote finds the only value that can fill seven cells in eight, and a pass lists the cells
// that depart from it, giving up at the first cell too many. Most networks hold 0 in most cells: the first pass also
// lists the cells that depart from what a 0 becomes, so that a second pass is needed only when 0 is not the background.
// Where it is, the vote ends on a value equal to it, and the two lists are the same.
std::optional<PermutedCrossProduct::Departures> PermutedCrossProduct::departures_of(const tmat& m, DyadChoice choice,
                                                                                    double origin, bool lower_only) {
    const int n = m.nr();
    std::vector<double> row(n);
    const auto deviation = [&](int i, int j, double cell) {
        const bool takes_part =
            !(choice.hasna && is_missing(cell)) && !(choice.diagonal == Diagonal::excluded && i == j);
        return takes_part ? cell - origin : 0.0;
    };
    const auto each_deviation = [&](auto visit) {
        for (int i = 1; i <= n; ++i) {
            m.getrow(i, row);
            const int last = lower_only ? i : n;
            for (int j = 1; j <= last; ++j) {
                if (!visit(i, j, deviation(i, j, row[j - 1]))) return false;
            }
        }
        return true;
    };
    const double chosen = lower_only ? static_cast<double>(n) * (n + 1) / 2 : static_cast<double>(n) * n;
    const auto most = static_cast<std::size_t>(chosen / 8);
    double candidate = 0;
    std::int64_t lead = 0;
    const double zero = 0.0 - origin;
    Departures from_zero;
    from_zero.ends.reserve(n + 1);
    from_zero.ends.push_back(0);
    bool zero_may_lead = true;
    std::size_t visited = 0;
    for (int i = 1; i <= n; ++i) {
        m.getrow(i, row);
        const int last = lower_only ? i : n;
        for (int j = 1; j <= last; ++j) {
            const double x = deviation(i, j, row[j - 1]);
            if (!std::isfinite(x)) return std::nullopt;
            if (lead == 0)
                candidate = x, lead = 1;
            else
                lead += x == candidate ? 1 : -1;
            if (x != zero && zero_may_lead) {
                from_zero.columns.push_back(j);
                from_zero.values.push_back(x);
                zero_may_lead = from_zero.columns.size() <= most;
            }
        }
        if (zero_may_lead) from_zero.ends.push_back(from_zero.columns.size());
        // Where most cells depart from what a 0 becomes (a prediction around its intercept), 0 is no background: the
        // list is given up early rather than grown to an eighth of the cells beside the second pass. Either way the
        // cells are those of the second pass, which lists them from the vote's value.
        visited += last;
        if (zero_may_lead && from_zero.columns.size() > visited / 2 + static_cast<std::size_t>(n)) {
            zero_may_lead = false;
            from_zero = Departures{};
        }
    }

    Departures departures;
    if (zero_may_lead) {
        departures = std::move(from_zero);
    } else {
        departures.ends.reserve(n + 1);
        departures.ends.push_back(0);
        const bool sparse = each_deviation([&](int i, int j, double x) {
            if (x != candidate) {
                departures.columns.push_back(j);
                departures.values.push_back(x);
            }
            if (j == (lower_only ? i : n)) departures.ends.push_back(departures.columns.size());
            return departures.columns.size() <= most;
        });
        if (!sparse) return std::nullopt;
    }
    measure_from(departures, candidate);
    return departures;
}

// A cell that is not listed holds the background and becomes what that becomes, unless it is an excluded diagonal,
// which becomes 0. The pass over every cell lists the others in the same order and, when they are few, its vote ends
// on what the background becomes, to the bit.
std::optional<PermutedCrossProduct::Departures> PermutedCrossProduct::departures_of(const tmat& m,
                                                                                    const StoredCells* cells,
                                                                                    DyadChoice choice, double origin,
                                                                                    bool lower_only) {
    if (cells == nullptr) return departures_of(m, choice, origin, lower_only);
    const int n = m.nr();
    const double chosen = lower_only ? static_cast<double>(n) * (n + 1) / 2 : static_cast<double>(n) * n;
    const auto most = static_cast<std::size_t>(chosen / 8);
    const double zero = static_cast<double>(cells->background) - origin;
    const bool excluded = choice.diagonal == Diagonal::excluded;
    Departures departures;
    departures.ends.reserve(n + 1);
    departures.ends.push_back(0);
    bool too_many = false;
    const auto visit = [&](int i, int j, double cell) {
        const bool takes_part = !(choice.hasna && is_missing(cell)) && !(excluded && i == j);
        const double x = takes_part ? cell - origin : 0.0;
        if (!std::isfinite(x)) return false;
        if (x != zero) {
            departures.columns.push_back(j);
            departures.values.push_back(x);
            too_many = departures.columns.size() > most;
        }
        return true;
    };
    for (int i = 1; i <= n && !too_many; ++i) {
        const int last = lower_only ? i : n;
        bool diagonal_done = !excluded;
        for (std::size_t k = cells->ends[i - 1]; k < cells->ends[i] && !too_many; ++k) {
            const int j = cells->columns[k];
            if (j > last) break;
            if (!diagonal_done && j >= i) {
                diagonal_done = true;
                if (j > i && !visit(i, i, 0)) return std::nullopt;
            }
            if (!visit(i, j, cells->values[k])) return std::nullopt;
        }
        if (!diagonal_done && !visit(i, i, 0)) return std::nullopt;
        departures.ends.push_back(departures.columns.size());
    }
    if (too_many) {
        std::optional<tsmat> set_out;
        return departures_of(with_cells(m, cells, set_out), choice, origin, lower_only);
    }
    measure_from(departures, zero);
    return departures;
}

// The terms of each row go to the partial sums of permuted_dot, in its order, so the result is the same to the bit.
double PermutedCrossProduct::over_stored_cells(const tivec& p) const {
    const int n = p.n();
    std::vector<int> position(n + 1);
    for (int j = 1; j <= n; ++j) position[p[j]] = j;
    std::vector<std::pair<int, double>> terms;
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const int row = p[i];
        const int length = sym_ ? i : n;
        terms.clear();
        for (std::size_t k = b_ends_[row - 1]; k < b_ends_[row]; ++k) {
            const int j = position[b_columns_[k]];
            if (j <= length) terms.emplace_back(j, b_values_[k]);
        }
        std::ranges::sort(terms, {}, &std::pair<int, double>::first);
        const int in_fours = length / 4 * 4;
        std::array<double, 4> lanes{};
        const std::span<const double> a_row = a_.row(i);
        for (const auto& [j, b_value] : terms) lanes[j <= in_fours ? (j - 1) % 4 : 0] += a_row[j - 1] * b_value;
        sum += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
    return sum;
}

// Row p[i] of b's departures is spread into a row, each cell stamped with the row that wrote it so that nothing needs
// clearing, and read at the columns of a's departures, which come in column order: their terms go to the partial sums
// of permuted_dot in its order. With both backgrounds 0 that is the sum of every cell to the bit, since a term that is
// skipped has a finite factor and a zero one. Where every departure of b is 1, a term is a's departure itself; where
// they are packed, each departure is taken from its value as it was.
template <class Cell>
double PermutedCrossProduct::sum_departures(const tivec& p, std::vector<Cell>& spread_row) const {
    constexpr bool unit_b = std::is_same_v<Cell, Stamp>;
    constexpr bool packed_b = std::is_same_v<Cell, PackedSlot>;
    const Departures& a = *a_departures_;
    const Departures& b = *b_departures_;
    const int n = p.n();
    const std::span<const int> order = p;
    // Over the lower half, the departures of b that the permutation brings into it are counted as they are spread.
    const bool count_b = sym_ && a.background != 0;
    std::vector<int> position(count_b ? n + 1 : 0);
    for (int j = 1; count_b && j <= n; ++j) position[order[j - 1]] = j;
    if (spread_row.size() != static_cast<std::size_t>(n) + 1 ||
        stamp_ > std::numeric_limits<std::uint32_t>::max() - n) {
        spread_row.assign(static_cast<std::size_t>(n) + 1, {});
        stamp_ = 0;
    }
    Cell* const spread = spread_row.data();
    double b_total = sym_ ? 0 : b.total;
    double sum = 0;
    for (int i = 1; i <= n; ++i) {
        const std::uint32_t stamp = ++stamp_;
        const int row = order[i - 1];
        // The rows of b come in the permuted order: the next is fetched while this one is summed.
        if (i < n) {
            const std::size_t next = b.ends[order[i] - 1];
            if constexpr (packed_b) {
                __builtin_prefetch(b.packed.data() + next);
            } else {
                __builtin_prefetch(b.columns.data() + next);
            }
        }
        for (std::size_t k = b.ends[row - 1]; k < b.ends[row]; ++k) {
            if constexpr (packed_b) {
                const auto [c, value] = b.packed[k];
                spread[c] = {value, stamp};
                if (count_b && position[c] <= i) b_total += static_cast<double>(value) - b.background;
            } else {
                const int c = b.columns[k];
                spread[c].stamp = stamp;
                if constexpr (!unit_b) spread[c].value = b.values[k];
                if (count_b && position[c] <= i) b_total += b.values[k];
            }
        }
        const int in_fours = (sym_ ? i : n) / 4 * 4;
        std::array<double, 4> lanes{};
        for (std::size_t k = a.ends[i - 1]; k < a.ends[i]; ++k) {
            const int j = a.columns[k];
            const Cell& cell = spread[order[j - 1]];
            if (cell.stamp != stamp) continue;
            double term = a.values[k];
            if constexpr (packed_b) term *= static_cast<double>(cell.value) - b.background;
            if constexpr (!unit_b && !packed_b) term *= cell.value;
            lanes[j <= in_fours ? (j - 1) % 4 : 0] += term;
        }
        sum += (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
    }
    if (a.background == 0 && b.background == 0) return sum;
    return sum + b.background * a.total + a.background * b_total + a.background * b.background * cells_;
}

double PermutedCrossProduct::over_departures(const tivec& p) const {
    if (b_unit_) return sum_departures(p, stamps_);
    if (!b_departures_->packed.empty()) return sum_departures(p, packed_spread_);
    return sum_departures(p, spread_);
}

double PermutedCrossProduct::operator()(const tivec& p) const {
    if (a_departures_) return over_departures(p);
    if (!b_ends_.empty()) return over_stored_cells(p);
    double sum = 0;
    for (int i = 1; i <= p.n(); ++i) sum += permuted_dot(a_.row(i).first(sym_ ? i : p.n()), b_.row(p[i]), p);
    return sum;
}

PermutedCorrelation::PermutedCorrelation(const tsmat& a, const tsmat& b, DyadChoice choice)
    : a_(a), b_(b), choice_(choice), observed_(correlate_dyads(a, b, one2n(a.nr()), choice)) {
    if (keeps_values(a, b, choice)) codeviation_.emplace(a, b, choice, observed_.mx, observed_.my);
}

PermutedCorrelation::Result PermutedCorrelation::operator()(const tivec& p) const {
    if (!codeviation_) return from_sums(p);
    if (is_missing(observed_.corr)) return {missing, observed_.n};
    return {(*codeviation_)(p) / (observed_.n * observed_.sx * observed_.sy), observed_.n};
}

// Plain sums about the observed means cost far less than running moments. Where the pairs lie so far from those means
// that the subtraction would cancel, or have hardly any variance, the running moments decide.
PermutedCorrelation::Result PermutedCorrelation::from_sums(const tivec& p) const {
    double n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for_each_dyad(a_, b_, p, choice_, [&](double x, double y) {
        x -= observed_.mx;
        y -= observed_.my;
        n += 1;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
    });
    if (n == 0) return {missing, 0};
    const double spread_x = sxx - sx * sx / n;
    const double spread_y = syy - sy * sy / n;
    const auto is_reliable = [&](double spread, double squares) { return spread > squares / 10 && spread > 1e-6 * n; };
    if (!is_reliable(spread_x, sxx) || !is_reliable(spread_y, syy))
        return {correlate_dyads(a_, b_, p, choice_).corr, n};
    return {(sxy - sx * sy / n) / std::sqrt(spread_x * spread_y), n};
}

}  // namespace kovalt
