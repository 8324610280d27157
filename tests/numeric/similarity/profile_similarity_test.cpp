/*
 * Checks how profiles are assembled from relations and then compared. Measures that write a
 * profile out as digits reveal which cells each diagonal mode takes, and in what order. On larger
 * sparse data, the matrix builder is then compared with ProfileSimilarityByPairs under the same
 * options. A last test covers matches, correlations and covariances among rows of answers.
 */
#include "numeric/similarity/profile_similarity.h"

#include <random>

#include "numeric/similarity/row_agreement.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using Values = std::vector<double>;

TEST(ProfileMeasures, SkipMissingPositions) {
    const Values x{2, 0, 3, NA, 0, 1}, y{1, 0, 0, 5, 4, 1}, zeros(6), gaps(6, NA);
    // Five positions are present, with squared differences 1 + 9 + 16 = 26, and the distance is
    // scaled by 6/5 for the missing one. Both values are positive at two positions, out of four
    // where either is, and out of three where x is.
    const std::tuple<ProfileMeasure, double, double> cases[] = {
        {ProfileEuclideanDistance, 6 * std::sqrt(26) / 5, 0},
        {ProfilePositiveMatches, 2 / 4., NA},
        {ProfileOverlaps, 2 / 5., 0},
        {ProfileCrossProducts, 3, 0},
        {ProfileCoverage, 2 / 3., NA},
    };
    for (const auto& [measure, value, among_isolates] : cases) {
        EXPECT_DOUBLE_EQ(measure(x, y), value);
        EXPECT_EQ(measure(zeros, zeros), among_isolates);
        EXPECT_EQ(measure(x, gaps), NA);
    }
}

/// Measures that spell a profile out, a digit for each position.
double digits_of(Profile profile) {
    // The profile 1, 2, 3 becomes 123, so order shows as well as content. Cells must be single
    // digits, and six of them still fit a float exactly.
    return std::accumulate(profile.begin(), profile.end(), 0.0,
                           [](double number, double d) { return 10 * number + d; });
}
double first_profile(Profile x, Profile) { return digits_of(x); }
double second_profile(Profile, Profile y) { return digits_of(y); }

