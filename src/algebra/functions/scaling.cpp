#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

enum class Within { rows, columns, matrix };

// The z-scores run over each cell twice, once for the sums and once to write, two cells at a time where the processor
// can: their sums are doubles, which would keep the compiler from pairing the singles.

/// Missing as is_missing(float) says, for a single widened to a double.
constexpr double missing_above = 1e37f;

/// Sums of the present cells of groups, each measured from one of its own values so that a constant group has no
/// spread at all.
struct ShiftedSums {
    explicit ShiftedSums(std::size_t groups)
        : shift(groups), found(groups), unfound(groups), s1(groups), s2(groups), n(groups) {}

    /// Takes the first present value of each group of the span, or of the span's one group, as its shift.
    void find_shifts(std::span<const float> cells, std::size_t first, bool one_group) {
        for (std::size_t c = 0; c < cells.size() && unfound > 0; ++c) {
            const std::size_t g = one_group ? first : first + c;
            if (found[g] || is_missing(cells[c])) continue;
            shift[g] = cells[c];
            found[g] = true;
            --unfound;
            if (one_group) return;
        }
    }

    /// Adds cell c of the span to group first + c, or every cell to group first.
    template <bool one_group>
    void add(std::span<const float> cells, std::size_t first) {
        const auto at = [first](std::size_t c) { return one_group ? first : first + c; };
        std::size_t c = 0;
        double lanes[3][2] = {};
#if defined(__SSE2__)
        const __m128d above = _mm_set1_pd(missing_above), ones = _mm_set1_pd(1);
        __m128d a = _mm_setzero_pd(), b = _mm_setzero_pd(), count = _mm_setzero_pd();
        for (; c + 2 <= cells.size(); c += 2) {
            const __m128d x =
                _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&cells[c]))));
            const __m128d k = one_group ? _mm_set1_pd(shift[first]) : _mm_loadu_pd(&shift[first + c]);
            const __m128d present = _mm_cmpngt_pd(x, above);
            const __m128d d = _mm_and_pd(present, _mm_sub_pd(x, k));
            if constexpr (one_group) {
                a = _mm_add_pd(a, d), b = _mm_add_pd(b, _mm_mul_pd(d, d));
                count = _mm_add_pd(count, _mm_and_pd(present, ones));
            } else {
                _mm_storeu_pd(&s1[first + c], _mm_add_pd(_mm_loadu_pd(&s1[first + c]), d));
                _mm_storeu_pd(&s2[first + c], _mm_add_pd(_mm_loadu_pd(&s2[first + c]), _mm_mul_pd(d, d)));
                _mm_storeu_pd(&n[first + c], _mm_add_pd(_mm_loadu_pd(&n[first + c]), _mm_and_pd(present, ones)));
            }
        }
        _mm_storeu_pd(lanes[0], a), _mm_storeu_pd(lanes[1], b), _mm_storeu_pd(lanes[2], count);
#endif
        for (; c < cells.size(); ++c) {
            if (is_missing(cells[c])) continue;
            const double d = cells[c] - shift[at(c)];
            s1[at(c)] += d, s2[at(c)] += d * d, n[at(c)] += 1;
        }
        if constexpr (one_group) {
            s1[first] += lanes[0][0] + lanes[0][1], s2[first] += lanes[1][0] + lanes[1][1];
            n[first] += lanes[2][0] + lanes[2][1];
        }
    }

    std::vector<double> shift;
    std::vector<bool> found;
    std::size_t unfound;
    std::vector<double> s1, s2, n;
};

/// Each group's mean, and the reciprocal of its deviation, which is not a number for a group without spread.
struct Standards {
    std::vector<double> means, scales;
};

Standards standards_of(const ShiftedSums& sums) {
    const std::size_t groups = sums.n.size();
    Standards result{std::vector<double>(groups), std::vector<double>(groups)};
    for (std::size_t g = 0; g < groups; ++g) {
        const double n = sums.n[g];
        const double deviation = n > 0 ? std::sqrt(std::max(0.0, (sums.s2[g] - sums.s1[g] * sums.s1[g] / n) / n)) : 0;
        result.means[g] = n > 0 ? sums.shift[g] + sums.s1[g] / n : 0;
        result.scales[g] = deviation > 0 ? 1 / deviation : std::nan("");
    }
    return result;
}

