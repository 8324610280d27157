/*
 * Builds tables of chosen statistics for the columns, the rows or all cells of a matrix, or for
 * each cell across a stack of matrices. The core functions return a full record of results, from
 * which statistic_values picks the wanted ones by code, while StatisticLabels makes the matching
 * labels from the keyword list. Both follow the order of the statistics they are given, so labels
 * and values stay in step. The older tables pass a fixed selection through the same functions and
 * then replace the labels.
 */
#include "numeric/statistics/descriptive_statistics.h"

#include "base/keywords.h"
#include "base/strings.h"
#include "core/columns.h"

namespace kovalt {
namespace {

/// In the order of the codes. The first alternative is the label.
constexpr std::string_view StatisticKeywords[] = {
    "Minimum|min",
    "Average|ave|avg|@mean",
    "Maximum|max",
    "@Sum|tot",
    "@Standard Deviation|Sd|stan|std",
    "Variance|var",
    "SSQ|sum of sq",
    "MCSSQ|mean-c",
    "Euclidean Norm|norm|nrm|euc",
    "Observations|@n|n of obs|nobs",
    "Missing|n of miss|nmiss",
    "Std. Deviation (n-1)|est. pop s",
    "Variance (n-1)|est. pop v",
    "Binary valued|bin",
    "Negatives|n of neg|nneg",
    "Integer valued|who|int",
    "Weighted Obs|sum of w|wtot",
};

// The order must match DescriptiveStatisticLabels entry by entry, because those labels are laid
// over the finished table by position alone.
const Statistics& older_statistics() {
    using enum Statistic;
    static const Statistics statistics{average,  standard_deviation, sum,     variance, ssq,
                                       mcssq,    euclidean_norm,     minimum, maximum,  observations,
                                       n_missing};
    return statistics;
}

tsmat titled_table(int nr, int nc) {
    tsmat table(nr, nc);
    table.title = "Descriptive Statistics";
    return table;
}

int count_of(const Statistics& statistics) { return static_cast<int>(statistics.size()); }

}  // namespace

// Derives the codes from the length of the keyword list, so the list and the enumeration must grow
// together. The vector is built on the first call and lives until the program ends, so the
// reference stays valid.
const Statistics& AllStatisticCodes() {
    static const Statistics all = [] {
        Statistics statistics;
        for (int code = 1; code <= std::ssize(StatisticKeywords); ++code) statistics.push_back(Statistic{code});
        return statistics;
    }();
    return all;
}

std::optional<Statistic> find_statistic(std::string_view text) {
    const int code = FindKeywordIndex(text, StatisticKeywords);
    // Keyword indexes count from 1, like the codes, which leaves 0 to mean that nothing matched.
    return code != 0 ? std::optional(Statistic{code}) : std::nullopt;
}

// Takes the text before the first bar and drops the @ mark, so "@Standard Deviation|Sd|stan|std"
// becomes "Standard Deviation". The list counts from 0 and the codes from 1, hence the
// subtraction.
tstrvec StatisticLabels(const Statistics& statistics) {
    tstrvec labels;
    for (const Statistic statistic : statistics)
        labels.append(RemoveChar(TextBeforeChar(StatisticKeywords[static_cast<int>(statistic) - 1], '|'), '@'));
    return labels;
}

// The array of results is indexed with the code itself, without the subtraction that the keyword
// list needs. The values come out in the order of the request, and a statistic requested twice
// appears twice.
tdvec statistic_values(const tstatsrec& results, const Statistics& statistics) {
    const auto by_code = results.asArray();
    tdvec values(count_of(statistics));
    std::ranges::transform(statistics, values.begin(), [&](Statistic s) { return by_code[static_cast<int>(s)]; });
    return values;
}

tsmat ColumnStatistics(const tmat& m, Diagonal diagonal, const Statistics& statistics, Zeros zeros) {
    tsmat table = titled_table(count_of(statistics), m.nc());
    table.rdvn = StatisticLabels(statistics);
    table.cdvn = m.cdvn;
    int j = 0;
    // Either way there is one record for each column, in column order, so a running number is
    // enough to place it.
    const tvec<tstatsrec> columns =
        zeros == Zeros::at_once ? getcolstats_sparse(m, diagonal) : getcolstats(m, diagonal);
    for (const tstatsrec& column : columns) storecol(table, ++j, statistic_values(column, statistics));
    return table;
}

tsmat RowStatistics(const tmat& m, Diagonal diagonal, const Statistics& statistics, Zeros zeros) {
    tsmat table = titled_table(m.nr(), count_of(statistics));
    table.rdvn = m.rdvn;
    table.cdvn = StatisticLabels(statistics);
    // The sparse method returns the records of all rows together, whereas the other one is asked
    // for a single row at a time.
    if (zeros == Zeros::at_once) {
        int i = 0;
        for (const tstatsrec& row : getrowstats_sparse(m, diagonal))
            copyvec2row(table, ++i, statistic_values(row, statistics));
        return table;
    }
    for (int i = 1; i <= m.nr(); ++i) copyvec2row(table, i, statistic_values(getrowstats(m, i, diagonal), statistics));
    return table;
}

tdvec MatrixStatisticsVector(const tmat& m, Diagonal diagonal, const Statistics& statistics, Zeros zeros) {
    return statistic_values(zeros == Zeros::at_once ? getstats_sparse(m, diagonal) : getstats(m, diagonal), statistics);
}

// The result is sized by rows, columns and statistics, but a cell is addressed with the statistic
// first. Each cell has its own accumulator, fed with one value from each matrix: 1 and 3 in a
// stack of two give an average of 2.
tsmat3 StatisticsAcrossMatrices(const tsmat3& m, const Statistics& statistics) {
    tsmat3 table(m.nr(), m.nc(), count_of(statistics));
    table.rdvn = m.rdvn;
    table.cdvn = m.cdvn;
    table.mdvn = StatisticLabels(statistics);
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            tunivariate cell;
            for (const tsmat& level : m.levels()) cell.addcase(level(i, j));
            const tdvec values = statistic_values(cell.calc(), statistics);
            for (int k = 1; k <= values.n(); ++k) table(k, i, j) = static_cast<float>(values[k]);
        }
    }
    return table;
}

