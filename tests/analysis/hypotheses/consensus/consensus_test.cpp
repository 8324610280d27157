/*
 * Follows consensus analysis from raw answers to the answer key. First the layouts of a stack are
 * turned into a table of respondents by items, then agreement between respondents yields a
 * competence for each, and the competences weigh the answers into a key. Those steps are called
 * directly with small matrices whose results can be worked out by hand. The last test plays the
 * whole command and reads the saved datasets.
 */
#include "analysis/hypotheses/consensus/consensus.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(ConsensusAnswers, NumberTheItemsOfEachLayout) {
    tsmat3 stack(3, 3, 2);
    stack.rdvn = {"a", "b", "c"};
    stack.cdvn = {"x", "y", "z"};
    stack.mdvn = {"Ann", "Bob"};
    for (int k = 1; k <= 2; ++k) {
        for (int i = 1; i <= 3; ++i) {
            // The value tells where a cell came from: matrix 2, row 2, column 1 holds 20 + 3 + 1 =
            // 24.
            for (int j = 1; j <= 3; ++j) stack(k, i, j) = static_cast<float>(10 * k + 3 * (i - 1) + j);
        }
    }
    const tsmat proximities = consensus_answers(stack, ConsensusLayout::proximities);
    // Only the cells below the diagonal become items, 3 of the 9, and each matrix is one
    // respondent.
    EXPECT_EQ(texts_of(proximities.cdvn), (Texts{"b-x", "c-x", "c-y"}));
    EXPECT_EQ(texts_of(proximities.rdvn), (Texts{"Ann", "Bob"}));
    EXPECT_TRUE(has_cells(proximities, {{14, 17, 18}, {24, 27, 28}}));
    // Networks are not taken as symmetric, so the 6 cells off the diagonal are all items.
    EXPECT_EQ(consensus_answers(stack, ConsensusLayout::networks).nc(), 6);
    const tsmat profiles = consensus_answers(stack, ConsensusLayout::profiles);
    EXPECT_EQ(profiles.nc(), 6);
    // In profiles the rows are the respondents and each matrix adds its 3 columns, so item 4 is
    // column x of the second matrix.
    EXPECT_EQ(profiles.cdvn[4], "Bob-x");
    EXPECT_EQ(profiles(2, 4), 24);
}

TEST(ConsensusModel, FindsTheCompetencesThatProduceTheAgreement) {
    const std::vector<double> truth{0.9, 0.8, 0.6, 0.5};
    tsmat agreement(4, 4);
    for (int i = 1; i <= 4; ++i) {
        // Off the diagonal the agreement is exactly the product of two competences. The 1 on the
        // diagonal does not fit that, so the fit must not depend on it.
        for (int j = 1; j <= 4; ++j) agreement(i, j) = static_cast<float>(i == j ? 1 : truth[i - 1] * truth[j - 1]);
    }
    const Competence c = consensus_competence(agreement);
    EXPECT_TRUE(c.converged);
    EXPECT_THAT(c.competence, Pointwise(DoubleNear(1e-3), truth));
    EXPECT_GT(c.eigenratio, 100);
    EXPECT_THAT(consensus_assessment(c).second, "indicates a good fit to the consensus model.");

    // Three alternatives and half the common items matching.
    const Agreement matches =
        consensus_agreement(matrix_of({{1, 2, 3, 1}, {1, 2, 1, 3}}), ConsensusModel::multiple_choice, 0.5);
    // Correcting for guessing among three alternatives gives (3 * 0.5 - 1) / (3 - 1) = 0.25.
    EXPECT_NEAR(matches.matrix(1, 2), 0.25, 1e-6);
    // A respondent with the same answer throughout has no variance and so no correlation; the cell
    // becomes 0 and the flag is raised.
    const Agreement flat = consensus_agreement(matrix_of({{1, 1, 1}, {1, 2, 3}}), ConsensusModel::interval, 0.5);
    EXPECT_TRUE(flat.incalculable);
    EXPECT_EQ(flat.matrix(1, 2), 0);
}

TEST(ConsensusKey, WeighsAnswersByCompetence) {
    const tsmat answers = matrix_of({{1, 2}, {2, 2}, {NA, 1}});
    // Equal competences split item 1 evenly, so the smaller answer wins; item 2 goes to the two who chose 2.
    EXPECT_THAT(multiple_choice_key(answers, {0.5, 0.5, 0.5}, {1, 2}, nullptr), ElementsAre(1, 2));
    // A competence above 1 counts as 0.9999999 and outvotes two modest ones.
    EXPECT_THAT(multiple_choice_key(answers, {0.1, 0.1, 2}, {1, 2}, nullptr), ElementsAre(1, 1));
    // The weights of those who answered are averaged: (1 * 1 + 3 * 2) / 4 = 1.75 without the
    // missing answer, and (2 + 6 + 1) / 5 = 1.8.
    EXPECT_THAT(interval_key(answers, {1, 3, 1}), ElementsAre(DoubleNear(1.75, 1e-12), DoubleNear(1.8, 1e-12)));
}

class ConsensusCommand : public CommandTest {};

TEST_F(ConsensusCommand, ReportsCompetencesAndSavesTheKey) {
    write_dataset("quiz",
                  {{1, 2, 3, 1, 2, 3}, {1, 2, 3, 1, 2, 1}, {1, 2, 3, 2, 2, 3}, {1, 3, 3, 1, 2, 3}, {2, 2, 3, 1, 1, 3}},
                  {{"Ann", "Bob", "Cy", "Di", "Ed"}});
    const Transcript t = play("command ConsensusAnalysis1Click\nset pInputFn = quiz\nok");
    EXPECT_THAT(t.log(),
                AllOf(HasSubstr("Largest eigenvalue:"), HasSubstr("ITEM 6:  6"), HasSubstr("Competence Scores:")));
    // Ann's answers are the key. The others depart from it once or twice, never two of them on the
    // same item in the same way.
    EXPECT_TRUE(has_cells(read_dataset("answerkey"), {{1}, {2}, {3}, {1}, {2}, {3}}));
    EXPECT_EQ(texts_of(read_dataset("competence").rdvn), (Texts{"Ann", "Bob", "Cy", "Di", "Ed"}));
    EXPECT_TRUE(HeaderFileExists("loadings_on_2nd_factor"));
    const Transcript interval =
        play("command ConsensusAnalysis1Click\nset pModel = Interval (including ordinal)\nget pDetails\nok");
    // The value is read before the run starts, so it shows the form's state under the interval
    // model.
    EXPECT_THAT(interval.values, ElementsAre("off"));
    EXPECT_THAT(interval.log(), Not(HasSubstr("ITEM 1:")));
}

}  // namespace
}  // namespace kovalt::test
