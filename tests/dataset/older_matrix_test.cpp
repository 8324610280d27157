/*
 * Checks how the older matrix types convert, save, reload and compute. Datasets go to disk and
 * back to show the cell type, header version and selection that a save leaves, and small literal
 * matrices show the arithmetic. Most expected values sit at an edge: rounding ties, the limits of
 * a cell type, missing cells, or an operand that is also the result.
 */
#include <limits>

#include "base/settings.h"
#include "core/matrix_arithmetic.h"
#include "core/sparse_product.h"
#include "core/submatrix.h"
#include "core/transpose.h"
#include "dataset/older_matrix_ops.h"
#include "platform/error.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using OlderMatrices = Sandbox;

TEST_F(OlderMatrices, LoadByTheOlderIntegerRule) {
    // In the integer types a negative or missing value loads as 0, 2.5 is cut to 2, and 0.3 is
    // raised to 1 instead of vanishing. A byte matrix holds 300 as 254, while the extended type
    // keeps the values as they are.
    write_dataset("v", {{2.5, -1, 0.3, 300, NA}});
    EXPECT_TRUE(has_cells(load_dataset<bmatrix>("v"), {{2, 0, 1, 254, 0}}));
    EXPECT_TRUE(has_cells(load_dataset<simatrix>("v"), {{2, 0, 1, 300, 0}}));
    EXPECT_TRUE(has_cells(load_dataset<lmatrix>("v"), {{2, 0, 1, 300, 0}}));
    EXPECT_TRUE(has_cells(load_dataset<ematrix>("v"), {{2.5, -1, 0.3, 300, NA}}));
}

TEST_F(OlderMatrices, SaveTheirSelectionInTheirOwnTypeUnderAnOlderHeader) {
    simatrix m;
    m = matrix_of<DenseMatrix<std::int16_t>>({{1, 5}, {3, -6}, {2, 7}});
    m.rdvn = {"a", "b", "c"};
    // Descending by column 1 (1, 3, 2) puts the rows in the order b, c, a. With column 2 alone
    // selected, the saved cells are -6, 7, 5, so the copy that is saved must carry both the order
    // and the selection.
    sortrows(m, 1, Order::descending);
    m.cdsl = {2};
    simatrix(m).save("sorted");
    EXPECT_EQ(read_bytes("sorted.##d"), stored<std::int16_t>({-6, 7, 5}));
    EXPECT_THAT(texts_of(load_header("sorted").rdvn), ElementsAre("b", "c", "a"));
    EXPECT_EQ(ufile("sorted").header().version, 6000);

    // With this setting off, the header version that a save writes drops from 6000 to 5000.
    settings.UnicodeLabels = false;
    save_dataset("e", ematrix(1, 1, 0.1));
    EXPECT_EQ(stored_type("e"), datatype::extendeddt);
    EXPECT_EQ(ufile("e").header().version, 5000);
    EXPECT_EQ(load_dataset<ematrix>("e")(1, 1), 0.1);
    // Both the row count and the value exceed 32767, so a 16-bit step on the way to the file or
    // back would show.
    lmatrix(40000, 1, 70000).save("long");
    EXPECT_EQ(stored_type("long"), datatype::integerdt);
    EXPECT_EQ(load_dataset<lmatrix>("long")(40000, 1), 70000);
}

TEST_F(OlderMatrices, KeepReadingAfterAResultIsAssignedToThem) {
    write_stack("in", {{{2}}, {{3}}});
    auto m = open_dataset<smatrix>("in");
    DatasetWriter writer("out");
    for ([[maybe_unused]] const int k : m.matrices()) {
        // The product replaces the cells of m, but its open file must survive the assignment, or
        // the loop could not load the second matrix. The results are 2 * 2 = 4 and 3 * 3 = 9.
        m = product(m, m);
        writer.append(m);
    }
    writer.finish();
    EXPECT_EQ(read_stack("out"), (std::vector<Rows>{{{4}}, {{9}}}));

    // Assigning an opened dataset does replace the source: matrix 2 is now 9 from "out", not 3
    // from "in".
    m = open_dataset<smatrix>("out");
    m.loaddat(2);
    EXPECT_EQ(m(1, 1), 9);
}

TEST(OlderMatrix, ValuesBeyondAnIntegerCellBecomeZero) {
    // Unlike loading, copyval rounds to the nearest integer, ties to even, and then turns what
    // does not fit into 0. In a byte, 255.4 becomes 255, but 255.6 rounds to 256 and becomes 0.
    // The lowest 32-bit integer becomes 0 too.
    const tdmat values = matrix_of<tdmat>({{-2.5, 255.4, 255.6, 300, 40000, -2147483648.0, NA}});
    const auto through = [&](auto m) { return copyval(m, values), rows_of(m); };
    EXPECT_EQ(through(bmatrix()), (Rows{{0, 255, 0, 0, 0, 0, 0}}));
    EXPECT_EQ(through(simatrix()), (Rows{{-2, 255, 256, 300, 0, 0, 0}}));
    EXPECT_EQ(through(lmatrix()), (Rows{{-2, 255, 256, 300, 40000, 0, 0}}));
    // A matrix that already has a size keeps it: only the cell that both shapes share is written,
    // and the 9 below it stays.
    EXPECT_EQ(through(simatrix(2, 1, 9)), (Rows{{-2}, {9}}));

    ematrix reals(1, 2);
    nafill(reals);
    EXPECT_TRUE(reals(1, 1) == missing && reals.isna(1, 2));
}

