/*
 * Checks the Matrix1Click command, which fills a dataset with random values from a chosen
 * distribution. The helper random() plays the settings and adds a closing ok; settings for a
 * distribution with parameters hold an ok of their own, after which the parameters are set. The
 * tests cover repeatable seeds, the type the cells are stored in, and the handling of bad input.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class RandomMatrix : public CommandTest {
protected:
    Transcript random(const std::string& settings) {
        return play("command Matrix1Click\nset Output = rand\n" + settings + "\nok\n");
    }
};

TEST_F(RandomMatrix, ASeedReproducesTheDataEvenAfterAnotherNormalRun) {
    const std::string normal = "set NoRows = 3\nset NoCols = 3\nset Seed = 123\nset ProbDist = Normal";
    const Transcript t = random(normal + "\nok");
    EXPECT_THAT(t.log(), HasSubstr("Random seed:                            123"));
    const std::vector<Rows> first = read_stack("rand");
    // An odd number of draws leaves a spare deviate behind, which must not start the next run.
    random("set NoRows = 1\nset NoCols = 1\nset Seed = 7\nset ProbDist = Normal\nok");
    random(normal + "\nok");
    EXPECT_EQ(read_stack("rand"), first);
    // Two equal runs would prove little if the cells were constant, so two neighbours must differ.
    EXPECT_NE(first[0][0][0], first[0][0][1]);
}

TEST_F(RandomMatrix, BinomialCountsAboveAByteAndMissingDiagonalsSurvive) {
    // With a probability of 1 every trial succeeds, so each count is exactly 300. That exceeds
    // 255, the most a byte can hold.
    random(
        "set NoRows = 4\nset NoCols = 4\nset ProbDist = Binomial\nset DiagVals = No\nok\nset EProb = 1\n"
        "set NoTrials = 300");
    const tsmat m = read_dataset("rand");
    EXPECT_TRUE(is_missing(m(2, 2)));
    EXPECT_EQ(m(1, 2), 300);

    // Five trials give counts from 0 to 5 and no cell is missing, so bytes are enough.
    random(
        "set NoRows = 2\nset NoCols = 2\nset DiagVals = Yes\nset ProbDist = Binomial\nok\nset EProb = 0.5\nset "
        "NoTrials = 5");
    EXPECT_EQ(stored_type("rand"), datatype::bytedt);
}

TEST_F(RandomMatrix, AParameterThatDoesNotConvertIsSaidAndTakesItsDefault) {
    // No trials give no events; an order of 0 is then refused as any other.
    const Transcript binomial =
        random("set NoRows = 2\nset NoCols = 2\nset ProbDist = Binomial\nok\nset EProb = 1\nset NoTrials = many");
    EXPECT_THAT(binomial.messages, ElementsAre("Not a valid integer: many"));
    EXPECT_EQ(read_stack("rand")[0], (Rows{{0, 0}, {0, 0}}));
    EXPECT_THAT(random("set ProbDist = Gamma\nok\nset NoOcc = few").messages,
                ElementsAre("Not a valid integer: few", HasSubstr("at least 1")));
}

TEST_F(RandomMatrix, ParametersOutsideTheirDomainAndNonNumbersAreRefused) {
    const std::pair<std::string, std::string> cases[] = {
        {"set NoRows = 2.5", "Not a valid integer"},
        {"set Seed = x", "Not a valid integer"},
        {"set NoLevels = 0", "must be at least 1"},
        {"set ProbDist = Binomial\nok\nset EProb = 1.5", "between 0 and 1"},
        {"set ProbDist = Gamma\nok\nset NoOcc = 0", "at least 1"},
    };
    for (const auto& [settings, message] : cases) {
        const Transcript t = random(settings);
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr(message))) << settings;
        // Empty logs show that a refused run stops before it reports any result.
        EXPECT_THAT(t.logs, ElementsAre()) << settings;
    }
}

}  // namespace
}  // namespace kovalt::test
