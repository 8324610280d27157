#include "numeric/css/las.h"

#include <gmock/gmock.h>

#include "support/matrices.h"

namespace kovalt::test {
namespace {

/// The views of three respondents: each cell of respondent k is 10 k plus the cell's own number.
std::vector<tsmat> views() {
    std::vector<tsmat> all;
    for (int k = 1; k <= 3; ++k) {
        tsmat m(3, 3);
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) m(i, j) = static_cast<float>(10 * k + 3 * (i - 1) + j);
        }
        all.push_back(m);
    }
    all[0](1, 2) = missing;
    return all;
}

Rows pooled(LasCombination combination, int respondents = 3) {
    const std::vector<tsmat> all = views();
    LasPool pool(3, 3, combination);
    for (int k = 1; k <= respondents; ++k) pool.add(k, all[k - 1]);
    return rows_of(pool.result());
}

TEST(Las, EachTieIsJudgedByTheTwoRespondentsItInvolves) {
    // Cell (i, j) by the definition: respondent i's and respondent j's views of it; (1, 2) lacks respondent 1's.
    EXPECT_EQ(pooled(LasCombination::intersection), (Rows{{11, 22, 13}, {14, 25, 26}, {17, 28, 39}}));
    EXPECT_EQ(pooled(LasCombination::unite), (Rows{{11, 22, 33}, {24, 25, 36}, {37, 38, 39}}));
    EXPECT_EQ(pooled(LasCombination::median), (Rows{{11, 22, 23}, {19, 25, 31}, {27, 33, 39}}));
    EXPECT_EQ(pooled(LasCombination::sum), (Rows{{22, NA, 46}, {38, 50, 62}, {54, 66, 78}}));
    EXPECT_EQ(pooled(LasCombination::intersection, 1), (Rows{{11, NA, 13}, {14, NA, NA}, {17, NA, NA}}));
}

}  // namespace
}  // namespace kovalt::test
