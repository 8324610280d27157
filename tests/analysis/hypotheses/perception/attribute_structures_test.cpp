#include "analysis/hypotheses/perception/attribute_structures.h"

#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

tsmat3 views() {
    // Three persons with two attributes; respondents Cy, Ann, Bob, each seeing everyone.
    tsmat3 v(3, 3, 3);
    v.rdvn = {"Ann", "Bob", "Cy"};
    v.cdvn = {"Age", "Pay", "Rank"};
    v.mdvn = {"Cy", "Ann", "Bob"};
    const float cells[3][3][3] = {
        {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{1, 2, 4}, {4, 4, 4}, {9, 8, 7}}, {{3, 2, 1}, {4, 5, 7}, {7, NA, 9}}};
    for (int k = 0; k < 3; ++k) {
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) v(k + 1, i + 1, j + 1) = cells[k][i][j];
        }
    }
    return v;
}

TEST(AttributeStructures, MeasureEachViewAgainstEachPersonsOwn) {
    const tsmat3 v = views();
    const OwnViews own{2, 3, 1};  // Ann's own view is matrix 2, Bob's 3, Cy's 1
    const tsmat truth = true_values(v, own);
    EXPECT_TRUE(has_cells(truth, {{1, 2, 4}, {4, 5, 7}, {7, 8, 9}}));
    const tsmat3 dyadic = dyadic_accuracy(v, truth);
    // Cy sees Ann as 1 2 3 against her own 1 2 4.
    EXPECT_NEAR(dyadic(1, 1, 1), 3 / std::sqrt(2. * (14 / 3.)), 1e-5);
    EXPECT_NEAR(dyadic(2, 1, 1), 1, 1e-6);
    // Ann sees Bob as constant: no correlation, but a distance.
    EXPECT_TRUE(is_missing(dyadic(1, 2, 2)));
    EXPECT_NEAR(dyadic(2, 2, 2), std::sqrt(0 + 1 + 9.), 1e-5);
    const tsmat overall = overall_accuracy(v, truth, own);
    // Bob (matrix 3) is compared on Ann and Cy only; his view of Cy lacks Pay.
    EXPECT_NEAR(overall(3, 2), std::sqrt(4 + 0 + 9 + 0 + 0.), 1e-5);
    EXPECT_TRUE(is_missing(true_values(v, {0, 3, 1})(1, 1)));
}

class AttributeStructuresCommand : public CommandTest {};

TEST_F(AttributeStructuresCommand, MatchesMatricesToPersonsByLabel) {
    const tsmat3 v = views();
    std::vector<Rows> levels;
    for (int k = 1; k <= 3; ++k) levels.push_back(rows_of(v.level(k)));
    write_stack("css", levels,
                {.rows = {"Ann", "Bob", "Cy"}, .columns = {"Age", "Pay", "Rank"}, .matrices = {"Cy", "Ann", "Bob"}});
    const Transcript t = play("command CognitiveAttributeStructures1Click\nset InputFn = css\nok");
    EXPECT_THAT(t.log(), HasSubstr("Measures of agreement between individual perceptions and the \"true\" matrix"));
    EXPECT_TRUE(has_cells(read_dataset("css-casmat"), {{1, 2, 4}, {4, 5, 7}, {7, 8, 9}}));
    write_stack("fewer", {levels[0], levels[1]}, {.rows = {"Ann", "Bob", "Cy"}, .matrices = {"Zed", "Ann"}});
    const Transcript fewer = play(
        "command CognitiveAttributeStructures1Click\nset InputFn = fewer\n"
        "set MatchMethod = #0\nok");
    EXPECT_THAT(fewer.log(),
                AllOf(HasSubstr("WARNING: Can't use position method"), HasSubstr("Only 1 matching matrices found.")));
}

}  // namespace
}  // namespace kovalt::test
