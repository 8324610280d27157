#include <cmath>
#include <numeric>

#include "analysis/ego/holes/structural_holes.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/address_space_cap.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using namespace testing;

class OlderHolesCommand : public CommandTest {
protected:
    Transcript measure(const std::string& input, const std::string& lines = "") {
        return play("command StructuralHoles1Click\nset InputFn = " + input + "\n" + lines + "\nok");
    }
};

TEST_F(OlderHolesCommand, DichotomizedValuedTiesMeasureAsTheirPattern) {
    // A triangle A-B-C with a pendant D on A and an isolate E, in values that a missing cell and a negative tie spoil.
    tsmat kite = network(5, {{1, 2}, {1, 3}, {2, 3}, {1, 4}});
    for (float& cell : kite.cells()) cell *= 3;
    kite(1, 1) = 7;
    kite(5, 2) = NA;
    kite(5, 3) = -2;
    write_dataset("valued", kite, {{"A", "B", "C", "D", "E"}});
    const Transcript t = measure("valued", "set pbinarize = yes");
    EXPECT_THAT(t.log(),
                ContainsRegex("Data dichotomized.*Dyadic redundancy.*Dyadic Constraint.*Structural Hole Measures"
                              ".*Node-level Structural hole measures saved as dataset Holes.*"
                              "Dyadic constraint measures saved as dataset Const"));
    EXPECT_THAT(t.memos, ElementsAre("Main memory allocated", "P and M matrices constructed", "Redundancy calculated",
                                     "Constraint calculated"));
    // The hierarchy measure from the dyadic constraints of an ego's alters.
    const auto hierarchy = [](const std::vector<double>& constraints) {
        const double k = constraints.size(), total = std::accumulate(constraints.begin(), constraints.end(), 0.);
        double sum = 0;
        for (const double c : constraints) sum += c * k / total * std::log(c * k / total);
        return sum / (k * std::log(k));
    };
    // A spreads its ties over B, C and D; B leans on A, who also has D, and on C, who leans on A.
    const std::vector<double> on_hub{1 / 4., 1 / 4., 1 / 9.}, on_rim{9 / 16., 4 / 9.};
    const double rim = on_rim[0] + on_rim[1];
    const tsmat holes = read_dataset("Holes");
    EXPECT_THAT(texts_of(holes.cdvn), ElementsAre("EffSize", "Efficiency", "Constraint", "Hierarchy"));
    EXPECT_TRUE(has_cells(holes, {{7 / 3., 7 / 9., 11 / 18., hierarchy(on_hub)},
                                  {1, 0.5, rim, hierarchy(on_rim)},
                                  {1, 0.5, rim, hierarchy(on_rim)},
                                  {1, 1, 1, 1},
                                  {0, 0, 0, NA}}));
    EXPECT_NEAR(read_dataset("Const")(1, 4), 1 / 9., 1e-6);
    EXPECT_EQ(read_dataset("Redund").title, "Dyadic redundancy");

    // The dialog remembers the flag as it read it; a word that is no yes clears it in silence.
    EXPECT_EQ(play("command StructuralHoles1Click\nget pbinarize").values.at(0), "YES");
    EXPECT_THAT(measure("valued", "set pbinarize = maybe").log(), Not(HasSubstr("dichotomized")));
}

TEST_F(OlderHolesCommand, MissingCellsAreNoTies) {
    write_dataset("gappy", {{0, 1, NA}, {1, 0, 1}, {NA, 1, 0}});
    measure("gappy");
    EXPECT_TRUE(has_cells(read_dataset("Holes"), {{1, 1, 1, 1}, {2, 1, 0.5, 0}, {1, 1, 1, 1}}));
}

