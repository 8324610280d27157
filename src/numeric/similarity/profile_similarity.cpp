#include "numeric/similarity/profile_similarity.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "base/values.h"
#include "core/cell_loops.h"
#include "core/transpose.h"
#include "numeric/linear/sparse_rows.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double negligible = 1e-7;

constexpr std::array mode_names{"Ignore",
                                "Retain1 (single count)",
                                "Retain2 (double count)",
                                "Reciprocal1 (single count)",
                                "Reciprocal2 (double count)",
                                "Retain",
                                "Reciprocal"};

/// The matrices of a stack as sparse rows, each let go of as soon as it is converted.
std::vector<SparseRows> sparse_levels(tsmat3 data) {
    std::vector<SparseRows> matrices;
    for (tsmat& m : data.levels()) matrices.emplace_back(std::exchange(m, tsmat()));
    return matrices;
}

/// Two profiles side by side.
class ProfilePair {
public:
    explicit ProfilePair(int n) : a_row_(n), b_row_(n) {}

    void clear() { x_.clear(), y_.clear(); }

    /// Appends rows a and b. The mode is ignore, retain or reciprocal.
    void append(const SparseRows& m, int a, int b, ProfileDiagonal mode) {
        expand(m, a, a_row_);
        expand(m, b, b_row_);
        if (mode == ProfileDiagonal::ignore) {
            append_without(x_, a_row_, a, b);
            append_without(y_, b_row_, a, b);
            return;
        }
        const std::size_t start = y_.size();
        x_.insert(x_.end(), a_row_.begin(), a_row_.end());
        y_.insert(y_.end(), b_row_.begin(), b_row_.end());
        if (mode == ProfileDiagonal::reciprocal) std::swap(y_[start + a - 1], y_[start + b - 1]);
    }

    double compare(ProfileMeasure measure) const { return measure(x_, y_); }

private:
    static void expand(const SparseRows& m, int i, std::vector<float>& row) {
        std::ranges::fill(row, 0.0f);
        const auto columns = m.columns(i);
        for (std::size_t k = 0; k < columns.size(); ++k) row[columns[k] - 1] = m.values(i)[k];
    }

    static void append_without(std::vector<double>& profile, std::span<const float> row, int a, int b) {
        const auto [low, high] = std::minmax(a, b);
        profile.insert(profile.end(), row.begin(), row.begin() + low - 1);
        if (low < high) profile.insert(profile.end(), row.begin() + low, row.begin() + high - 1);
        profile.insert(profile.end(), row.begin() + high, row.end());
    }

    std::vector<float> a_row_, b_row_;
    std::vector<double> x_, y_;
};

/// A matrix whose rows are a segment of the profiles.
struct Segment {
    SparseRows rows;
    ProfileDiagonal mode;
};

std::vector<Segment> segments_of(std::vector<SparseRows> matrices, const ProfileOptions& options) {
    const ProfileDiagonal row_mode = without_transpose(options.diagonal);
    const bool counts_twice =
        options.diagonal == ProfileDiagonal::retain2 || options.diagonal == ProfileDiagonal::reciprocal2;
    std::vector<Segment> segments;
    for (SparseRows& m : matrices) {
        segments.push_back({std::move(m), row_mode});
        if (counts_twice || options.include_transpose) {
            SparseRows columns = segments.back().rows.transposed();
            segments.push_back({std::move(columns), counts_twice ? row_mode : ProfileDiagonal::ignore});
        }
    }
    return segments;
}

/// Fills result(a, b) for the pairs that `wanted`, comparing their whole profiles.
template <class Wanted>
tsmat by_pairs(const std::vector<Segment>& segments, int n, const ProfileOptions& options, Wanted wanted,
               tsmat result = {}) {
    if (result.nr() != n) result = tsmat(n, n);
    ProfilePair profiles(n);
    for (int a = 1; a <= n; ++a) {
        checkpoint(std::int64_t{a} * (options.symmetric ? a : n), std::int64_t{n} * n);
        for (int b = 1; b <= (options.symmetric ? a : n); ++b) {
            if (!wanted(a, b)) continue;
            profiles.clear();
            for (const auto& [rows, mode] : segments) profiles.append(rows, a, b, mode);
            result(a, b) = static_cast<float>(profiles.compare(options.measure));
            if (options.symmetric) result(b, a) = result(a, b);
        }
    }
    return result;
}

