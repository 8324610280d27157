/*
 * Tests four families of centrality that can be solved as linear systems: information, Bonacich
 * power, scores for positive and negative ties, and dyadic influence. Each has its own fixture
 * that plays one dialog command with further options. The networks are small enough for the system
 * to be solved by hand, and the expected cells are those solutions. Other tests cover matrices
 * that cannot be inverted, unreadable factors and values that stay in a dialog between runs.
 */
#include <cmath>

#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Information : public CommandTest {
protected:
    Transcript information_of(const Rows& cells, const std::string& options = "") {
        write_dataset("net", cells);
        return play(fmt::format("command Information1Click\nset InputFn = net\n{}\nok", options));
    }
};

// A score is n over the sum of the node's electrical resistances to the others.
TEST_F(Information, FollowsResistancesAndKeepsATieWhoseMirrorIsMissing) {
    const std::string log = information_of({{7, 1, 0}, {NA, 0, 2}, {0, 1, 0}}).log();
    // The ties are 1 between nodes 1 and 2, and max(2, 1) = 2 between nodes 2 and 3; the self-tie
    // of 7 is ignored. The resistances are 1 and 1/2, so node 1 is 1 + 1.5 = 2.5 away from the
    // others in total.
    EXPECT_TRUE(has_cells(read_dataset("Information"), {{3 / 2.5}, {3 / 1.5}, {3 / 2.}}));
    EXPECT_THAT(log, HasSubstr("WARNING: Data matrix symmetrized by taking larger of Xij and Xji.\n"));
    EXPECT_THAT(log, HasSubstr("N of Obs"));
    EXPECT_THAT(log, testing::Not(HasSubstr("N Missing")));
}

TEST_F(Information, SelfTiesAndIsolatesChangeTheSystem) {
    information_of({{1, 1}, {1, 0}}, "set Diagonal = Yes");  // the inverse is diag(1/3, 1/2)
    // Here 1/12 is added to each diagonal cell of the inverse before taking the reciprocal: 1/3 +
    // 1/12 = 5/12 and 1/2 + 1/12 = 7/12.
    EXPECT_TRUE(has_cells(read_dataset("Information"), {{12 / 5.}, {12 / 7.}}));
    EXPECT_THAT(information_of({{0, 1, 0}, {1, 0, 0}, {0, 0, 0}}).log(), HasSubstr("ERROR: Actor 3 has degree zero."));
}

TEST_F(Information, RefusesADisconnectedNetworkWhateverItsValues) {
    // With two components the matrix is singular, as the vector (1, 1, -1, -1) is mapped to zero.
    // Neither 0.1 nor 0.37 has an exact binary form, so rounding could hide this from a plain test
    // for a zero pivot.
    const Transcript t = information_of({{0, 0.1, 0, 0}, {0.1, 0, 0, 0}, {0, 0, 0, 0.37}, {0, 0, 0.37, 0}});
    EXPECT_THAT(t.messages, ElementsAre("Unable to invert matrix."));
    EXPECT_THAT(t.logs, IsEmpty());
    EXPECT_FALSE(HeaderFileExists("Information"));
}

class BonacichPowerForm : public CommandTest {
protected:
    // The missing cell makes no tie, so this is the path 1-2-3.
    BonacichPowerForm() { write_dataset("path", {{0, 1, NA}, {1, 0, 1}, {0, 1, 0}}); }

    Transcript power_of(const std::string& name, const std::string& options) {
        return play(fmt::format("command Power1Click\nset InputFn = {}\n{}\nset OutputFn = out\nok", name, options));
    }
};

