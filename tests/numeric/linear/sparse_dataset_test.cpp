/*
 * Writes small stacks of matrices to the sandbox and reads them back as sparse rows, a whole stack
 * at once or one matrix by its number. A dense reading of the same stack is the reference for the
 * first route. Matrix numbers and cells count from 1, vectors of rows from 0, hence the shifted
 * indices.
 */
#include "numeric/linear/sparse_dataset.h"

#include "support/datasets.h"
#include "support/sandbox.h"

namespace kovalt::test {
namespace {

class SparseDatasetTest : public Sandbox {};

TEST_F(SparseDatasetTest, ReadsEveryMatrixAsItsNonzeroCellsWithTheLabels) {
    write_stack("pair", {{{0, 2, 0}, {NA, 0, 0}, {0, 0, -1}}, {{0, 0, 0}, {0, 0, 4}, {5, 0, 0}}},
                {.rows = {"a", "b", "c"}});
    const SparseDataset loaded = load_sparse_square("pair");
    EXPECT_THAT(loaded.header.rdvn, testing::ElementsAre("a", "b", "c"));
    EXPECT_FALSE(loaded.header.hasval());
    ASSERT_EQ(loaded.matrices.size(), 2u);
    const std::vector<Rows> expected = read_stack("pair");
    for (std::size_t k = 0; k < 2; ++k) {
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j)
                EXPECT_EQ(loaded.matrices[k].cell(i, j), static_cast<float>(expected[k][i - 1][j - 1]));
        }
    }
    EXPECT_THAT(loaded.matrices[1].columns(2), testing::ElementsAre(3));

    write_dataset("wide", Rows{{1, 0}});
    EXPECT_THAT([] { (void)load_sparse_square("wide"); },
                testing::ThrowsMessage<Error>("ERROR: File wide does not contain a square matrix."));
}

TEST_F(SparseDatasetTest, ReadsOneMatrixOfAnyShapeWithOrWithoutItsDiagonal) {
    write_stack("tall", {{{7, 0}, {0, 1}, {2, 0}}, {{3, 0}, {0, 4}, {0, 5}}});
    tsmatds dataset = open_dataset("tall");
    const SparseRows kept = read_sparse_matrix(dataset, 2);
    EXPECT_EQ(kept.n(), 3);
    EXPECT_THAT(kept.values(1), testing::ElementsAre(3));
    // Matrix 1 holds 7 at (1, 1), 1 at (2, 2) and 2 at (3, 1). Without its diagonal, rows 1 and 2
    // are empty and row 3 keeps column 1.
    const SparseRows first = read_sparse_matrix(dataset, 1, Diagonal::excluded);
    EXPECT_TRUE(first.columns(1).empty());
    EXPECT_TRUE(first.columns(2).empty());
    EXPECT_THAT(first.columns(3), testing::ElementsAre(1));
}

}  // namespace
}  // namespace kovalt::test