TEST(OlderMatrix, SymmetrizingSpreadsMissingCellsAndReportsTheShareOfEqualPairs) {
    auto m = matrix_of<smatrix>({{0, 1, NA}, {1, 0, 2}, {5, 4, 0}});
    // The pair (NA, 5) is left out of the share and becomes missing on both sides. Of the other
    // two, (1, 1) is equal and (2, 4) is not, which gives 1 / 2, and the union keeps the larger
    // value, 4.
    EXPECT_EQ(symmetrize(m, symtype::sy_union), 0.5);
    EXPECT_TRUE(has_cells(m, {{0, 1, NA}, {1, 0, 4}, {NA, 4, 0}}));
    EXPECT_THROW(symmetrize(m, symtype::sy_none), Error);

    auto whole = matrix_of<simatrix>({{0, 1, 2}, {1, 0, 3}, {3, 4, 0}});
    EXPECT_LT(symmetrize(whole, symtype::sy_none), 1);
    // The share describes the cells before the change: one pair in three was equal. The averages
    // 2.5 and 3.5 go to the even integers 2 and 4.
    EXPECT_DOUBLE_EQ(symmetrize(whole, symtype::sy_avg), 1.0 / 3);
    EXPECT_TRUE(has_cells(whole, {{0, 1, 2}, {1, 0, 4}, {2, 4, 0}}));
    EXPECT_EQ(symmetrize(whole, symtype::sy_none), 1);
    simatrix lone(1, 1);
    // A single cell has no pairs, so there is no share to report.
    EXPECT_EQ(symmetrize(lone, symtype::sy_inter), missing);
}

TEST(OlderMatrix, ChecksAndSearchesPassOverMissingCells) {
    auto m = matrix_of<smatrix>({{7, NA, 1}, {NA, 0, 0}, {1, 0, 0}});
    EXPECT_TRUE(checkbinsym(m, Diagonal::excluded).binary && checkbinsym(m, Diagonal::excluded).symmetric);
    EXPECT_FALSE(checkbinary(m, Diagonal::included));
    EXPECT_EQ(nextalter(m, 1, 1), 3);
    EXPECT_EQ(nextalter(m, 2, 0), 0);
    EXPECT_EQ(findlargest(m, Diagonal::excluded)->column, 3);
    // The result tells whether the cells looked at were binary beforehand. The 7 on the diagonal
    // does not count here, but it does once the diagonal is included.
    EXPECT_TRUE(binarize(m, Diagonal::excluded));

    m(3, 2) = -1e-5f;
    EXPECT_FALSE(checkbinsym(m, Diagonal::excluded).symmetric);
    EXPECT_FALSE(binarize(m, Diagonal::included));
    EXPECT_TRUE(has_cells(m, {{1, NA, 1}, {NA, 0, 0}, {1, 0, 0}}, 0));
}

TEST(OlderMatrix, ProductsAndTransposes) {
    auto x = matrix_of<smatrix>({{1, 0, 2}, {0, 3, -1}});
    EXPECT_TRUE(has_cells(xxt(x), {{5, -2}, {-2, 10}}));
    EXPECT_TRUE(has_cells(xtx(x), {{1, 0, 2}, {0, 9, -3}, {2, -3, 5}}));
    EXPECT_THROW((void)product(x, x), Refusal);
    transpose(x);
    EXPECT_EQ(x.title, "Transpose");
    EXPECT_TRUE(has_cells(x, {{1, 0}, {0, 3}, {2, -1}}));

    // Single precision cannot add 1 to 2^24.
    const auto terms = matrix_of<smatrix>({{16777216, 1, 1}});
    // The dense product must add in a wider type to reach 16777218. The sparse one adds in single
    // precision and loses both ones.
    const smatrix ones(3, 1, 1);
    EXPECT_EQ(product(terms, ones)(1, 1), 16777218);
    EXPECT_EQ(SparseMatrixProduct(terms, ones)(1, 1), 16777216);

    tsmat walks = network(3, {{1, 2}, {2, 3}}, Ties::directed);
    // The result is also both operands, so no cell may be overwritten while still needed. The one
    // walk of two steps, 1 to 3, ends up at (3, 1) after the transpose.
    SparseMultiplyInPlace(walks, walks);
    transposesquare(walks);
    EXPECT_TRUE(has_cells(walks, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}));

    // A count that has overflowed stays infinite, and a step through no tie adds nothing to it, not a not-a-number.
    const float infinity = std::numeric_limits<float>::infinity();
    const tsmat counts = matrix_of<tsmat>({{infinity, 0}, {2, 3}});
    const tsmat ties = matrix_of<tsmat>({{0, 1}, {1, 0}});
    EXPECT_TRUE(has_cells(SparseMatrixProduct(counts, ties), {{0, infinity}, {3, 2}}));
}

}  // namespace
}  // namespace kovalt::test
