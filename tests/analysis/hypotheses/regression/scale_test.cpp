// Every regression of the menus over the table of scale cases, against least squares and logistic fits in double
// precision over the same single-precision cells.

#include "driver/command_test.h"
#include "support/datasets.h"
#include "support/scale_cases.h"

namespace kovalt::test {
namespace {

using namespace testing;

/// The cells off the diagonal, row after row.
std::vector<double> cells_off_diagonal(const tsmat& m) {
    // The order has to match that of the case's own values, since the predictions are compared
    // with the reference one by one.
    std::vector<double> cells;
    for (int i = 1; i <= m.nr(); ++i) {
        for (int j = 1; j <= m.nc(); ++j) {
            if (i != j) cells.push_back(m(i, j));
        }
    }
    return cells;
}

std::vector<double> first_column(const tsmat& m) {
    std::vector<double> column;
    for (int i = 1; i <= m.nr(); ++i) column.push_back(m(i, 1));
    return column;
}

/// The names of the independents, as the given case has them.
std::vector<std::string> names_of(const ScaleCase& c) {
    // The cases have two or three independents, and the third name is given just when there is a
    // third variable.
    return c.x.size() > 2 ? Texts{"x1", "x2", "x3"} : Texts{"x1", "x2"};
}

std::string joined(const std::vector<std::string>& names, const std::string& between) {
    std::string text;
    // The separator goes in front of a name once the text has something in it, so none comes first
    // or last.
    for (const std::string& name : names) text += (text.empty() ? "" : between) + name;
    return text;
}

// Ten nodes have 10 * 9 = 90 cells off the diagonal, which is the number of values asked of each
// scale case. The node-level test uses the same 90 as rows.
constexpr int scale_nodes = 10;

class ScaleCasesCommand : public CommandTest {
protected:
    /// The case's variables as networks off the diagonal: sy, sb (0/1) and x1, x2, x3.
    void write_networks(const ScaleCase& c) {
        write_dataset("sy", off_diagonal(c.y));
        write_dataset("sb", off_diagonal(c.binary));
        // A case with two independents does not overwrite an x3 written for an earlier case, but
        // names_of leaves that name out, so the commands are not given it.
        for (std::size_t j = 0; j < c.x.size(); ++j) write_dataset(names_of(c)[j], off_diagonal(c.x[j]));
    }

