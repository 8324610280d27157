// The algebra's regressions over the table of scale cases, against least squares and logistic fits in double
// precision over the same single-precision cells, and the rule for collinear predictors that they share with the
// menus' regressions.

#include "algebra/algebra_test.h"
#include "support/scale_cases.h"

namespace kovalt::test {
namespace {

using namespace testing;

class AlgebraScaleCases : public AlgebraTest {
protected:
    /// The coefficients of the fit in Y, the intercept moved last.
    static std::vector<double> intercept_last(const tsmat& y) {
        std::vector<double> b;
        for (int i = 2; i <= y.nr(); ++i) b.push_back(y(i, 1));
        b.push_back(y(1, 1));
        return b;
    }
};

TEST_F(AlgebraScaleCases, RegrAndLogisticFitAsDoublePrecisionWhateverTheUnits) {
    for (const ScaleCase& c : scale_cases(90)) {
        SCOPED_TRACE(c.name);
        const Texts names = c.x.size() > 2 ? Texts{"x1", "x2", "x3"} : Texts{"x1", "x2"};
        write_dataset("yv", as_rows({c.y}));
        write_dataset("bv", as_rows({c.binary}));
        write_dataset("xm", as_rows(c.x), {.columns = names});
        const Matcher<std::string> notes =
            c.collinear ? Matcher<std::string>(HasSubstr("x1 and x3 are collinear with the other independents and the "
                                                         "intercept: their coefficients are not defined because of "
                                                         "singularities."))
                        : Not(HasSubstr("collinear"));

        EXPECT_THAT(shown_by("Y = regr(yv xm)"), notes);
        const tsmat linear = read_dataset("Y");
        EXPECT_TRUE(agree_with_reference(c, intercept_last(linear), false));
        for (int i = 1; i <= linear.nr(); ++i) {
            // The intercept and x2 are tested; x1 and x3 are not where they are collinear.
            const bool tested = !c.collinear || i == 1 || i == 3;
            for (const int j : {3, 4}) EXPECT_EQ(is_missing(linear(i, j)), !tested) << i << ", " << j;
        }

        EXPECT_THAT(shown_by("Y = logistic(bv xm)"), notes);
        EXPECT_TRUE(agree_with_reference(c, intercept_last(read_dataset("Y")), true));
    }
}

TEST_F(AlgebraScaleCases, RegrLeavesWhatTheOthersDetermineUntestedAndTestsTheRestAsWithoutThem) {
    // b is a copy of a; c is neither.
    Rows x, without_b, y;
    for (int i = 0; i < 12; ++i) {
        const double a = (i * 7) % 5, c = (i * 3) % 4;
        x.push_back({a, a, c});
        without_b.push_back({a, c});
        y.push_back({1 + 2 * a - c + 0.1 * ((i * 5) % 3)});
    }
    write_dataset("yv", y);
    write_dataset("xm", x, {.columns = {"a", "b", "c"}});
    write_dataset("xac", without_b, {.columns = {"a", "c"}});
    EXPECT_THAT(shown_by("Y = regr(yv xm)"), HasSubstr("\na and b are collinear with the other independents and the "
                                                       "intercept: their coefficients are not defined because of "
                                                       "singularities.\n"));
    const tsmat both = read_dataset("Y");
    EXPECT_THAT(shown_by("Y = regr(yv xac)"), Not(HasSubstr("collinear")));
    const tsmat alone = read_dataset("Y");
    // a and b share a's part; neither has a standard error.
    EXPECT_NEAR(both(2, 1) + both(3, 1), alone(2, 1), 1e-5);
    EXPECT_NEAR(both(2, 1), both(3, 1), 1e-5);
    for (const int i : {2, 3}) EXPECT_TRUE(is_missing(both(i, 3)) && is_missing(both(i, 4))) << i;
    // The intercept and c keep the errors of the fit without b, with n - 3 degrees of freedom.
    for (const auto& [row, alone_row] : {std::pair{1, 1}, {4, 3}}) {
        for (const int j : {1, 3, 4}) EXPECT_NEAR(both(row, j), alone(alone_row, j), 1e-5) << row << ", " << j;
    }
}

}  // namespace
}  // namespace kovalt::test
