/*
 * Checks the operations that rewrite cells by value, and the tests that classify a matrix. Two
 * questions run through them: whether a missing cell takes part, and whether cells (i, i) count as
 * a diagonal when the matrix is not square. The answer to the second differs between routines, so
 * a helper for one cannot simply replace that of another. Comparisons also differ in tolerance,
 * from none in recode to a small one in the symmetry test.
 */
#include "core/recode.h"

#include "core/matrix_tests.h"
#include "support/matrices.h"

namespace kovalt::test {
namespace {

TEST(Matrix, AnIntegerMatrixTiesBothWaysTheOthersOneWay) {
    timat whole(3, 3);
    addtie(whole, 2, 3);
    EXPECT_TRUE(has_cells(whole, {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}));
    // The tie is two separate cells: a plain write to one does not reach the other.
    whole(2, 3) = 0;
    EXPECT_EQ(whole(3, 2), 1);
    tsmat real(3, 3);
    addtie(real, 2, 3);
    EXPECT_TRUE(has_cells(real, {{0, 0, 0}, {0, 0, 1}, {0, 0, 0}}));
}

TEST(Matrix, AnIntegerMatrixHasNoMissingFill) {
    timat m(1, 2);
    nafill(m);
    EXPECT_TRUE(has_cells(m, {{0, 0}}));
    // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and -0.5 to 0.
    m.fput(1, 1, 2.5);
    m.fput(1, 2, 3.5);
    EXPECT_TRUE(has_cells(m, {{2, 4}}));
    m.fput(1, 1, -0.5);
    EXPECT_EQ(m(1, 1), 0);
}

TEST(Recode, MissingCellsTakePartOnlyUnderAMissingCut) {
    tsmat m = matrix_of({{2, 2}, {NA, 1}});
    recode(m, Comparison::greater, 1, 9, Diagonal::excluded);
    EXPECT_TRUE(has_cells(m, {{2, 9}, {NA, 1}}));
    // A cut of 1e37 counts as missing, so this reaches the missing cell and makes it 1.00001.
    recode(m, Comparison::greater_or_equal, 1e37, 1.00001);
    // No tolerance applies: 1.00001 differs from 1 and becomes 0.
    recode(m, Comparison::not_equal, 1, 0);
    EXPECT_TRUE(has_cells(m, {{0, 0}, {0, 1}}));
}

TEST(Recode, ACellEqualsTheCutFromWhichItWasRounded) {
    tsmat m = matrix_of({{0.1, 0.7, NA}});
    // As a float, 0.1 is slightly above the double 0.1, and 0.7 slightly below its own. The cut
    // must be rounded to float too, or both answers would flip.
    EXPECT_FALSE(istie(m, 1, 1, Comparison::greater, 0.1));
    EXPECT_TRUE(istie(m, 1, 2, Comparison::greater_or_equal, 0.7));
    EXPECT_FALSE(istie(m, 1, 3, Comparison::greater, 0));
    recode(m, Comparison::not_equal, 0.1, 5);
    recode(m, Comparison::equal, missing, 0);
    EXPECT_TRUE(has_cells(m, {{0.1, 5, 0}}));
}

TEST(Recode, OnlyTheFillsSeeADiagonalInEveryShape) {
    tsmat m(1, 2);
    // nafill spares cell (1, 1) even in a 1 by 2 matrix, while setdiagonal finds no diagonal there
    // and does nothing.
    nafill(m, Diagonal::excluded);
    setdiagonal(m, 7);
    EXPECT_TRUE(has_cells(m, {{0, NA}}));
    nafill(m);
    // recodena also sees no diagonal in this shape and replaces both cells.
    recodena(m, 5, Diagonal::excluded);
    EXPECT_TRUE(has_cells(m, {{5, 5}}));

    tsmat3 stack(1, 2, 3, missing_as<float>);
    // One cell off the diagonal in each of three matrices; replacena, like nafill, respects (1, 1)
    // in every shape.
    EXPECT_EQ(replacena(stack, 1, Diagonal::excluded), 3);
    EXPECT_TRUE(has_cells(stack.level(3), {{NA, 1}}));
}

TEST(Dichotomize, EachChoiceForTheDiagonal) {
    using enum DiagonalValue;
    const std::pair<DiagonalValue, double> cases[] = {
        {zero, 0}, {missing, NA}, {then_value, 7}, {else_value, 3}, {like_others, 7}};
    for (const auto& [choice, expected] : cases) {
        tsmat m = matrix_of({{1, 0.7}, {0.5, NA}});
        dichotomize(m, {.cutoff = 0.5, .diagonal = choice, .then_value = 7, .else_value = 3});
        // 0.5 is not above the cutoff and gets 3. The missing cell (2, 2) stays missing whatever
        // the choice for the diagonal.
        EXPECT_TRUE(has_cells(m, {{expected, 7}, {3, NA}}));
    }
    tsmat wide = matrix_of({{0.2, -1}});
    dichotomize(wide, {.diagonal = zero});
    // Not square, so the zero is not applied and 0.2 becomes 1 like any other cell.
    EXPECT_TRUE(has_cells(wide, {{1, 0}}));
}

TEST(Dichotomize, CanLeaveTheDiagonalAsItIs) {
    tsmat m = matrix_of({{0.2, 0.7}, {0.5, NA}});
    dichotomize(m, {.cutoff = 0.5, .diagonal = DiagonalValue::unchanged});
    EXPECT_TRUE(has_cells(m, {{0.2, 1}, {0, NA}}));
    // A matrix that is not square has no diagonal.
    tsmat wide = matrix_of({{0.2, -1, 3}});
    dichotomize(wide, {.diagonal = DiagonalValue::unchanged});
    EXPECT_TRUE(has_cells(wide, {{1, 0, 1}}));
}

TEST(Symmetrize, MethodsAndMissingPartners) {
    using enum symtype;
    const Rows cells = {{9, 3, NA}, {5, 0, 2}, {4, NA, 0}};
    // The pair 3 and 5 gives a different result under each method. Where one partner is missing
    // the other is copied, even by sy_sum, which does not double the 4.
    for (const auto& [method, x] : {std::pair{sy_union, 5.0}, {sy_inter, 3}, {sy_avg, 4}, {sy_sum, 8}}) {
        tsmat m = matrix_of(cells);
        symmetrize(m, method);
        EXPECT_TRUE(has_cells(m, {{9, x, 4}, {x, 0, 2}, {4, 2, 0}}));
    }
    tsmat m = matrix_of(cells);
    symmetrize(m, sy_none, MissingPartner::makes_both_missing);
    // sy_none combines nothing, so 3 and 5 stay apart, but a missing cell takes its partner with
    // it.
    EXPECT_TRUE(has_cells(m, {{9, 3, NA}, {5, 0, NA}, {NA, NA, 0}}));
}

TEST(Symmetrize, EveryPairOfEveryTileIsVisitedOnce) {
    // Two full tiles and a partial one, so pairs within a tile, across tiles and at the edge all
    // occur.
    const int n = 2 * tile_side + 3;
    tsmat m(n, n, 1);
    symmetrize(m, symtype::sy_sum);
    EXPECT_TRUE(IsSymmetric(m));
    for (int i = 1; i <= n; ++i) {
        // One visit gives 1 + 1 = 2; a second would give 4, and a missed pair would stay 1.
        for (int j = 1; j <= n; ++j) ASSERT_EQ(m(i, j), i == j ? 1 : 2);
    }
    m(n, tile_side) = missing_as<float>;
    EXPECT_FALSE(IsSymmetric(m));
}

TEST(MatrixTests, ToleranceDiagonalAndMissingCells) {
    const tsmat m = matrix_of({{2.5, 1.00001}, {1, NA}});
    EXPECT_TRUE(IsSymmetric(m));
    EXPECT_TRUE(IsSymmetric(static_cast<const tmat&>(m)));
    EXPECT_FALSE(IsSymmetric(tsmat(2, 3)));
    EXPECT_TRUE(IsValued(m));
    // Off the diagonal only 1.00001 and 1 remain, and the first passes for 1; isintegervalued
    // below is stricter.
    EXPECT_FALSE(IsValued(m, Diagonal::excluded));
    EXPECT_TRUE(IsValued(matrix_of({{2, 1}}), Diagonal::excluded));
    EXPECT_FALSE(isintegervalued(m, Diagonal::excluded));
    EXPECT_TRUE(isintegervalued(matrix_of({{0.5, -3}, {NA, 0}}), Diagonal::excluded));

    tsmat3 stack(2, 2, 2);
    stack(2, 1, 2) = 3;
    // One valued or asymmetric matrix decides for the whole stack.
    EXPECT_TRUE(IsValued(stack));
    EXPECT_FALSE(IsSymmetric(stack));
}

TEST(MatrixTests, ModesAndAutomorphisms) {
    tsmat path = network(3, {{1, 2}, {2, 3}});
    EXPECT_TRUE(isautomorphism(path, {3, 2, 1}));
    // Exchanging 1 and 2 would turn the tie 2-3 into 1-3, which does not exist.
    EXPECT_FALSE(isautomorphism(path, {2, 1, 3}));
    path.rdvn = {"1", "2", "3"};
    EXPECT_TRUE(Is1mode(path));
    path.cdvn = {"1", "2", "c"};
    EXPECT_FALSE(Is1mode(path));
}

}  // namespace
}  // namespace kovalt::test
