#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "core/matrix3.h"
#include "core/matrix_statistics.h"

namespace kovalt {

// Tables of descriptive statistics, titled "Descriptive Statistics". Only a square matrix has a diagonal to exclude.

/// The numbers are the codes by which commands choose statistics.
enum class Statistic {
    minimum = 1,
    average,
    maximum,
    sum,
    standard_deviation,
    variance,
    ssq,
    mcssq,
    euclidean_norm,
    observations,
    n_missing,
    sample_standard_deviation,
    sample_variance,
    binary_valued,
    negatives,
    integer_valued,
    weighted_observations,
};

using Statistics = std::vector<Statistic>;

/// How the tables below take in the zeros: cell by cell, or each line's at once for large sparse matrices (the mean and
/// the sums of squares about it then agree up to rounding).
enum class Zeros { in_turn, at_once };

const Statistics& AllStatisticCodes();
/// The first statistic whose keywords match the text, such as "avg" or "N of Missing".
std::optional<Statistic> find_statistic(std::string_view text);
[[nodiscard]] tstrvec StatisticLabels(const Statistics& statistics = AllStatisticCodes());
[[nodiscard]] tdvec statistic_values(const tstatsrec& results, const Statistics& statistics = AllStatisticCodes());

/// A row for each statistic and a column for each column.
[[nodiscard]] tsmat ColumnStatistics(const tmat& m, Diagonal diagonal,
                                     const Statistics& statistics = AllStatisticCodes(), Zeros zeros = Zeros::in_turn);
/// A row for each row and a column for each statistic.
[[nodiscard]] tsmat RowStatistics(const tmat& m, Diagonal diagonal, const Statistics& statistics = AllStatisticCodes(),
                                  Zeros zeros = Zeros::in_turn);
/// Over all cells. To collect those of several matrices in a table, hand each vector to storecol.
[[nodiscard]] tdvec MatrixStatisticsVector(const tmat& m, Diagonal diagonal,
                                           const Statistics& statistics = AllStatisticCodes(),
                                           Zeros zeros = Zeros::in_turn);
/// A matrix for each statistic, taken cell by cell over the matrices of the stack. It has no title.
[[nodiscard]] tsmat3 StatisticsAcrossMatrices(const tsmat3& m, const Statistics& statistics = AllStatisticCodes());

// The older commands' tables, always of the same eleven statistics under shorter labels.

[[nodiscard]] tstrvec DescriptiveStatisticLabels();
/// A column for each column.
[[nodiscard]] tsmat DescriptiveStatistics(const tmat& m, Diagonal diagonal, Zeros zeros = Zeros::in_turn);
/// A row for each row.
[[nodiscard]] tsmat RowDescriptiveStatistics(const tmat& m, Diagonal diagonal, Zeros zeros = Zeros::in_turn);
/// One column, over all cells.
[[nodiscard]] tsmat MatrixDescriptiveStatistics(const tmat& m, Diagonal diagonal, Zeros zeros = Zeros::in_turn);

/// Of the population.
[[nodiscard]] tdvec ColumnStdDevs(const tmat& m, Diagonal diagonal);

}  // namespace kovalt