TEST(ProfileSimilarity, EachDiagonalModeTakesItsOwnCells) {
    tsmat3 data(3, 3, 1);
    data.level(1) = matrix_of({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    using enum ProfileDiagonal;
    const std::tuple<ProfileDiagonal, bool, float, float> of_actors_1_and_3[] = {
        {ignore, false, 2, 8},
        {ignore, true, 24, 86},
        {retain, false, 123, 789},
        {retain1, true, 1234, 7896},
        {retain2, false, 123147, 789369},
        {reciprocal, false, 123, 987},
        {reciprocal1, true, 1234, 9876},
        {reciprocal2, false, 123147, 987963},
    };
    // For actors 1 and 3, ignore keeps only cells that involve neither's own column, 2 and 8;
    // transposing appends the incoming ties 4 and 6. The reciprocal modes reorder the second
    // profile so that own cell meets own cell and the tie to the partner meets the tie back: 123
    // against 987.
    for (const auto& [mode, transpose, x, y] : of_actors_1_and_3) {
        SCOPED_TRACE(ProfileDiagonalModeName(mode));
        EXPECT_EQ(BuildProfileSimilarityMatrix(data, {first_profile, false, transpose, mode})(1, 3), x);
        EXPECT_EQ(BuildProfileSimilarityMatrix(data, {second_profile, false, transpose, mode})(1, 3), y);
    }
    // The default options leave out the diagonal and append the column: 4, 6 from row 2, then 2, 8
    // from column 2.
    EXPECT_EQ(BuildProfileSimilarityMatrix(data, {.measure = first_profile})(2, 2), 4628);
}

/// Two relations among 14 actors, a few ties of mixed values, an isolate, two actors of the same ties and two rows
/// with a missing cell.
tsmat3 sparse_relations() {
    const int n = 14;
    tsmat3 data(n, n, 2);
    std::mt19937 random(7);
    const float values[] = {1, 1, 1, 2, 0.5f, -1, 3};
    for (tsmat& m : data.levels()) {
        for (int a = 1; a <= n; ++a) {
            for (int b = 1; b <= n; ++b) {
                if (a != 5 && b != 5 && random() % 4 == 0) m(a, b) = values[random() % std::size(values)];
            }
        }
        // Only the row is copied, so actors 8 and 9 send the same ties but may receive different
        // ones.
        m.row(9) = m.row(8);
    }
    data.level(1)(3, 11) = NA;
    data.level(2)(12, 2) = NA;
    return data;
}

TEST(ProfileSimilarity, SumsOverTiesAgreeWithWholeProfiles) {
    const tsmat3 data = sparse_relations();
    const std::pair<ProfileMeasure, bool> measures[] = {
        {ProfileEuclideanDistance, true}, {VectorCorrelation, true}, {VectorMatchProportion, true},
        {ProfilePositiveMatches, true},   {ProfileOverlaps, true},   {ProfileCrossProducts, true},
        {ProfileCoverage, false},
    };
    using enum ProfileDiagonal;
    for (const auto& [measure, symmetric] : measures) {
        for (const ProfileDiagonal mode : {ignore, retain1, retain2, reciprocal1, reciprocal2}) {
            for (const bool transpose : {false, true}) {
                // A mode is passed through without_transpose when columns are not to be appended,
                // so that mode and flag agree.
                const ProfileOptions options{measure, symmetric, transpose, transpose ? mode : without_transpose(mode)};
                const tsmat fast = BuildProfileSimilarityMatrix(data, options);
                const tsmat exact = ProfileSimilarityByPairs(data, options);
                for (int a = 1; a <= data.nr(); ++a) {
                    for (int b = 1; b <= data.nr(); ++b) {
                        SCOPED_TRACE(testing::Message()
                                     << ProfileDiagonalModeName(mode) << transpose << " " << a << "," << b);
                        // The tolerance is absolute up to 1 and relative above it: a value of 40
                        // may differ by 4e-4.
                        EXPECT_NEAR(fast(a, b), exact(a, b), 1e-5 * std::max(1.0f, std::abs(exact(a, b))));
                    }
                }
            }
        }
    }
}

TEST(RowAgreement, MatchesCorrelationsAndCovariances) {
    const tsmat answers = matrix_of({{1, 1, 0, 0}, {1, 0, 0, 0}, {NA, NA, NA, 0}, {1, 1, 1, NA}});
    // Rows 3 and 4 share no answered position, so their cell is missing; rows 1 and 4 agree on two
    // of three.
    EXPECT_TRUE(has_cells(MatchesAmongRows(answers),
                          {{1, .75, 1, 2 / 3.}, {.75, 1, 1, 1 / 3.}, {1, 1, 1, NA}, {2 / 3., 1 / 3., NA, 1}}));
    // The share of 0.75 is corrected for two possible answers: (2 x 0.75 - 1) / (2 - 1) = 0.5.
    EXPECT_FLOAT_EQ(MatchesAmongRows(answers, 2)(1, 2), 0.5);
    const double r = 1 / std::sqrt(3);
    // Row 4 is constant where it is answered and row 3 has one answer, so neither correlates with
    // another row, yet the diagonal stays 1.
    EXPECT_TRUE(has_cells(AgreementCorrelationMatrix(answers),
                          {{1, r, NA, NA}, {r, 1, NA, NA}, {NA, NA, 1, NA}, {NA, NA, NA, 1}}));
    EXPECT_FLOAT_EQ(AgreementCovarianceMatrix(answers, 0.5)(2, 1), 2 / 3.);
    // The products of deviations sum to 0.5, and 0.5 / 3 = 1/6; the argument 0.5 above gives four
    // times that.
    EXPECT_FLOAT_EQ(AgreementCovarianceMatrix(answers, 1)(2, 1), 1 / 6.);
}

}  // namespace
}  // namespace kovalt::test
