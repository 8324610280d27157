#pragma once

#include <vector>

#include "core/matrix.h"
#include "numeric/linear/svd.h"
#include "numeric/scaling/svd_scores.h"

namespace kovalt {

/// The first `count` columns of a matrix, with its row labels and title, and zeros up to `width`.
[[nodiscard]] tsmat first_columns(const tsmat& m, int count, int width);

/// The factors kept from the decomposition of one matrix: as many as were wanted and its rank allows.
struct Factors {
    /// Rows and columns by factors.
    tsmat rows;
    tsmat columns;
    /// The values of the factors kept, as a column.
    tsmat values;
    /// Empty unless asked for.
    tsmat rebuilt;
    /// 0 when the rank or the number wanted is 0; nothing else is then taken.
    int count = 0;
};

/// A decomposition and what was kept of it.
struct SingularScores {
    /// Sorted by value, every factor. The values are those that scaled the scores.
    Svd svd;
    Factors factors;
    /// For each rank up to the count, when the matrix was rebuilt.
    std::vector<RankFit> fits;
};

/// How the singular vectors become scores: multiplied by their singular value, by its root, or left as they are.
enum class SvdScaling { coordinates, loadings, axes };

struct SvdOptions {
    int factors = 3;
    bool rebuild = false;
    SvdScaling scaling = SvdScaling::axes;
};

/// The singular value decomposition of a matrix whose missing cells take the mean of the others, and its first
/// factors as row and column scores of one sign (`align_score_signs`). The matrix rebuilt from them is compared with
/// the cells that were present. Throws NoConvergence. O((nr + nc) nc^2).
[[nodiscard]] SingularScores singular_scores(const tsmat& a, const SvdOptions& options);

/// The cells that are present: their total, count and extremes.
struct CellSummary {
    double total = 0;
    int present = 0;
    float least = 0;
    float largest = 0;
};

[[nodiscard]] CellSummary summarize_cells(const tsmat& m);

/// How the scores of a row or column with mass m are taken from the singular vector x of a factor of value s:
/// s x / sqrt(m) as principal coordinates, sqrt(s) x / sqrt(m) as weighted optimal scores, x / sqrt(m) as optimal
/// scores, or x as it is. `cgs` takes principal coordinates and then reports each value as sqrt((s + 1) / 2), which
/// the matrix is rebuilt without.
enum class CorrespondenceScaling { coordinates, weighted_optimal, optimal, cgs, axes };

struct CorrespondenceOptions {
    int factors = 3;
    bool rebuild = false;
    /// Decomposes p / sqrt(r c) in place of (p - r c) / sqrt(r c), so that the first factor is the trivial one.
    bool keep_trivial = false;
    CorrespondenceScaling scaling = CorrespondenceScaling::coordinates;
};

struct CorrespondenceScores {
    SingularScores scores;
    /// Rows and columns whose mass is below 1E-7; they are given 0.001.
    std::vector<int> light_rows;
    std::vector<int> light_columns;
};

/// Correspondence analysis of a table whose present cells (`cells`, from
/// `summarize_cells`) total at least 1E-7: missing cells take the mean of the others, the cells are divided by the
/// total and standardized by the row and column masses, and the decomposition's first factors give the scores. The
/// matrix rebuilt from them undoes the standardization. Throws NoConvergence, and Error for a smaller total. O((nr +
/// nc) nc^2).
[[nodiscard]] CorrespondenceScores correspondence_scores(const tsmat& a, const CellSummary& cells,
                                                         const CorrespondenceOptions& options);

}  // namespace kovalt
