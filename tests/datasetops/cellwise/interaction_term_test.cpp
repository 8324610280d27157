/*
 * Checks the form that multiplies two datasets cell by cell into one named after both, such as
 * aXb. Each input may first be centred or standardized matrix by matrix, and the adjusted inputs
 * are then saved too, under the suffixes -mc and -std. The scripts go through multiply, which sets
 * both inputs and the method before ok.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class InteractionTerm : public CommandTest {
protected:
    Transcript multiply(const std::string& method) {
        return play(
            "command MakeInteractionTermforRegression1Click\nset Input1fn = a\nset Input2fn = b\n"
            "set TransformationMethod = " +
            method + "\nok");
    }
};

TEST_F(InteractionTerm, MultipliesCellByCellWithTheFirstInputsLabels) {
    write_dataset("a", {{3, NA, 2}}, {{"r"}, {"x", "y", "z"}});
    write_dataset("b", {{4, 2, NA}});
    const Transcript t = multiply("None");
    const tsmat out = read_dataset("aXb");
    EXPECT_TRUE(has_cells(out, {{12, NA, NA}}));
    EXPECT_EQ(texts_of(out.cdvn), (Texts{"x", "y", "z"}));
    EXPECT_THAT(t.log(), HasSubstr("Transformation method:"));
    EXPECT_FALSE(HeaderFileExists("a-mc"));
}

TEST_F(InteractionTerm, CentresEachMatrixOfEachInputAndKeepsTheShorterStack) {
    // Both first matrices have the mean 4; the second matrix of a is constant, so its product is 0.
    write_stack("a", {{{1, 3}, {5, 7}}, {{2, 2}, {2, 2}}});
    write_stack("b", {{{0, 2}, {4, 10}}, {{1, 5}, {9, 9}}, {{1, 1}, {1, 1}}});
    multiply("Mean-center");
    // Centred, the first matrices are -3, -1, 1, 3 and -4, -2, 0, 6, whose products are 12, 2, 0,
    // 18. The third matrix of b has no partner in a and is left out, of b-mc too.
    EXPECT_EQ(read_stack("aXb"), (std::vector<Rows>{{{12, 2}, {0, 18}}, {{0, 0}, {0, 0}}}));
    EXPECT_EQ(read_stack("a-mc"), (std::vector<Rows>{{{-3, -1}, {1, 3}}, {{0, 0}, {0, 0}}}));
    EXPECT_EQ(read_stack("b-mc"), (std::vector<Rows>{{{-4, -2}, {0, 6}}, {{-5, -1}, {3, 3}}}));
}

TEST_F(InteractionTerm, StandardizesByThePopulationDeviationButLeavesAConstantInput) {
    write_dataset("a", {{1, 3, NA}});
    write_dataset("b", {{5, 5, 5}});
    multiply("Standardize");
    // a has the mean 2 and the population deviation 1, so it becomes -1, 1, NA. The constant b
    // stays at 5 rather than turning into 0, which gives -5 and 5.
    EXPECT_TRUE(has_cells(read_dataset("aXb"), {{-5, 5, NA}}));
    EXPECT_TRUE(has_cells(read_dataset("b-std"), {{5, 5, 5}}));
}

TEST_F(InteractionTerm, RefusesInputsOfOtherShapesAndWaitsForExistingOnes) {
    write_dataset("a", {{1, 2}});
    write_dataset("b", {{1}, {2}});
    Transcript t = play(
        "command MakeInteractionTermforRegression1Click\nset Input1fn = a\nset Input2fn = nowhere\nok\nget Input1fn");
    EXPECT_THAT(t.messages, ElementsAre("Dataset nowhere does not exist."));
    EXPECT_THAT(t.values, ElementsAre("a"));
    t = multiply("Mean-center");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: matrices are not the same size"));
    EXPECT_FALSE(HeaderFileExists("aXb"));
    // The shapes are compared before anything is written, so a refused run leaves no centred copy
    // behind.
    EXPECT_FALSE(HeaderFileExists("a-mc"));
}

}  // namespace
}  // namespace kovalt::test
