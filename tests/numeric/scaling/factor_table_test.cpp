/*
 * Compares printed factor tables with the expected text, column widths included, and covers the
 * cells that have to stay blank.
 */
#include "numeric/scaling/factor_table.h"

#include "support/logs.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

TEST(FactorTable, SharesAndRatios) {
    const auto table = [](const tevec& values, int count) {
        return printed([&](TextSink& out) { PrintFactorTable(out, values, "Roots", count); });
    };
    // Percentages are shares of the sum of absolute values, 10, so the negative factor lowers the
    // cumulative figure from 80 to 60. The second ratio is blank because the next value is
    // negative.
    EXPECT_EQ(table({6, 2, -2}, 3),
              "ROOTS\n\n"
              "  FACTOR     VALUE PERCENT   CUM %   RATIO\n"
              " ------- --------- ------- ------- -------\n"
              "      1:   6.00000    60.0    60.0   3.000\n"
              "      2:   2.00000    20.0    80.0\n"
              "      3:  -2.00000   -20.0    60.0\n"
              " ======= ========= ======= ======= =======\n"
              "          10.00000    60.0\n\n");
    // Only one factor is listed, so it makes up 100 percent, yet the ratio still uses the unlisted
    // 60.
    EXPECT_THAT(table({120, 60}, 1), HasSubstr("1:  120.000   100.0   100.0   2.000\n"));
    EXPECT_THAT(table({0, 0}, 1), HasSubstr("1:  0.00000     0.0     0.0\n"));
}

TEST(FactorTable, ReductionOfError) {
    // diag(4, 2) has variance 11/4. Its first factor leaves diag(0, 2), of variance 3/4.
    const tsmat identity = matrix_of({{1, 0}, {0, 1}});
    // The first reduction is (2.75 - 0.75) / 2.75 = 0.727, and the second is the remaining 0.75 /
    // 2.75 = 0.273.
    EXPECT_THAT(printed([&](TextSink& out) {
                    PrintSvdFactorTable(out, identity, identity, {4, 2}, "", 2);
                }),
                HasSubstr("   RATIO     PRE CUM PRE\n"
                          " ------- -------- ------- ------- ------- ------- -------\n"
                          "      1:  4.00000    66.7    66.7   2.000   0.727   0.727\n"
                          "      2:  2.00000    33.3   100.0           0.273   1.000\n"
                          " ======= ======== ======= ======= =======\n"));
    // The product has 2 in every cell and so no variance to reduce, which leaves both reduction
    // columns blank.
    const tsmat constant(4, 1, 0.5);
    EXPECT_THAT(printed([&](TextSink& out) { PrintSvdFactorTable(out, constant, constant, {8}, "", 1); }),
                HasSubstr("100.0" + std::string(24, ' ') + "\n"));
}

}  // namespace
}  // namespace kovalt::test
