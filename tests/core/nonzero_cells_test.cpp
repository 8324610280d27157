/*
 * Compares for_each_nonzero with a plain loop over the same row, for float and double. The plain
 * loop supplies the expected columns, counted from 1, and values.
 */
#include "core/nonzero_cells.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

template <class T>
class ForEachNonzero : public testing::Test {};
using CellTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(ForEachNonzero, CellTypes);

// Rows of many lengths, with cells at both edges of every block of 16 and 32 and in the tail; not-a-number is not zero,
// a negative zero is.
TYPED_TEST(ForEachNonzero, VisitsEveryNonzeroCellInColumnOrder) {
    using T = TypeParam;
    const T nan = std::numeric_limits<T>::quiet_NaN();
    for (const int length : {0, 1, 15, 16, 17, 31, 32, 33, 47, 64, 70}) {
        std::vector<T> row(length);
        for (int j = 0; j < length; ++j) {
            const int in_block = j % 16;
            // Each value gives away its column, j = 15 holding -16 and j = 16 holding 17, so a
            // cell reported in the wrong place shows; the signs vary too.
            if (in_block == 0 || in_block == 15 || j == length - 1)
                row[j] = static_cast<T>(j % 3 == 0 ? -j - 1 : j + 1);
            if (j == 5) row[j] = nan;
            if (j == 6) row[j] = -T{0};
        }
        std::vector<std::pair<int, T>> expected, visited;
        for (int j = 0; j < length; ++j)
            if (row[j] != 0) expected.emplace_back(j + 1, row[j]);
        for_each_nonzero(std::span<const T>(row), [&](int j, T cell) { visited.emplace_back(j, cell); });
        // This has to stop the test on a mismatch, because the loop below indexes visited by the
        // length of expected.
        ASSERT_EQ(visited.size(), expected.size()) << length;
        for (std::size_t c = 0; c < expected.size(); ++c) {
            EXPECT_EQ(visited[c].first, expected[c].first) << length;
            // Not-a-number is unequal even to itself, so EXPECT_EQ would fail on a correct visit.
            if (std::isnan(expected[c].second)) {
                EXPECT_TRUE(std::isnan(visited[c].second)) << length;
            } else {
                EXPECT_EQ(visited[c].second, expected[c].second) << length;
            }
        }
    }
}

}  // namespace
}  // namespace kovalt
