/*
 * Makes a square matrix symmetric by replacing both cells of a mirrored pair with one value worked
 * out from the two. The same pass counts how alike the pairs were, so the returned shares describe
 * the original cells. A method can be found from text; its enum value doubles as an index into the
 * word table, so the enum, the table and the switch in ARITH1 have to be changed together.
 */
#include "transform/symmetrize.h"

#include <array>

#include "base/keywords.h"
#include "base/statistics.h"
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

// Comparisons come back as 1 or 0. With upper 6 and lower 3, difference gives 3, division 2 and
// upper_greater 1; with the cells swapped, division gives 0.5, so it matters which is passed as
// upper.
double ARITH1(double upper, double lower, SymmetrizeMethod method) {
    using enum SymmetrizeMethod;
    switch (method) {
        case maximum: return std::max(upper, lower);
        case minimum: return std::min(upper, lower);
        case average: return (upper + lower) / 2;
        case sum: return upper + lower;
        case difference: return std::abs(upper - lower);
        case product: return upper * lower;
        case division: return NearlyEqual(lower, 0) ? missing : upper / lower;
        case lower_half: return lower;
        case upper_half: return upper;
        case upper_greater: return satisfies(upper, Comparison::greater, lower);
        case upper_greater_or_equal: return satisfies(upper, Comparison::greater_or_equal, lower);
        case upper_equal: return upper == lower;
        case upper_less: return satisfies(upper, Comparison::less, lower);
        case upper_less_or_equal: return satisfies(upper, Comparison::less_or_equal, lower);
        case upper_not_equal: return satisfies(upper, Comparison::not_equal, lower);
    }
    return missing;
}

// Called only when at least one cell is missing, so at most one is valid and the order of the two
// tests does not matter.
float value_of_incomplete_pair(float upper, float lower, MissingPartner missing_partner) {
    if (missing_partner == MissingPartner::takes_other_value) {
        if (is_valid_case(upper)) return upper;
        if (is_valid_case(lower)) return lower;
    }
    return missing_as<float>;
}

// With nothing to count the share is missing, which avoids a division by zero.
double share(std::int64_t part, std::int64_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : missing;
}

}  // namespace

std::string_view name_of(SymmetrizeMethod method) { return method_words[static_cast<int>(method)].name; }

std::optional<SymmetrizeMethod> find_symmetrize_method(std::string_view text) {
    // Full names are tried over the whole table before any keywords, so an earlier entry's
    // keyword, such as the up of Upper Half, cannot claim the text Upper > Lower.
    auto found = std::ranges::find_if(method_words, [&](const auto& words) { return EqualNoCase(text, words.name); });
    if (found == method_words.end())
        found =
            std::ranges::find_if(method_words, [&](const auto& words) { return MatchKeywords(text, words.keywords); });
    if (found == method_words.end()) return std::nullopt;
    return static_cast<SymmetrizeMethod>(found - method_words.begin());
}

PairShares SymmetrizePairs(tsmat& m, SymmetrizeMethod method, MissingPartner missing_partner) {
    check_square(m);
    std::int64_t pairs = 0, symmetric = 0, tied = 0, reciprocated = 0;
    for_each_mirrored_pair(m, [&](float& lower, float& upper) {
        // Incomplete pairs are filled in but stay out of all the counts.
        if (!is_valid_case(upper) || !is_valid_case(lower)) {
            lower = upper = value_of_incomplete_pair(upper, lower, missing_partner);
            return;
        }
        // The counting must precede the assignment below, which overwrites both cells. Pairs (1,
        // 1), (1, 0) and (0, 0) give a symmetric share of 2/3 and a reciprocated share of 1/2,
        // since only two of them are tied.
        ++pairs;
        symmetric += NearlyEqual(upper, lower);
        tied += std::max(upper, lower) > 0;
        reciprocated += std::min(upper, lower) > 0;
        lower = upper = static_cast<float>(ARITH1(upper, lower, method));
    });
    return {share(symmetric, pairs), share(reciprocated, tied)};
}

}  // namespace kovalt
