/*
 * Joins small datasets as rows, as columns and as a stack of matrices, then checks the cells,
 * labels and messages. Inputs are written by name first, a call stores its result as y, and y is
 * read back for comparison. The last test gives calls that cannot be carried out and checks their
 * messages.
 */
#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Joins = AlgebraTest;

TEST_F(Joins, RowsOfEveryMatrixWithWhereEachCameFrom) {
    write_dataset("a", {{1, 2}, {3, 4}, {5, 6}}, {{}, {"x", "y"}});
    write_stack("b", {{{7, 8}, {9, 10}}, {{11, 12}, {13, 14}}}, {.matrices = {"T1", "T2"}});
    EXPECT_THAT(shown_by("y = joinr(a b)"), HasSubstr("Matrix and row information saved as "));
    const tsmat y = read_dataset("y");
    EXPECT_TRUE(has_cells(y, {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}}));
    // Neither input has row labels, so rows are numbered behind a prefix: the dataset's name for
    // a's single matrix, the matrix label for the stack b.
    EXPECT_THAT(texts_of(y.rdvn), ElementsAre("A-1", "A-2", "A-3", "T1-1", "T1-2", "T2-1", "T2-2"));
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("x", "y"));
    const tsmat id = read_dataset("y-id");
    // Matrix numbers restart with each dataset, so 1, 1 is both A-1 and T1-1; the row labels tell
    // them apart.
    EXPECT_TRUE(has_cells(id, {{1, 1}, {1, 2}, {1, 3}, {1, 1}, {1, 2}, {2, 1}, {2, 2}}));
    EXPECT_THAT(texts_of(id.cdvn), ElementsAre("Matrix", "Row"));
    EXPECT_EQ(texts_of(id.rdvn), texts_of(y.rdvn));
}

TEST_F(Joins, ColumnsSideBySideNamingWhatIsLeftOut) {
    write_dataset("a", {{1, 2}, {3, 4}}, {{}, {"X1", "X2"}});
    write_dataset("b", {{5, 6}, {7, 8}}, {{}, {"X1", "X2"}});
    write_dataset("c", {{9}, {9}});
    // One row against the others' two: joinc leaves it out and joins the rest, where joinr refuses
    // a misfit.
    write_dataset("odd", {{1, 2, 3}});
    EXPECT_THAT(shown_by("y = joinc(a b odd c)"), HasSubstr("Dataset ODD was left out"));
    const tsmat y = read_dataset("y");
    EXPECT_TRUE(has_cells(y, {{1, 2, 5, 6, 9}, {3, 4, 7, 8, 9}}));
    EXPECT_THAT(texts_of(y.cdvn), ElementsAre("A-X1", "A-X2", "B-X1", "B-X2", "C"));
    EXPECT_EQ(y.title, "Datasets joined as columns");
}

TEST_F(Joins, MatricesOneAfterAnother) {
    write_dataset("a", {{1, 2}});
    write_stack("b", {{{3, 4}}, {{5, 6}}}, {.matrices = {"T1", "T2"}});
    write_stack("c", {{{7, 8}}, {{9, 10}}});
    type("y = joinm(a b c)");
    EXPECT_EQ(read_stack("y"), (std::vector<Rows>{{{1, 2}}, {{3, 4}}, {{5, 6}}, {{7, 8}}, {{9, 10}}}));
    // A stack without matrix labels is numbered instead, hence C-1 and C-2.
    EXPECT_THAT(texts_of(read_dataset("y").mdvn), ElementsAre("A", "B-T1", "B-T2", "C-1", "C-2"));
}

TEST_F(Joins, RefuseDatasetsOfAnotherShape) {
    write_dataset("a", {{1, 2, 3}});
    write_dataset("b", {{1, 2, 3, 4}});
    expect_failure("y = joinr(a b)",
                   "To join matrices as additional rows, they must all be the same number of columns.");
    expect_failure("y = joinm(a b)", "ERROR: Matrices not conformable.");
    expect_failure("y = joinc()", "Nothing to do.");
    expect_failure("y = joinr(a nosuch)", "NOSUCH");
}

}  // namespace
}  // namespace kovalt::test
