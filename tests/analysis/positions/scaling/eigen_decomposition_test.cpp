/*
 * Checks the eigen decomposition of general matrices from the solver up to the command that saves
 * its results. The solver's output is unpacked into tables whose first index is the level, 1 for
 * real and 2 for imaginary parts, so a complex pair fills two ordinary columns. Above that, a
 * dataset's matrix has its missing cells, labels and unit lengths handled before and after the
 * solver runs. Eigenvalues may come in varying order and vectors in varying scale, so several
 * checks sort, search or test the defining equation instead of comparing cells.
 */
#include <complex>

#include "analysis/positions/scaling/eigen_tables.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

// Widens the float cells of a tsmat to double for the solver. The small whole numbers used here
// are exact in both types. Indexes start at 1.
tdmat double_matrix(const Rows& rows) {
    const tsmat m = matrix_of(rows);
    tdmat d(m.nr(), m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) d(i, j) = m(i, j);
    }
    return d;
}

TEST(EigenTables, GiveTheConjugateOfAComplexPairItsOwnRowAndColumn) {
    // Eigenvalues 2 and +-i: a rotation beside a stretch.
    const tdmat a = double_matrix({{0, 1, 0}, {-1, 0, 0}, {0, 0, 2}});
    const GeneralEigen eigen = RMatrixEVD(a, VectorsNeeded::both).value();
    const EigenTables t = eigen_tables(eigen);
    ASSERT_TRUE(t.complex);
    std::vector<std::pair<double, double>> values;
    for (int k = 1; k <= 3; ++k) values.emplace_back(t.values(1, k, 1), t.values(2, k, 1));
    // The order of the eigenvalues is left open, so the (real, imaginary) pairs are matched as a
    // set.
    EXPECT_THAT(values, UnorderedElementsAre(Pair(DoubleNear(0, 1e-6), DoubleNear(1, 1e-6)),
                                             Pair(DoubleNear(0, 1e-6), DoubleNear(-1, 1e-6)),
                                             Pair(DoubleNear(2, 1e-6), DoubleNear(0, 1e-6))));
    // Each column, taken as a complex vector, is an eigenvector of its row's value.
    for (int k = 1; k <= 3; ++k) {
        const std::complex<double> lambda(t.values(1, k, 1), t.values(2, k, 1));
        for (int i = 1; i <= 3; ++i) {
            std::complex<double> av = 0;
            // Sums row i of A v in complex arithmetic. A complex eigenvector is fixed only up to a
            // complex factor, so A v = lambda v is tested rather than the cells.
            for (int j = 1; j <= 3; ++j) av += a(i, j) * std::complex<double>(t.right(1, j, k), t.right(2, j, k));
            EXPECT_NEAR(std::abs(av - lambda * std::complex<double>(t.right(1, i, k), t.right(2, i, k))), 0, 1e-5);
        }
    }
    // This residual is taken from the solver's own result, not from the tables, and is held to a
    // much tighter bound than the 1e-5 above.
    EXPECT_LT(largest_residual(a, eigen), 1e-12);

    // A symmetric matrix, with real eigenvalues 1 and 3: the tables then have a single level and
    // no level labels.
    const EigenTables real = eigen_tables(RMatrixEVD(double_matrix({{2, 1}, {1, 2}}), VectorsNeeded::both).value());
    EXPECT_FALSE(real.complex);
    EXPECT_EQ(real.values.nm(), 1);
    EXPECT_TRUE(real.right.mdvn.isempty());
}

TEST(NormalizeColumns, GivesUnitLengthWithMostCellsPositive) {
    // The present cells 3 and 4 give length 5, hence 0.6 and 0.8, and the missing cell stays
    // missing. The second column has length 3 and is all negative, so its sign is turned as well.
    tsmat m = matrix_of({{3, -1}, {4, -2}, {NA, -2}});
    normalize_columns(m);
    EXPECT_TRUE(has_cells(m, {{0.6, 1 / 3.}, {0.8, 2 / 3.}, {NA, 2 / 3.}}));
}