TEST_F(BonacichPowerForm, MethodsAndNormalizations) {
    const double length = std::sqrt(68);  // beta 0.5: end = 1 + middle / 2, middle = 2 + end
    const auto scaled = [](double by) { return Rows{{4, 4 * by}, {6, 6 * by}, {4, 4 * by}}; };
    // Settings stay in the dialog, so a case builds on those before it. The factors bring the sum
    // of squares to 3, the length to 3, and the largest score to 1. Without normalization there is
    // a single column. A walk length of 1 gives degree plus half the neighbours' degrees: 1 + 2/2
    // = 2 and 2 + 2/2 = 3. A beta of -2 gives 1 - 4 = -3 and 2 - 4 = -2, which positivize turns
    // round.
    const std::pair<std::string, Rows> cases[] = {
        {"set betan = on", scaled(std::sqrt(3) / length)},
        {"set NormalizationMethod = #1", scaled(3 / length)},
        {"set NormalizationMethod = #3", scaled(1 / 6.)},
        {"set NormalizationMethod = none\nset pMethod = #1\nset pWalkLength = 1", {{2}, {3}, {2}}},
        {"set pBeta = -2", {{-3}, {-2}, {-3}}},
        {"set positivize = on", {{3}, {2}, {3}}},
    };
    for (const auto& [further_options, expected] : cases) {
        power_of("path", further_options);
        EXPECT_TRUE(has_cells(read_dataset("out"), expected)) << further_options;
    }
}

TEST_F(BonacichPowerForm, TheStandardBetaBelongsToTheNetworkAtHand) {
    // The standard beta is 0.995 over the largest eigenvalue, here the root of 2.
    EXPECT_THAT(power_of("path", "").log(), HasSubstr("Beta value is                           0.703571"));
    // This network has no cycles, so its eigenvalues are zero and beta becomes 0, which leaves the
    // out-degrees as scores. The parameter line still shows the number from the previous network,
    // but the run does not use it.
    write_dataset("chain", {{0, 1, 1}, {0, 0, 1}, {0, 0, 0}});
    const std::string log = power_of("chain", "set NormalizationMethod = none").log();
    EXPECT_THAT(log, HasSubstr("Beta parameter:                         0.7035712\n"));
    EXPECT_THAT(log, HasSubstr("Beta value is                           0\n"));
    EXPECT_TRUE(has_cells(read_dataset("out"), {{2}, {1}, {0}}));
}

TEST_F(BonacichPowerForm, GetBetaEntersItsValueAndABadOneIsRefused) {
    // The first click comes before any input is named and only yields a message. The second fills
    // in beta and switches the manual choice on, so the later entry of half is read and refused.
    const Transcript t = play(R"(
        command Power1Click
        click Get Beta
        set InputFn = path
        click Get Beta
        get pBeta
        get betamanual
        set pBeta = half
        ok)");
    EXPECT_THAT(t.values, ElementsAre("0.7035712", "on"));
    EXPECT_THAT(t.messages, ElementsAre("You must set the input filename field first.", "Not a valid beta value."));
    EXPECT_THAT(t.log(), HasSubstr("Beta value                              half"));
}

// Nodes 3 and 4 form a cycle that no decomposition takes, for one of its ties is not a number. The other cycle's
// eigenvalue of 1 is the largest that is found.
TEST_F(BonacichPowerForm, TheLargestEigenvalueFoundServesWhenAComponentCannotBeDecomposed) {
    write_dataset("torn", {{0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, NAN}, {0, 0, 1, 0}});
    const Transcript run = power_of("torn", "set NormalizationMethod = none\nset pMethod = #1\nset pWalkLength = 1");
    EXPECT_THAT(run.messages, IsEmpty());
    EXPECT_THAT(run.log(), HasSubstr("Beta value is                           0.995\n"));
    EXPECT_TRUE(HeaderFileExists("out"));

    // Get Beta must reach the same value as the run, 0.995 over an eigenvalue of 1, and without a
    // message.
    const Transcript get_beta = play("command Power1Click\nset InputFn = torn\nclick Get Beta\nget pBeta");
    EXPECT_THAT(get_beta.values, ElementsAre("0.9950000"));
    EXPECT_THAT(get_beta.messages, IsEmpty());
}

