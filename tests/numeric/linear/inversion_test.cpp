#include "numeric/linear/inversion.h"

#include "numeric/linear/products.h"
#include "platform/error.h"
#include "support/algebra.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using LuInversion = Sandbox;

TEST_F(LuInversion, InvertsInBothPrecisions) {
    const tsmat a = random_matrix(12, 12, 7);
    for (const Inversion& result : {LuInvert(a), LuInvertExtended(a)})
        EXPECT_TRUE(has_cells(MatrixProduct(a, result.inverse.value()), identity_rows(12), 1e-4));
    EXPECT_NEAR(LuInvertExtended(matrix_of({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}})).determinant, -3, 1e-12);
}

TEST_F(LuInversion, ReportsRowExchanges) {
    std::vector<std::string> lines;
    const auto memo = [&](const std::string& line) { lines.push_back(line); };
    EXPECT_EQ(LuInvert(matrix_of({{0, 1}, {1, 0}}), memo).determinant, -1);
    EXPECT_THAT(lines, ElementsAre("Beginning LU decomposition.", "Finished decomposition. -1"));
    EXPECT_EQ(LuDecompose(matrix_of({{2, 1}, {4, 3}}))->indx[1], 2) << "the last of equal candidates";
}

TEST_F(LuInversion, SingularityDoesNotDependOnScale) {
    EXPECT_TRUE(LuInvert(diagonal_matrix(tevec(16, 0.1))).inverse);
    const tsmat large = matrix_of({{1e5, 2e5, 3e5}, {4e5, 5e5, 6e5}, {7e5, 8e5, 9e5}});
    EXPECT_FALSE(LuInvert(large).inverse);
    EXPECT_FALSE(LuInvertExtended(large).inverse);
    const tsmat nearly = matrix_of({{1, 1}, {1, 1 + 5e-7}});
    EXPECT_FALSE(LuInvert(nearly).inverse);
    EXPECT_TRUE(LuInvertExtended(nearly).inverse);
    const Inversion singular = LuInvert(matrix_of({{1, 2}, {2, 4}}));
    EXPECT_NEAR(singular.determinant, -2e-20, 1e-25);
    EXPECT_EQ(singular.status, InversionStatus::singular);
    EXPECT_EQ(LuInvert(diagonal_matrix({2, 4})).status, InversionStatus::inverted);
    EXPECT_THAT(seen.messages, ElementsAre());

    const Inversion zero_row = LuInvert(matrix_of({{2, 0}, {0, 0}}));
    EXPECT_FALSE(zero_row.inverse);
    EXPECT_EQ(zero_row.status, InversionStatus::zero_row);
    EXPECT_THAT(seen.messages, ElementsAre("LUD error"));
}

TEST(GaussJordan, InvertsTheLeadingBlockAndRefusesPivotsThatAreNotPositive) {
    auto m = matrix_of<tdmat>({{4, 2, 7}, {2, 3, 8}, {7, 8, 9}});
    EXPECT_DOUBLE_EQ(GaussJordanInvert(m, 2), 8);
    EXPECT_TRUE(has_cells(m, {{0.375, -0.25, 7}, {-0.25, 0.5, 8}, {7, 8, 9}}));

    m = matrix_of<tdmat>({{0, 2, 0}, {0, 0, 4}, {1, 0, 0}});
    EXPECT_DOUBLE_EQ(GaussJordanInvert(m, 3), 8);
    EXPECT_TRUE(has_cells(m, {{0, 0, 1}, {0.5, 0, 0}, {0, 0.25, 0}}));

    for (const Rows& rows : {Rows{{2, 0}, {0, -3}}, Rows{{1, 1}, {1, 1}}}) {
        m = matrix_of<tdmat>(rows);
        EXPECT_THAT([&] { GaussJordanInvert(m, 2); }, testing::ThrowsMessage<Error>("Error: Pivot cell is zero."));
    }
}

}  // namespace
}  // namespace kovalt::test
