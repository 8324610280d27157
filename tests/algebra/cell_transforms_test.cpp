#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using CellTransforms = AlgebraTest;

TEST_F(CellTransforms, RecodeLaplacianAndPaths) {
    write_dataset("x", {{1, 0.99995, 9}, {0, 3, NA}, {1, 1, 0}});
    const std::pair<const char*, Rows> cases[] = {
        {"reco(x 1)", {{NA, NA, 9}, {0, 3, NA}, {NA, NA, 0}}},
        {"rcd(x 9 0)", {{1, 0.99995, 0}, {0, 3, NA}, {1, 1, 0}}},
        {"lap(x)", {{9.99995, -0.99995, -9}, {0, 0, NA}, {-1, -1, 2}}},
    };
    for (const auto& [call, cells] : cases) EXPECT_TRUE(has_cells(value_of(call), cells)) << call;

    // Ties of 1 around a ring of four, others missing: the lengths of the shortest paths.
    write_dataset("ring", {{0, 1, NA, NA}, {NA, 0, 1, NA}, {NA, NA, 0, 1}, {1, NA, NA, 0}});
    EXPECT_TRUE(has_cells(value_of("opp(ring min sum)"), {{0, 1, 2, 3}, {3, 0, 1, 2}, {2, 3, 0, 1}, {1, 2, 3, 0}}));
    // The strongest path never runs through a missing cell.
    write_dataset("strengths", {{0, 5, NA}, {NA, 0, 2}, {NA, NA, 0}});
    EXPECT_TRUE(has_cells(value_of("op(strengths max min)"), {{0, 5, 2}, {NA, 0, 2}, {NA, NA, 0}}));
    EXPECT_THAT(shown_by("y = opp(ring)"), HasSubstr("Syntax is <outfile> = opp(<infile> <outerfunc> <innerfunc>)\n"
                                                     "  choices for outerfunc and innerfunc are: SUM, PROD, MIN, MAX"));
}

TEST_F(CellTransforms, RotateALoadingsMatrix) {
    write_dataset("loadings", {{0.8, 0.3}, {0.7, 0.4}, {0.3, 0.8}, {0.2, 0.9}});
    for (const auto& [call, title] :
         {std::pair{"rot(loadings)", "VARIMAX rotation"}, std::pair{"rot(loadings q)", "QUARTIMAX rotation"}}) {
        const tsmat y = value_of(call);
        EXPECT_EQ(y.title, title);
        // A rotation keeps each row's length.
        EXPECT_NEAR(y(1, 1) * y(1, 1) + y(1, 2) * y(1, 2), 0.73, 1e-4) << call;
    }
    // A variable with a missing loading, of any code, takes no part in the rotation and has no rotated loadings.
    const tsmat without = value_of("rot(loadings)");
    const std::pair<double, datatype> codes[] = {
        {NA, datatype::nodt}, {3e38, datatype::nodt}, {1e300, datatype::doubledt}, {1.7e308, datatype::doubledt}};
    for (const auto& [code, dt] : codes) {
        write_dataset("gappy", matrix_of<tdmat>({{0.8, 0.3}, {0.7, 0.4}, {0.5, code}, {0.3, 0.8}, {0.2, 0.9}}), {}, dt);
        Rows expected = rows_of(without);
        expected.insert(expected.begin() + 2, {NA, NA});
        EXPECT_EQ(rows_of(value_of("rot(gappy)")), expected) << code;
    }
    // STOP ends the sweeps over the pairs of columns, and nothing is saved.
    const Transcript stopped = play("stop\nalgebra z = rot(loadings)");
    EXPECT_THAT(stopped.text, HasSubstr("Stopped"));
    EXPECT_FALSE(exists("z")) << stopped.text;
}

TEST_F(CellTransforms, RandomNumbersEvenFromAClockThatDrawsSeedZero) {
    // The state after this clock makes the first draw below 32000 a 0.
    constexpr std::uint32_t inverse = [] {
        std::uint32_t x = 1;
        for (int k = 0; k < 5; ++k) x *= 2 - 134775813u * x;
        return x;
    }();
    play("clock " + std::to_string((0u - 1u) * inverse));
    type("y = rand(3 4 2)");
    const std::vector<Rows> stack = read_stack("y");
    ASSERT_EQ(stack.size(), 2u);
    int zeros = 0;
    for (const Rows& m : stack) {
        for (const auto& row : m) {
            ASSERT_EQ(row.size(), 4u);
            for (const double x : row) {
                zeros += x == 0;
                EXPECT_TRUE(x >= 0 && x <= 1) << x;
            }
        }
    }
    EXPECT_EQ(zeros, 0);
    type("y = random(50 50 1 normal)");
    int negative = 0;
    const Rows normal = read_stack("y").front();
    for (const auto& row : normal) negative += std::ranges::count_if(row, [](double x) { return x < 0; });
    EXPECT_GT(negative, 1000);
    const tsmat one = value_of("rand()");
    EXPECT_EQ(std::pair(one.nr(), one.nc()), std::pair(1, 1));
}

}  // namespace
}  // namespace kovalt::test