/// What two profiles without a missing cell share: their lengths and sums, and the counts of their positions.
struct PairSums {
    double positions = 0;
    double x_sum = 0, y_sum = 0, x_squares = 0, y_squares = 0, products = 0;
    double x_nonzero = 0, y_nonzero = 0, both_nonzero = 0, equal_nonzero = 0;
    double x_positive = 0, y_positive = 0, both_positive = 0;

    /// Adds position (x, y) with weight 1, or takes it away with -1.
    void add(double x, double y, double weight) {
        positions += weight;
        x_sum += weight * x, y_sum += weight * y;
        x_squares += weight * (x * x), y_squares += weight * (y * y), products += weight * (x * y);
        x_nonzero += weight * (x != 0), y_nonzero += weight * (y != 0);
        both_nonzero += weight * (x != 0 && y != 0), equal_nonzero += weight * (x != 0 && x == y);
        x_positive += weight * (x > 0), y_positive += weight * (y > 0), both_positive += weight * (x > 0 && y > 0);
    }
};

/// A measure from the sums of a pair with at least one position.
using SumFormula = double (*)(const PairSums& s);

struct SumEntry {
    ProfileMeasure measure;
    SumFormula formula;
};

constexpr SumEntry sum_formulas[] = {
    {ProfileEuclideanDistance,
     [](const PairSums& s) {
         const double squares = std::max(0.0, s.x_squares + s.y_squares - 2 * s.products);
         return s.positions * std::sqrt(squares) / s.positions;
     }},
    {VectorCorrelation,
     [](const PairSums& s) {
         const double x_deviations = s.x_squares - s.x_sum * s.x_sum / s.positions;
         const double y_deviations = s.y_squares - s.y_sum * s.y_sum / s.positions;
         const bool x_is_constant = x_deviations < negligible, y_is_constant = y_deviations < negligible;
         if (x_is_constant || y_is_constant) return x_is_constant && y_is_constant ? 1.0 : 0.0;
         return (s.products - s.x_sum * s.y_sum / s.positions) / std::sqrt(x_deviations * y_deviations);
     }},
    {VectorMatchProportion,
     [](const PairSums& s) {
         const double unequal = s.x_nonzero + s.y_nonzero - s.both_nonzero - s.equal_nonzero;
         return (s.positions - unequal) / s.positions;
     }},
    {ProfilePositiveMatches,
     [](const PairSums& s) {
         const double either = s.x_positive + s.y_positive - s.both_positive;
         return either > 0 ? s.both_positive / either : missing;
     }},
    {ProfileOverlaps, [](const PairSums& s) { return s.both_positive / s.positions; }},
    {ProfileCrossProducts, [](const PairSums& s) { return s.products; }},
    {ProfileCoverage, [](const PairSums& s) { return s.y_positive > 0 ? s.both_positive / s.y_positive : missing; }},
};

/// The nonzero cells of one segment, by rows and by columns, of the rows without a missing cell.
struct SparseSegment {
    const SparseRows& rows;
    SparseRows columns;
    /// Cell (a, a) of each row.
    std::vector<float> diagonal;
};

/// The columns of the rows that are `kept`, as rows.
SparseRows kept_columns(const SparseRows& rows, const std::vector<char>& kept) {
    const int n = rows.n();
    std::vector<std::vector<int>> indices(n + 1);
    std::vector<std::vector<float>> values(n + 1);
    for (int a = 1; a <= n; ++a) {
        if (!kept[a]) continue;
        const auto columns = rows.columns(a);
        for (std::size_t c = 0; c < columns.size(); ++c) {
            indices[columns[c]].push_back(a);
            values[columns[c]].push_back(rows.values(a)[c]);
        }
    }
    SparseRows result;
    for (int k = 1; k <= n; ++k) result.append_row(indices[k], values[k]);
    return result;
}