TEST_F(OlderHolesCommand, DyadicTablesOf250NodesAreNeitherSavedNorPrinted) {
    write_dataset("big", tsmat(250, 250));
    const Transcript t = measure("big");
    EXPECT_THAT(t.log(), AllOf(HasSubstr("Dyadic redundancy too big to save on disk"),
                               HasSubstr("Display of dyadic constraint matrix automatically suppressed"),
                               Not(HasSubstr("Dyadic constraint measures saved"))));
    EXPECT_FALSE(HeaderFileExists("Redund"));
    EXPECT_FALSE(HeaderFileExists("Const"));
    EXPECT_EQ(read_dataset("Holes").nr(), 250);
}

TEST_F(OlderHolesCommand, RefusesAMatrixThatIsNotSquareWithoutALog) {
    write_dataset("wide", {{0, 1, 2}, {1, 0, 2}});
    const Transcript t = measure("wide");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: File wide does not contain a square matrix."));
    EXPECT_THAT(t.logs, IsEmpty());
    EXPECT_FALSE(HeaderFileExists("Holes"));
}

/// The columns of `ours` are the first of `expected`.
testing::AssertionResult same_cells(const tsmat& ours, const tsmat& expected) {
    if (ours.nr() != expected.nr() || ours.nc() > expected.nc()) return testing::AssertionFailure() << "other shape";
    for (int i = 1; i <= ours.nr(); ++i) {
        for (int j = 1; j <= ours.nc(); ++j) {
            if (!(ours(i, j) == expected(i, j) || (std::isnan(ours(i, j)) && std::isnan(expected(i, j)))))
                return testing::AssertionFailure()
                       << "cell " << i << ", " << j << ": " << ours(i, j) << " against " << expected(i, j);
        }
    }
    return testing::AssertionSuccess();
}

TEST_F(OlderHolesCommand, MeasuresTheFirstMatrixAsTheWholeMatrixDoes) {
    // Valued and one-way ties, a pair of 3 and -3 that is no tie, missing cells one way and both ways, a diagonal, a
    // not-a-number cell and a second matrix that is never read.
    const Rows first = {{5, 1, 0, 0, 0, 2},  {1, 0, 3, -3, 0, 0},  {0, 0.5, 0, 1, NA, 0},
                        {0, 3, 1, 0, 0, NA}, {0, 0, NA, 0, -1, 4}, {2, 0, 0, NA, 0.25, 0}};
    Rows odd = first;
    odd[4][5] = std::numeric_limits<double>::quiet_NaN();
    for (const Rows& cells : {first, odd}) {
        write_stack("net", {cells, Rows(6, std::vector<double>(6, 1))});
        for (const bool dichotomized : {false, true}) {
            measure("net", dichotomized ? "set pbinarize = YES" : "set pbinarize = NO");
            tsmat z = matrix_of(cells);
            if (dichotomized) {
                for (float& cell : z.cells()) cell = is_tie(cell) ? 1 : 0;
            }
            const StructuralHoles expected = whole_network_holes(z);
            SCOPED_TRACE(dichotomized);
            EXPECT_TRUE(same_cells(read_dataset("Holes"), expected.measures));
            EXPECT_TRUE(same_cells(read_dataset("Redund"), expected.redundancy));
            EXPECT_TRUE(same_cells(read_dataset("Const"), expected.constraint));
        }
    }
}

// A network of 4,000 nodes in a ring, stored as bytes: its cells as singles would take 64 MB.
TEST_F(OlderHolesCommand, HoldsTheTiesAndNotTheCells) {
    constexpr std::size_t n = 4000;
    write_byte_ring("ring", n);
    Transcript t;
    {
        const AddressSpaceCap cap(std::size_t{24} << 20);
        t = measure("ring");
    }
    EXPECT_THAT(t.messages, ElementsAre());
    const tsmat holes = read_dataset("Holes");
    ASSERT_EQ(holes.nr(), static_cast<int>(n));
    EXPECT_THAT(rows_of(holes)[n / 2], ElementsAre(2, 1, 0.5, 0));
}

}  // namespace
}  // namespace kovalt::test