class PnCentrality : public CommandTest {
protected:
    Transcript run(const std::string& options) {
        return play(fmt::format("command PNCentrality1Click\n{}\nset OutputFn = out\nok", options));
    }
};

TEST_F(PnCentrality, OneSignedGraphOrTwoGiveTheSameScores) {
    write_dataset("signed", {{0, 1, -1}, {1, 0, NA}, {-1, 0, 0}});
    write_dataset("likes", network(3, {{1, 2}}));
    // The 1 and the -1 in this negative network stand for the same kind of tie, since both inputs
    // must give equal scores.
    write_dataset("hates", {{0, 0, 1}, {0, 0, NA}, {-1, 0, 0}});
    // x1 = 1 + x2 / 4 - x3 / 2, x2 = 1 + x1 / 4, x3 = 1 - x1 / 2
    const Rows expected{{12 / 11.}, {14 / 11.}, {5 / 11.}};
    for (const std::string input : {"set Ifn = signed", "set pfn = likes\nset nfn = hates"}) {
        run(input);
        EXPECT_TRUE(has_cells(read_dataset("out"), expected)) << input;
    }
    // This leaves the negative network alone, and its tie no longer counts double: x1 = 1 - x3 / 4
    // with x1 = x3 gives 0.8.
    run("set pfn =\nset MultiplyNegativeTies = off");
    EXPECT_TRUE(has_cells(read_dataset("out"), {{0.8}, {1}, {0.8}}));
}

TEST_F(PnCentrality, TheDirectedModelScoresOutAndInForEachMatrix) {
    write_stack("net", {{{0, 1}, {0, 0}}, {{0, 0}, {-0.5, 0}}}, {.matrices = {"Likes", "Hates"}});
    const Transcript t = run("set Ifn = net\nset DataModel = Directed\nset ChoiceOfBeta = #3\nset UserBeta = .5");
    EXPECT_THAT(t.log(), HasSubstr("0.500000"));
    // The matrices are the out and in scores, and the columns are the input matrices. The tie of 1
    // with a beta of 0.5 gives 1 / (1 - 0.5) = 2 to its sender. The tie of -0.5 is doubled to -1
    // and gives 1 / (1 + 0.5) = 2/3.
    EXPECT_TRUE(has_cells(read_dataset("out", 1), {{2, 1}, {1, 2 / 3.}}));
    EXPECT_TRUE(has_cells(read_dataset("out", 2), {{1, 2 / 3.}, {2, 1}}));
    EXPECT_THAT(read_dataset("out").cdvn, ElementsAre("Likes", "Hates"));
    EXPECT_THAT(read_dataset("out").mdvn, ElementsAre("Out-PN", "In-PN"));
}

TEST_F(PnCentrality, NeitherAnInfiniteBetaNorASingularMatrixEndsTheRun) {
    // The first matrix makes beta infinite, so its scores are missing. The second has a beta of 1,
    // for which the system is singular, and scores about 0. The third must still be solved: x2 =
    // 1, so x1 = 1 + 1 = 2.
    write_stack("net", {{{0, -1}, {-1, 0}}, {{0, 1}, {1, 0}}, {{0, 1}, {0, 0}}});
    EXPECT_THAT(run("set Ifn = net\nset ChoiceOfBeta = 1/maxdegree").log(), HasSubstr("beta divides by zero"));
    const tsmat scores = read_dataset("out");
    EXPECT_TRUE(is_missing(scores(1, 1)));
    EXPECT_NEAR(scores(1, 2), 0, 1e-6);
    EXPECT_EQ(scores(1, 3), 2);
}