/// Pairs of profiles by their sums: each row's own, and the cross-products over the columns that two rows share, as
/// a sparse product costs (the sum over the columns of their squared counts of nonzero cells). The cells of the two
/// actors compared are then taken out or swapped as their modes say. A pair with a row that has a missing cell is
/// compared over its whole profiles. Needs three actors or more, so that every pair has a position.
/// The formula is a constant, so that the loop over the pairs computes it in line.
template <SumFormula formula>
tsmat by_sums(const std::vector<Segment>& segments, int n, const ProfileOptions& options) {
    std::vector<char> complete(n + 1, 1);
    std::vector<SparseSegment> sparse;
    for (const Segment& segment : segments) {
        SparseSegment& added = sparse.emplace_back(segment.rows);
        added.diagonal.resize(n + 1);
        for (int a = 1; a <= n; ++a) {
            added.diagonal[a] = segment.rows.cell(a, a);
            for (const float x : segment.rows.values(a)) {
                if (is_missing(static_cast<double>(x)) || std::isnan(x)) complete[a] = 0;
            }
        }
    }
    // Each row's own sums, and those that two rows share, hold only what the pairs read.
    struct OwnSums {
        double sum = 0, squares = 0, nonzero = 0, positive = 0;
    };
    struct SharedSums {
        double products = 0, both_nonzero = 0, equal_nonzero = 0, both_positive = 0;
    };
    std::vector<OwnSums> own(n + 1);
    for (SparseSegment& segment : sparse) {
        segment.columns = kept_columns(segment.rows, complete);
        for (int a = 1; a <= n; ++a) {
            if (!complete[a]) continue;
            for (const float value : segment.rows.values(a)) {
                const double x = value;
                own[a].sum += x, own[a].squares += x * x;
                own[a].nonzero += x != 0, own[a].positive += x > 0;
            }
        }
    }
    const double positions = static_cast<double>(segments.size()) * n;
    // Cells of the two actors compared that are all 0 only shorten the profiles: the rest of the pairs need no look
    // at them, which would read down a column.
    std::vector<char> has_diagonal(n + 1);
    int ignored_segments = 0;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        const ProfileDiagonal mode = segments[s].mode;
        ignored_segments += mode == ProfileDiagonal::ignore;
        if (mode == ProfileDiagonal::ignore || mode == ProfileDiagonal::reciprocal) {
            for (int a = 1; a <= n; ++a) has_diagonal[a] |= sparse[s].diagonal[a] != 0;
        }
    }
    std::vector<int> diagonal_nodes;
    for (int b = 1; b <= n; ++b) {
        if (has_diagonal[b]) diagonal_nodes.push_back(b);
    }
    tsmat result(n, n);
    std::vector<SharedSums> shared(n + 1);
    std::vector<char> is_shared(n + 1), special(n + 1);
    std::vector<int> touched, specials;
    const auto mark = [&](int b) {
        if (!special[b]) specials.push_back(b);
        special[b] = 1;
    };
    for (int a = 1; a <= n; ++a) {
        checkpoint(std::int64_t{a} * (options.symmetric ? a : n), std::int64_t{n} * n);
        if (!complete[a]) continue;
        for (const SparseSegment& segment : sparse) {
            const auto row_columns = segment.rows.columns(a);
            for (std::size_t c = 0; c < row_columns.size(); ++c) {
                const int k = row_columns[c];
                const double x = segment.rows.values(a)[c];
                mark(k);
                const auto column_rows = segment.columns.columns(k);
                for (std::size_t r = 0; r < column_rows.size(); ++r) {
                    const int b = column_rows[r];
                    const double y = segment.columns.values(k)[r];
                    if (options.symmetric && b > a) break;
                    if (!is_shared[b]) touched.push_back(b);
                    is_shared[b] = 1;
                    shared[b].products += x * y;
                    shared[b].both_nonzero += 1;
                    shared[b].equal_nonzero += x == y;
                    shared[b].both_positive += x > 0 && y > 0;
                }
            }
            for (const int b : segment.columns.columns(a)) mark(b);
        }
        mark(a);
        const bool all_special = has_diagonal[a];
        const double shortened = positions - 2.0 * ignored_segments;
        const auto own_sums = [&](int b) {
            PairSums sums;
            sums.positions = positions;
            sums.x_sum = own[a].sum, sums.y_sum = own[b].sum;
            sums.x_squares = own[a].squares, sums.y_squares = own[b].squares;
            sums.x_nonzero = own[a].nonzero, sums.y_nonzero = own[b].nonzero;
            sums.x_positive = own[a].positive, sums.y_positive = own[b].positive;
            return sums;
        };
        const auto value = [&](int b) {
            PairSums sums = own_sums(b);
            if (is_shared[b]) {
                sums.products = shared[b].products, sums.both_nonzero = shared[b].both_nonzero;
                sums.equal_nonzero = shared[b].equal_nonzero, sums.both_positive = shared[b].both_positive;
            }
            if (all_special || special[b] || has_diagonal[b]) {
                for (std::size_t s = 0; s < segments.size(); ++s) {
                    const auto& [rows, mode] = segments[s];
                    const double aa = sparse[s].diagonal[a], bb = sparse[s].diagonal[b];
                    const double ab = rows.cell(a, b), ba = rows.cell(b, a);
                    if (mode == ProfileDiagonal::ignore) {
                        sums.add(aa, ba, -1);
                        if (a != b) sums.add(ab, bb, -1);
                    } else if (mode == ProfileDiagonal::reciprocal && a != b) {
                        sums.add(aa, ba, -1), sums.add(ab, bb, -1);
                        sums.add(aa, bb, 1), sums.add(ab, ba, 1);
                    }
                }
            } else {
                sums.positions = shortened;
            }
            return static_cast<float>(formula(sums));
        };
        const int last = options.symmetric ? a : n;
        const std::span<float> row = result.row(a);
        if (all_special) {
            for (int b = 1; b <= last; ++b) row[b - 1] = value(b);
        } else {
            // Most pairs share no tie and have no diagonal to take out: a short loop of their own sums, then the
            // others again in full. A pair with a row that has a missing cell is written over at the end.
            for (int b = 1; b <= last; ++b) {
                PairSums sums = own_sums(b);
                sums.positions = shortened;
                row[b - 1] = static_cast<float>(formula(sums));
            }
            for (const std::vector<int>* others : {&touched, &specials, &diagonal_nodes}) {
                for (const int b : *others) {
                    if (b <= last) row[b - 1] = value(b);
                }
            }
        }
        for (const int b : touched) shared[b] = {}, is_shared[b] = 0;
        for (const int b : specials) special[b] = 0;
        touched.clear();
        specials.clear();
    }
    // The upper triangle at the end, a tile at a time, rather than a column for each row.
    if (options.symmetric) for_each_mirrored_pair(result, [](float& below, float& above) { above = below; });
    if (std::ranges::all_of(complete, [](char c) { return c != 0; })) return result;
    return by_pairs(
        segments, n, options, [&](int a, int b) { return !complete[a] || !complete[b]; }, std::move(result));
}