float z_score(float x, double mean, double scale) {
    return std::isnan(scale) ? float{missing} : is_missing(x) ? x : static_cast<float>((x - mean) * scale);
}

/// Writes the z-score of cell c of the span by group first + c, or of every cell by group first.
template <bool one_group>
void write_scores(std::span<float> cells, const Standards& standards, std::size_t first) {
    const auto at = [first](std::size_t c) { return one_group ? first : first + c; };
    std::size_t c = 0;
#if defined(__SSE2__)
    const __m128d above = _mm_set1_pd(missing_above), missing_code = _mm_set1_pd(missing);
    for (; c + 2 <= cells.size(); c += 2) {
        const __m128d x = _mm_cvtps_pd(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&cells[c]))));
        const __m128d mean = one_group ? _mm_set1_pd(standards.means[first]) : _mm_loadu_pd(&standards.means[at(c)]);
        const __m128d scale = one_group ? _mm_set1_pd(standards.scales[first]) : _mm_loadu_pd(&standards.scales[at(c)]);
        const __m128d z = _mm_mul_pd(_mm_sub_pd(x, mean), scale);
        const __m128d kept = _mm_cmpgt_pd(x, above), spreadless = _mm_cmpunord_pd(scale, scale);
        __m128d result = _mm_or_pd(_mm_and_pd(kept, x), _mm_andnot_pd(kept, z));
        result = _mm_or_pd(_mm_and_pd(spreadless, missing_code), _mm_andnot_pd(spreadless, result));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&cells[c]), _mm_castps_si128(_mm_cvtpd_ps(result)));
    }
#endif
    for (; c < cells.size(); ++c) cells[c] = z_score(cells[c], standards.means[at(c)], standards.scales[at(c)]);
}

/// The z-scores of one matrix of the file, read a row at a time, by the population deviation of each group; a group
/// without spread becomes missing as a whole. Rows are scored as they come, columns and the whole matrix once the
/// sums are known, in a second reading.
void standardize(ufile& file, int k, int nr, Within within, std::span<float> row, StagedDataset& out) {
    const auto read = [&] { file.loadtyped<float>(row); };
    if (within == Within::rows) {
        file.seekmatrix(k);
        for (int i = 1; i <= nr; ++i) {
            read();
            ShiftedSums sums(1);
            sums.find_shifts(row, 0, true);
            sums.add<true>(row, 0);
            write_scores<true>(row, standards_of(sums), 0);
            out.savetyped<float>(row);
        }
        return;
    }
    const bool by_columns = within == Within::columns;
    ShiftedSums sums(by_columns ? row.size() : 1);
    // A group's cells before its first present one are all missing, so the shift may be found on the way.
    file.seekmatrix(k);
    for (int i = 1; i <= nr; ++i) {
        read();
        sums.find_shifts(row, 0, !by_columns);
        by_columns ? sums.add<false>(row, 0) : sums.add<true>(row, 0);
    }
    const Standards standards = standards_of(sums);
    file.seekmatrix(k);
    for (int i = 1; i <= nr; ++i) {
        read();
        by_columns ? write_scores<false>(row, standards, 0) : write_scores<true>(row, standards, 0);
        out.savetyped<float>(row);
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
        throw Refusal("ERROR: The direction is ROW LEV, LEV ROW, ROW MAT or MAT ROW, or none for whole matrices.");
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
    DatasetWriter writer(call.output, input.ds.options);
    std::vector<float> row(input.nc());
    for (int k = 1; k <= input.nm(); ++k) {
        checkpoint(k, input.nm());
        standardize(input.ds.infile(), k, input.nr(), within, row, writer.cells());
    }
    writer.finish(input);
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