TEST_F(PnCentrality, UnfitInputsAreExplained) {
    write_dataset("two", {{0, -1}, {-1, 0}});
    write_dataset("three", tsmat(3, 3));
    write_stack("stack", {{{0, 1}, {1, 0}}, {{0, 1}, {1, 0}}});
    // Entries persist between these runs. The case with stack relies on two still being the
    // negative network, so that the sizes agree and only the number of matrices differs.
    const std::pair<std::string, std::string> cases[] = {
        {"set SeparateMatrices = on", "Separate matrices are checked, but no filenames ..."},
        {"set nfn = absent", "Unable to open negative tie matrix"},
        {"set pfn = three\nset nfn = two", "Positive and negative matrices must be same size"},
        {"set pfn = stack", "Positive and negative datasets must have same number of matrices"},
        {"set Ifn = two\nset ChoiceOfBeta = User choice", "User beta not a number."},
    };
    for (const auto& [options, message] : cases) EXPECT_THAT(run(options).messages, ElementsAre(HasSubstr(message)));
    EXPECT_FALSE(HeaderFileExists("out"));
}

class Influence : public CommandTest {
protected:
    Transcript run(const std::string& options) {
        return play(fmt::format("command Katz1Click\nset InputFn = net\n{}\nok", options));
    }
};

TEST_F(Influence, MethodsDeriveFromOneInverse) {
    write_dataset("net", {{0, 2, NA}, {0, 0, 2}, {0, 0, 0}}, {{"Ida", "Jon", "Kim"}});
    // With a factor of 0.5 the ties become 1 and the missing cell 0, and this is the inverse of
    // the identity minus those ties. Katz takes the identity away again. Taylor subtracts the
    // transpose of that and divides by its total of 3.
    const Rows hubbell{{1, 1, 1}, {0, 1, 1}, {0, 0, 1}};
    const std::pair<std::string, Rows> cases[] = {
        {"set AttFactor = 0.5\nset CompMethod = Katz", {{0, 1, 1}, {0, 0, 1}, {0, 0, 0}}},
        {"set CompMethod = Taylor", {{0, 1 / 3., 1 / 3.}, {-1 / 3., 0, 1 / 3.}, {-1 / 3., -1 / 3., 0}}},
        {"", hubbell},
        {"set AttFactor = 2\nset Divide = Yes\nset CompMethod = Bonacich", hubbell},
    };
    for (const auto& [options, expected] : cases) {
        run(options);
        EXPECT_TRUE(has_cells(read_dataset("DyadicInfluence"), expected)) << options;
    }
    // Row and column sums of the inverse without its diagonal: 3 - 1, 2 - 1 and 1 - 1 along the
    // rows, and the reverse down the columns.
    EXPECT_TRUE(has_cells(read_dataset("net-Katz"), {{2, 0}, {1, 1}, {0, 2}}));
    EXPECT_THAT(read_dataset("DyadicInfluence").cdvn, ElementsAre("Ida", "Jon", "Kim"));
    EXPECT_EQ(settings.LastDataset, "DyadicInfluence");
}

TEST_F(Influence, AsksAgainUntilTheFactorCanBeUsed) {
    write_dataset("net", {{0, 10}, {10, 0}});
    // A factor of 0.1 turns the ties of 10 into 1, which makes the system singular. With 0.2 they
    // become 2, the determinant is 1 - 4 = -3, and the inverse holds -1/3 and -2/3. The dialog
    // stays open after both refusals, so the script goes on correcting one field.
    const Transcript t = run("set AttFactor = lots\nok\nset AttFactor = 0.1\nok\nset AttFactor = 0.2");
    EXPECT_THAT(t.messages, ElementsAre("Not a valid floating point value: lots",
                                        "ERROR: Matrix cannot be inverted. Try a different attenuation factor."));
    EXPECT_THAT(t.log(), HasSubstr("Attenuation factor:                     0.2000000\n"));
    EXPECT_TRUE(has_cells(read_dataset("DyadicInfluence"), {{-1 / 3., -2 / 3.}, {-2 / 3., -1 / 3.}}));
}

}  // namespace
}  // namespace kovalt::test