tstrvec DescriptiveStatisticLabels() {
    return split_labels("Mean|Std Dev|Sum|Variance|SSQ|MCSSQ|Euc Norm|Minimum|Maximum|N of Obs|N Missing");
}

tsmat DescriptiveStatistics(const tmat& m, Diagonal diagonal, Zeros zeros) {
    tsmat table = ColumnStatistics(m, diagonal, older_statistics(), zeros);
    // Replaces only the statistics' labels; the column labels copied from the matrix remain.
    table.rdvn = DescriptiveStatisticLabels();
    return table;
}

tsmat RowDescriptiveStatistics(const tmat& m, Diagonal diagonal, Zeros zeros) {
    tsmat table = RowStatistics(m, diagonal, older_statistics(), zeros);
    table.cdvn = DescriptiveStatisticLabels();
    return table;
}

tsmat MatrixDescriptiveStatistics(const tmat& m, Diagonal diagonal, Zeros zeros) {
    // Starts without cells; the only column is stored below.
    tsmat table = titled_table(0, 0);
    table.rdvn = DescriptiveStatisticLabels();
    storecol(table, 1, MatrixStatisticsVector(m, diagonal, older_statistics(), zeros));
    return table;
}

tdvec ColumnStdDevs(const tmat& m, Diagonal diagonal) {
    // Sized beforehand, because the transform writes into existing elements and does not append.
    tdvec deviations(m.nc());
    std::ranges::transform(getcolstats(m, diagonal), deviations.begin(), &tstatsrec::sd);
    return deviations;
}

}  // namespace kovalt