TEST(DecomposeNonsymmetric, ReadsMissingCellsAsZeroAndNormalizesOnlyRealVectors) {
    // Lower triangular once the missing cell is 0: eigenvalues 2 and 3, and (0, 1) belongs to 3.
    tsmat m = matrix_of({{2, NA}, {1, 3}});
    m.rdvn = {"r1", "r2"};
    m.cdvn = {"c1", "c2"};
    const NonsymmetricDecomposition d = decompose_nonsymmetric(m, VectorsNeeded::both, true);
    ASSERT_TRUE(d.converged);
    EXPECT_FALSE(d.tables.complex);
    std::vector<double> values{d.tables.values(1, 1, 1), d.tables.values(1, 2, 1)};
    std::ranges::sort(values);
    EXPECT_THAT(values, ElementsAre(DoubleNear(2, 1e-6), DoubleNear(3, 1e-6)));
    // Finds which column belongs to eigenvalue 3, since either order is accepted. Unit length and
    // the sign rule then fix its vector at (0, 1), not (0, -1).
    const int three = d.tables.values(1, 1, 1) > 2.5 ? 1 : 2;
    EXPECT_NEAR(d.tables.right(1, 1, three), 0, 1e-6);
    EXPECT_NEAR(d.tables.right(1, 2, three), 1, 1e-6);
    // Right vectors take their row labels from the rows of the matrix, left vectors from its
    // columns.
    EXPECT_EQ(d.tables.right.rdvn.labelget(1), "r1");
    EXPECT_EQ(d.tables.left.rdvn.labelget(2), "c2");

    // A rotation has complex vectors, which unit length leaves as they are.
    const tsmat turn = matrix_of({{0, 1}, {-1, 0}});
    const NonsymmetricDecomposition normalized = decompose_nonsymmetric(turn, VectorsNeeded::right, true);
    const NonsymmetricDecomposition plain = decompose_nonsymmetric(turn, VectorsNeeded::right, false);
    EXPECT_TRUE(normalized.tables.complex);
    for (int k = 1; k <= plain.tables.right.nm(); ++k) {
        // The levels are compared one by one, so both the real and the imaginary parts must be
        // untouched by the request for unit length.
        EXPECT_TRUE(has_cells(normalized.tables.right.level(k), rows_of(plain.tables.right.level(k))));
    }
}

class EigenCommand : public CommandTest {
protected:
    EigenCommand() { write_dataset("turn", {{0, 1}, {-1, 0}}, {{"a", "b"}}); }
};

TEST_F(EigenCommand, ReportsAllEigenvaluesAndTheirVectors) {
    const Transcript t = play("command EigenvectorsEigenvalues1Click\nset InputFn = turn\nok");
    EXPECT_THAT(t.log(), AllOf(HasSubstr("Procedure converged."), HasSubstr("No normalization performed.")));
    // Level 1 holds the real parts, 0 and 0, and level 2 the imaginary parts, with +1 ahead of -1.
    EXPECT_EQ(read_stack("turn-evals"), (std::vector<Rows>{{{0}, {0}}, {{1}, {-1}}}));
    const std::vector<Rows> right = read_stack("turn-revecs");
    ASSERT_EQ(right.size(), 2u);
    // The two columns are conjugates: equal real parts and opposite imaginary parts, checked here
    // in the first row.
    EXPECT_NEAR(right[0][0][0], right[0][0][1], 1e-6);
    EXPECT_NEAR(right[1][0][0], -right[1][0][1], 1e-6);
    EXPECT_TRUE(HeaderFileExists("turn-cevecs"));
}

TEST_F(EigenCommand, EigenvaluesOnlyAndRefusals) {
    write_dataset("wide", {{0, 1, 2}, {1, 0, 2}});
    const Transcript values =
        play("command EigenvectorsEigenvalues1Click\nset InputFn = turn\nset Extract = Eigenvalues only\nok");
    EXPECT_THAT(values.log(), Not(HasSubstr("eigenvectors:")));
    // This proves something because no earlier run in the test has extracted vectors from turn.
    EXPECT_FALSE(HeaderFileExists("turn-revecs"));
    const Transcript refused = play("command EigenvectorsEigenvalues1Click\nset InputFn = wide\nok");
    EXPECT_THAT(refused.messages, ElementsAre("wide is not square: it has 2 rows and 3 columns."));
    EXPECT_FALSE(HeaderFileExists("wide-evals"));
    // The button needs no input dataset: the script names none and leaves with cancel, and the
    // residuals appear as eight memo entries.
    const Transcript test = play("command EigenvectorsEigenvalues1Click\nclick BitBtn1\ncancel");
    EXPECT_THAT(test.memos, AllOf(SizeIs(8), Contains(StartsWith("50 x 50: largest residual"))));
}

}  // namespace
}  // namespace kovalt::test