    /// The log's line on the collinear independents, as the command names them, or none.
    static Matcher<std::string> notes_collinearity(const ScaleCase& c, const std::string& x1, const std::string& x3) {
        // Where nothing is collinear the log must not use the word at all, so a needless note
        // fails the test as a missing one does.
        if (!c.collinear) return Not(HasSubstr("collinear"));
        return HasSubstr("\n" + x1 + " and " + x3 +
                         " are collinear with the other independents and the intercept: their coefficients are not "
                         "defined because of singularities.\n");
    }
};

// Runs the three older commands on each case and compares their predictions. Predictions are the
// same for every least-squares solution, so they can be checked even where collinear independents
// leave the coefficients undefined.
TEST_F(ScaleCasesCommand, TheOlderMrQapMethodsPredictAsLeastSquaresWhateverTheUnits) {
    for (const ScaleCase& c : scale_cases(scale_nodes * (scale_nodes - 1))) {
        write_networks(c);
        for (const std::string handler :
             {"QAPRegressionwmissing1Click", "DekkerPartialling1Click", "FullPartialling1Click"}) {
            SCOPED_TRACE(c.name + ", " + handler);
            const Transcript t =
                play("command " + handler + "\nset InputDep = sy\nset InputInd = " + joined(names_of(c), " ") +
                     "\nset NoPerms = 3\nset RandomSeed = 3\nok");
            EXPECT_THAT(t.messages, IsEmpty());
            // These commands print the names in capitals, unlike the newer ones below, which keep
            // them as written.
            EXPECT_THAT(t.log(), notes_collinearity(c, "X1", "X3"));
            EXPECT_TRUE(predict_as_reference(c, cells_off_diagonal(read_dataset("mrqap-predicted"))));
        }
    }
}

TEST_F(ScaleCasesCommand, DoubleDekkerFitsAsLeastSquaresWhateverTheUnits) {
    for (const ScaleCase& c : scale_cases(scale_nodes * (scale_nodes - 1))) {
        SCOPED_TRACE(c.name);
        write_networks(c);
        // The independents are separated by bars here, not by spaces as in the older commands. The
        // saved datasets take their names from the dependent, as in sy-mrcoef.
        const Transcript t = play("command NewSemiPartiallingMRQAP1Click\nset inputdep = sy\nset InputInd = " +
                                  joined(names_of(c), "|") + "\nset noperms = 10\nset randomseed = 3\nok");
        EXPECT_THAT(t.messages, IsEmpty());
        EXPECT_THAT(t.log(), notes_collinearity(c, "x1", "x3"));
        // The last argument says which reference is meant: false for least squares, true for the
        // logistic fit.
        EXPECT_TRUE(agree_with_reference(c, first_column(read_dataset("sy-mrcoef")), false));
        EXPECT_TRUE(predict_as_reference(c, cells_off_diagonal(read_dataset("sy-mrpred"))));
    }
}

// Uses sb, the 0/1 dependent, and compares the coefficients with the logistic reference. The
// probabilities are not looked at, so three permutations are enough.
TEST_F(ScaleCasesCommand, LogisticQapFitsAsNewtonsMethodWhateverTheUnits) {
    for (const ScaleCase& c : scale_cases(scale_nodes * (scale_nodes - 1))) {
        SCOPED_TRACE(c.name);
        write_networks(c);
        const Transcript t = play("command LRQAPLogisticRegression1Click\nset inputdep = sb\nset InputInd = " +
                                  joined(names_of(c), "|") + "\nset noperms = 3\nset randomseed = 7\nok");
        EXPECT_THAT(t.messages, IsEmpty());
        EXPECT_THAT(t.log(), notes_collinearity(c, "x1", "x3"));
        // The intercept comes first.
        std::vector<double> b = first_column(read_dataset("sb-coef"));
        // Moves the intercept to the end, where the reference has it: (a, b1, b2) becomes (b1, b2,
        // a).
        std::rotate(b.begin(), b.begin() + 1, b.end());
        EXPECT_TRUE(agree_with_reference(c, b, true));
    }
}

// Here each case is a dataset of 90 rows, not a network. Unlike the network commands, this one
// stops at collinear independents, but it must name them in the log before it does.
TEST_F(ScaleCasesCommand, NodeLevelRegressionFitsAsLeastSquaresOrNamesTheCollinear) {
    for (const ScaleCase& c : scale_cases(scale_nodes * (scale_nodes - 1))) {
        SCOPED_TRACE(c.name);
        write_dataset("nodey", as_rows({c.y}));
        write_dataset("nodex", as_rows(c.x), {.columns = names_of(c)});
        const Transcript t = play(
            "command Regression2Click\nset InputDep = nodey\nset DepCol = 1\nset InputInd = nodex\nset IndCol = ALL\n"
            "set NoPerms = 0\nok");
        // This is checked before the branch because the note is due in the refused run as well.
        EXPECT_THAT(t.log(), notes_collinearity(c, "x1", "x3"));
        if (c.collinear) {
            EXPECT_THAT(t.messages, ElementsAre(HasSubstr("Error: Pivot cell is zero.")));
            // A refused run has no new coefficients; reading Coefs would at best find those of an
            // earlier case.
            continue;
        }
        EXPECT_THAT(t.messages, IsEmpty());
        EXPECT_TRUE(agree_with_reference(c, first_column(read_dataset("Coefs")), false));
    }
}

}  // namespace
}  // namespace kovalt::test
