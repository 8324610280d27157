/*
 * Gives every cell above the diagonal of a square matrix and its mirror image below one common
 * value, and measures how alike the two were beforehand. SymmetrizePairs works down the matrix in
 * bands of rows. It copies the band's columns from above the diagonal into a buffer, then counts
 * each row's pairs and combines them into the lower cells, and lastly mirrors those cells upwards.
 * Counting has to come before combining, which overwrites the lower cells. Methods are looked up
 * in a table that runs parallel to the enum.
 */
#include "transform/symmetrize/symmetrize.h"

#include <array>

#include "base/branchless.h"
#include "base/keywords.h"
#include "base/strings.h"
#include "core/transpose.h"

namespace kovalt {
namespace {

struct MethodWords {
    std::string_view name;
    std::string_view keywords;
};

/// In the order of SymmetrizeMethod.
constexpr auto method_words = std::to_array<MethodWords>({
    {"Maximum", "MA"},
    {"Minimum", "MI"},
    {"Average", "AV"},
    {"Sum", "SU"},
    {"Difference", "dif|sub"},
    {"Product", "PR"},
    {"Division", "DIV"},
    {"Lower Half", "lo|bo"},
    {"Upper Half", "up|to"},
    {"Upper > Lower", "upper >|>|gt"},
    {"Upper >= Lower", "upper >=|=>|ge"},
    {"Upper = Lower", "upper =|=|eq"},
    {"Upper < Lower", "upper <|<|lt"},
    {"Upper <= Lower", "upper <=|=<|le"},
    {"Upper NOT EQUAL Lower", "ne|neq|not|upper n"},
});

/// Pairs side by side: a row's cells below the diagonal, and a copy of their mirror images. The loops over them have
/// no branches, hence & and | for && and ||.
struct Pairs {
    std::span<float> lower;
    std::span<const float> upper;
};

struct PairCounts {
    std::int64_t complete = 0, symmetric = 0, tied = 0, reciprocated = 0;
};

void count(PairCounts& counts, Pairs pairs) {
    // One row's counts fit in an int, but the totals need 64 bits: 100,000 rows have 4,999,950,000
    // pairs.
    int complete = 0, symmetric = 0, tied = 0, reciprocated = 0;
    for (std::size_t j = 0; j < pairs.lower.size(); ++j) {
        const float u = pairs.upper[j], l = pairs.lower[j];
        // With u = 3 and l = 0 the pair is complete and tied, but neither symmetric nor
        // reciprocated. A pair with a missing cell counts nowhere.
        const bool both = is_valid_cell(u) & is_valid_cell(l);
        complete += both;
        symmetric += both & NearlyEqual(u, l);
        tied += both & ((u > 0) | (l > 0));
        reciprocated += both & (u > 0) & (l > 0);
    }
    counts.complete += complete;
    counts.symmetric += symmetric;
    counts.tied += tied;
    counts.reciprocated += reciprocated;
}

/// Leaves each pair's value in its lower cell.
template <class Combine>
void combine_pairs(Pairs pairs, MissingPartner missing_partner, Combine combine) {
    const bool one_suffices = missing_partner == MissingPartner::takes_other_value;
    for (std::size_t j = 0; j < pairs.lower.size(); ++j) {
        const float u = pairs.upper[j], l = pairs.lower[j];
        const bool has_u = is_valid_cell(u), has_l = is_valid_cell(l);
        // If one value suffices, u = 5 with l missing gives 5 whatever the method, even
        // lower_half. Two missing cells stay missing.
        const float if_incomplete = blend(one_suffices & (has_u | has_l), blend(has_u, u, l), missing_as<float>);
        // combine runs on incomplete pairs too and its result is then dropped, so it has to
        // tolerate missing values as arguments.
        pairs.lower[j] = blend(has_u & has_l, static_cast<float>(combine(u, l)), if_incomplete);
    }
}

template <Comparison comparison>
constexpr auto compared = [](float u, float l) { return satisfies(u, comparison, l) ? 1.0f : 0.0f; };

/// The largest single that is NearlyEqual to 0.
constexpr auto nearly_zero = static_cast<float>(tolerance);
// Rounding the tolerance to single could have gone up. This proves it went down, so no single lies
// between the two and comparing with nearly_zero in single precision is exact.
static_assert(nearly_zero < tolerance);

void ARITH1(Pairs pairs, SymmetrizeMethod method, MissingPartner missing_partner) {
    const auto apply = [&](auto combine) { combine_pairs(pairs, missing_partner, combine); };
    using enum SymmetrizeMethod;
    // The method is chosen once per row, outside the loop: each lambda has its own type, for which
    // combine_pairs is instantiated separately.
    switch (method) {
        case maximum: return apply([](float u, float l) { return std::max(u, l); });
        case minimum: return apply([](float u, float l) { return std::min(u, l); });
        // Adding in double keeps large singles from overflowing: 3e38 and 3e38 average to 3e38.
        case average: return apply([](double u, double l) { return (u + l) / 2; });
        case sum: return apply(std::plus<float>());
        case difference: return apply([](float u, float l) { return std::abs(u - l); });
        case product: return apply(std::multiplies<float>());
        case division:
            return apply([](float u, float l) { return blend(std::abs(l) <= nearly_zero, missing_as<float>, u / l); });
        case lower_half: return apply([](float, float l) { return l; });
        case upper_half: return apply([](float u, float) { return u; });
        case upper_greater: return apply(compared<Comparison::greater>);
        case upper_greater_or_equal: return apply(compared<Comparison::greater_or_equal>);
        case upper_equal: return apply([](float u, float l) { return u == l ? 1.0f : 0.0f; });
        case upper_less: return apply(compared<Comparison::less>);
        case upper_less_or_equal: return apply(compared<Comparison::less_or_equal>);
        case upper_not_equal: return apply(compared<Comparison::not_equal>);
    }
}

/// So many rows are symmetrized at a time: their mirror images fill one cache line in each of the rows above.
constexpr int band_height = 16;

/// Columns first to last, down to the diagonal, as the rows of `band`.
void copy_out_columns(tsmat& band, const tsmat& m, int first, int last) {
    // In the band of rows 17 to 32, m(3, 20) goes to band(4, 3). Stopping before `last` is enough,
    // because the longest row of the band has last - 1 cells below the diagonal.
    for (int j = 1; j < last; ++j) {
        for (int i = first; i <= last; ++i) band(i - first + 1, j) = m(j, i);
    }
}

void mirror_rows_upwards(tsmat& m, int first, int last) {
    for (int j = 1; j < last; ++j) {
        // Starting no lower than j + 1 keeps to cells below the diagonal: in the band 17 to 32,
        // row 20 receives columns 21 to 32.
        for (int i = std::max(first, j + 1); i <= last; ++i) m(j, i) = m(i, j);
    }
}

double share(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : missing;
}

}  // namespace

std::string_view name_of(SymmetrizeMethod method) { return method_words[static_cast<int>(method)].name; }

std::optional<SymmetrizeMethod> find_symmetrize_method(std::string_view text) {
    // The whole table is searched for a full name before any keyword is tried, so a name further
    // down wins over a keyword further up.
    auto found = std::ranges::find_if(method_words, [&](const auto& words) { return EqualNoCase(text, words.name); });
    if (found == method_words.end())
        found =
            std::ranges::find_if(method_words, [&](const auto& words) { return MatchKeywords(text, words.keywords); });
    if (found == method_words.end()) return std::nullopt;
    // The position in the table is the enum's value, so a new method needs its entry at the same
    // place in both.
    return static_cast<SymmetrizeMethod>(found - method_words.begin());
}

PairShares SymmetrizePairs(tsmat& m, SymmetrizeMethod method, MissingPartner missing_partner) {
    check_square(m);
    PairCounts counts;
    tsmat uppers(band_height, m.nc());
    for (int first = 1; first <= m.nr(); first += band_height) {
        // A matrix of 40 rows is done as 1 to 16, 17 to 32 and 33 to 40; the last band leaves part
        // of the buffer unused.
        const int last = std::min(first + band_height - 1, m.nr());
        copy_out_columns(uppers, m, first, last);
        for (int i = first; i <= last; ++i) {
            const Pairs pairs{m.row(i).first(i - 1), uppers.row(i - first + 1).first(i - 1)};
            count(counts, pairs);
            ARITH1(pairs, method, missing_partner);
        }
        // This writes only to columns first to last, above the diagonal. Later bands read columns
        // and rows beyond `last`, so they still find the original values.
        mirror_rows_upwards(m, first, last);
    }
    return {share(counts.symmetric, counts.complete), share(counts.reciprocated, counts.tied)};
}

}  // namespace kovalt