/// by_sums with the formula of the measure, if it has one.
template <std::size_t... k>
std::optional<tsmat> by_sums_of(ProfileMeasure measure, const std::vector<Segment>& segments, int n,
                                const ProfileOptions& options, std::index_sequence<k...>) {
    std::optional<tsmat> result;
    (void)((measure == sum_formulas[k].measure &&
            (result = by_sums<sum_formulas[k].formula>(segments, n, options), true)) ||
           ...);
    return result;
}

}  // namespace

std::string ProfileDiagonalModeName(ProfileDiagonal mode) { return mode_names.at(static_cast<std::size_t>(mode)); }

std::vector<std::string> offered_diagonal_modes() {
    return {mode_names.begin(), mode_names.begin() + static_cast<int>(ProfileDiagonal::retain)};
}

ProfileDiagonal without_transpose(ProfileDiagonal mode) {
    using enum ProfileDiagonal;
    if (mode == retain1 || mode == retain2) return retain;
    if (mode == reciprocal1 || mode == reciprocal2) return reciprocal;
    return mode;
}

tsmat BuildProfileSimilarityMatrix(std::vector<SparseRows> matrices, const ProfileOptions& options) {
    const int n = matrices.empty() ? 0 : matrices.front().n();
    const std::vector<Segment> segments = segments_of(std::move(matrices), options);
    if (n >= 3) {
        if (std::optional<tsmat> result =
                by_sums_of(options.measure, segments, n, options, std::make_index_sequence<std::size(sum_formulas)>()))
            return std::move(*result);
    }
    return by_pairs(segments, n, options, [](int, int) { return true; });
}

tsmat BuildProfileSimilarityMatrix(tsmat3 data, const ProfileOptions& options) {
    check_square(data);
    return BuildProfileSimilarityMatrix(sparse_levels(std::move(data)), options);
}

tsmat ProfileSimilarityByPairs(tsmat3 data, const ProfileOptions& options) {
    check_square(data);
    const int n = data.nr();
    return by_pairs(segments_of(sparse_levels(std::move(data)), options), n, options, [](int, int) { return true; });
}

}  // namespace kovalt
