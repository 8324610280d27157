#include <cmath>

#include "algebra/functions/functions.h"
#include "algebra/functions/matrix_by_matrix.h"
#include "base/keywords.h"
#include "base/strings.h"

namespace kovalt::algebra {
namespace {

/// Divides the present cells of a row (or of a column, `stride` apart) by their sum, unless that is about 0.
void divide_by_sum(std::span<float> cells, std::size_t stride) {
    double sum = 0;
    for (std::size_t c = 0; c < cells.size(); c += stride) {
        if (!is_missing(cells[c])) sum += cells[c];
    }
    if (std::abs(sum) <= 0.0000001) return;
    for (std::size_t c = 0; c < cells.size(); c += stride) {
        if (!is_missing(cells[c])) cells[c] = static_cast<float>(cells[c] / sum);
    }
}

/// Divides the present cells by the largest one, if that is above 0.
void divide_by_largest(std::span<float> cells) {
    double largest = -1e37;
    for (const float x : cells) {
        if (!is_missing(x) && x > largest) largest = x;
    }
    if (largest <= 0) return;
    for (float& x : cells) {
        if (!is_missing(x)) x = static_cast<float>(x / largest);
    }
}

/// The mean and the population deviation of the present cells of each group of a matrix, where group(i, j) tells which
/// group a cell belongs to. Read in the order of the cells.
struct GroupMoments {
    std::vector<double> sum, squares;
    std::vector<std::int64_t> count;

    explicit GroupMoments(std::size_t groups) : sum(groups), squares(groups), count(groups) {}

    double mean(std::size_t g) const { return sum[g] / static_cast<double>(count[g]); }
};

enum class Within { rows, columns, matrix };

/// z-scores of the present cells in row order: two passes for the moments, about each group's mean, and one to write.
void standardize(tsmat& m, Within within) {
    const std::size_t groups = within == Within::rows ? m.nr() : within == Within::columns ? m.nc() : 1;
    const auto group = [within](int i, int j) -> std::size_t {
        return within == Within::rows ? i - 1 : within == Within::columns ? j - 1 : 0;
    };
    GroupMoments moments(groups);
    for (int i = 1; i <= m.nr(); ++i) {
        const std::span<const float> row = m.row(i);
        for (int j = 1; j <= m.nc(); ++j) {
            if (is_missing(row[j - 1])) continue;
            const std::size_t g = group(i, j);
            moments.sum[g] += row[j - 1];
            ++moments.count[g];
        }
    }
    std::vector<double> means(groups);
    for (std::size_t g = 0; g < groups; ++g) means[g] = moments.count[g] > 0 ? moments.mean(g) : 0;
    for (int i = 1; i <= m.nr(); ++i) {
        const std::span<const float> row = m.row(i);
        for (int j = 1; j <= m.nc(); ++j) {
            if (is_missing(row[j - 1])) continue;
            const std::size_t g = group(i, j);
            const double deviation = row[j - 1] - means[g];
            moments.squares[g] += deviation * deviation;
        }
    }
    std::vector<double> deviations(groups);
    for (std::size_t g = 0; g < groups; ++g) {
        deviations[g] = moments.count[g] > 0 ? std::sqrt(moments.squares[g] / moments.count[g]) : 0;
    }
    for (int i = 1; i <= m.nr(); ++i) {
        const std::span<float> row = m.row(i);
        for (int j = 1; j <= m.nc(); ++j) {
            const std::size_t g = group(i, j);
            float& x = row[j - 1];
            if (!(deviations[g] > 0)) {
                x = missing;
            } else if (!is_missing(x)) {
                x = static_cast<float>((x - means[g]) / deviations[g]);
            }
        }
    }
}

}  // namespace

void AlgDivideByMax(Call& call) {
    tsmatds input = call.open();
    std::string code;
    for (int w = 0; w < 2 && call.remaining() > 0; ++w)
        code += static_cast<char>(std::tolower(initial_of(call.word())));
    const bool by_rows = !code.empty();
    if (by_rows && !MatchKeywords(code, "@rl|@lr|@rm|@mr"))
        throw Refusal(
            "ERROR: Divide each row with ROW LEV, LEV ROW, ROW MAT or MAT ROW; each matrix with no "
            "further word.");
    transform_matrices(input, call.output, [by_rows](tsmat& m) {
        if (!by_rows) return divide_by_largest(m.cells());
        for (int i = 1; i <= m.nr(); ++i) divide_by_largest(m.row(i));
    });
}

void AlgColumnStochastic(Call& call) {
    tsmatds input = call.open_or_unable();
    transform_matrices(input, call.output, [](tsmat& m) {
        for (int j = 1; j <= m.nc() && m.nr() > 0; ++j) {
            divide_by_sum(m.cells().subspan(j - 1, std::size_t(m.nr() - 1) * m.nc() + 1), m.nc());
        }
    });
}

void AlgRowStochastic(Call& call) {
    tsmatds input = call.open_or_unable();
    transform_matrices(input, call.output, [](tsmat& m) {
        for (int i = 1; i <= m.nr(); ++i) divide_by_sum(m.row(i), 1);
    });
}

void AlgZScore(Call& call) {
    const std::string syntax = "Syntax is <output> = zscore(<matrix> [ROW|COL|LEV])";
    if (const std::string peeked = call.peek(); peeked.empty() || peeked == "?") throw Error(syntax);
    tsmatds input = call.open_or_unable();
    const char initial = static_cast<char>(std::tolower(initial_of(call.word())));
    const Within within = initial == 'c' ? Within::columns : initial == 'r' ? Within::rows : Within::matrix;
    transform_matrices(input, call.output, [within](tsmat& m) { standardize(m, within); });
}

void AlgDegree(Call& call) {
    tsmatds input = call.open_or_unable();
    tsmat degrees(input.nr(), input.nm());
    degrees.rdvn = input.rdvn;
    if (input.nm() == 1) {
        degrees.cdvn.append("Degree");
    } else if (input.mdvn.hasval()) {
        degrees.cdvn = input.mdvn;
    }
    for (const int k : input.matrices()) {
        checkpoint(k, input.nm());
        const bool square = input.IsSquare();
        for (int i = 1; i <= input.nr(); ++i) {
            double sum = 0;
            const std::span<const float> row = input.row(i);
            for (int j = 1; j <= input.nc(); ++j) {
                if (!(square && i == j)) sum += is_missing(row[j - 1]) ? double{missing} : row[j - 1];
            }
            degrees(i, k) = is_missing(sum) ? missing : static_cast<float>(sum);
        }
    }
    save_dataset(call.output, degrees);
}

}  // namespace kovalt::algebra
