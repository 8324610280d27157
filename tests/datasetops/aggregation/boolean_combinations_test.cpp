/*
 * Plays scripts of the command that tests cells against up to three conditions, joins the outcomes
 * with AND or OR and writes a then or an else value for each cell. The inputs are written first,
 * and the result is read from BooleanCombo, the output name used when none is set. Cells can be
 * true, false or missing, and the expected rows spell out how the three combine.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class BooleanCombinations : public CommandTest {
protected:
    // Settings outlast a call within one test, so a later script lists only its changes and the
    // order of the calls matters. Giving a condition a dataset is enough to bring it into use.
    Transcript combine(const std::string& script) {
        return play("command Booleancombinations1Click\n" + script + "\nok");
    }
};

TEST_F(BooleanCombinations, OneConditionMeetsSingleCellsAsTheyAreStored) {
    write_dataset("net", {{0, 3, NA}, {-1, 0.1f, 0.7f}});
    // Typed values are compared in the precision of the cells. As a float 0.1 is slightly above
    // the double 0.1, and 0.7 slightly below, so comparing in double would turn the second and
    // third results around. Equality allows a small difference, here 0.00005. A missing cell stays
    // missing and does not get the else value.
    const std::tuple<std::string, Rows> cases[] = {
        {"set pOperator1 = >\nset pValue1 = 0", {{0, 1, NA}, {0, 1, 1}}},
        {"set pOperator1 = >\nset pValue1 = 0.1", {{0, 1, NA}, {0, 0, 1}}},
        {"set pOperator1 = >=\nset pValue1 = 0.7", {{0, 1, NA}, {0, 0, 1}}},
        {"set pOperator1 = =\nset pValue1 = 3.00005", {{0, 1, NA}, {0, 0, 0}}},
        {"set pOperator1 = <\nset pValue1 = 0\nset pThenValue = NA\nset pElseValue = 5", {{5, 5, NA}, {NA, 5, 5}}},
    };
    for (const auto& [script, expected] : cases) {
        combine("set pCondition1 = on\nset pRelation1 = net\n" + script);
        EXPECT_TRUE(has_cells(read_dataset("BooleanCombo"), expected)) << script;
    }
}

TEST_F(BooleanCombinations, JoinsTheTickedConditionsLeftToRightKnowingWhatAMissingSideCannotChange) {
    write_dataset("a", {{1, 0, NA, NA, 1}}, {{"r"}, {"v", "w", "x", "y", "z"}});
    write_dataset("b", {{0, 1, 1, 0, 0}});
    write_dataset("c", {{1, 1, 0, 1, NA}});
    const std::string conditions =
        "set pRelation1 = a\nset pValue1 = 0\nset pRelation2 = b\nset pvalue2 = 0\nset pRelation3 = c\nset pValue3 = "
        "0\n";
    // (a OR b) AND c.
    combine(conditions + "set pBoolean1 = OR\nset pBoolean2 = AND");
    tsmat out = read_dataset("BooleanCombo");
    // Column x is (missing OR 1) AND 0 = 0, since either known side settles the matter. In y,
    // missing OR 0 remains missing, and in z, 1 AND missing does too.
    EXPECT_TRUE(has_cells(out, {{1, 1, 0, NA, NA}}));
    EXPECT_EQ(texts_of(out.cdvn), (Texts{"v", "w", "x", "y", "z"}));
    // With b unticked, c joins a by the connective before it.
    combine("set pCondition2 = off\nset pBoolean1 = AND\nset pBoolean2 = OR");
    // This is a OR c, so y is missing OR 1 = 1, while x is missing OR 0 and remains missing.
    EXPECT_TRUE(has_cells(read_dataset("BooleanCombo"), {{1, 1, NA, 1, 1}}));
    // The first ticked condition describes the output.
    combine("set pCondition1 = off\nset pCondition2 = on\nset pBoolean2 = AND");
    out = read_dataset("BooleanCombo");
    EXPECT_TRUE(has_cells(out, {{0, 1, 0, 0, 0}}));
    // The output is now described by b, which was written without labels, so the column labels of
    // a must not appear.
    EXPECT_FALSE(out.cdvn.hasval());
}

TEST_F(BooleanCombinations, AnElseDatasetFillsEveryMatrixFromItsFirst) {
    write_stack("waves", {{{1, 0}, {0, 1}}, {{0, 0}, {1, 1}}});
    write_stack("base", {{{7, 8}, {9, 6}}, {{0, 0}, {0, 0}}});
    const Transcript t = combine("set pRelation1 = waves\nset pThenValue = -1\nset pElseValue = base");
    // The second matrix of base is all zeros, so the 7 and 8 in the second output matrix can only
    // come from its first one.
    EXPECT_EQ(read_stack("BooleanCombo"), (std::vector<Rows>{{{-1, 8}, {9, -1}}, {{7, 8}, {-1, -1}}}));
    EXPECT_EQ(t.logs.size(), 1u);
}

TEST_F(BooleanCombinations, RefusesWhatItCannotCombineAndWritesNothing) {
    write_dataset("a", {{1, 2}});
    write_dataset("wide", {{1, 2, 3}});
    // The cases build on one another and must keep their order: each mends the setting that made
    // the one before fail, then adds a new fault. The third, for example, puts 0 in place of
    // "some" before it names a dataset of another size.
    const std::tuple<std::string, std::string> cases[] = {
        {"set pCondition1 = on\nset pRelation1 = a\nset pOperator1 = Operator", "Unrecognized operator."},
        {"set pOperator1 = >\nset pValue1 = some", "Incorrect value: some"},
        {"set pValue1 = 0\nset pRelation2 = wide", "ERROR: datasets are not the same size."},
        {"set pCondition2 = off\nset pElseValue = wide", "ERROR: datasets are not the same size."},
        {"set pElseValue = nowhere", "The else value nowhere is neither a number nor a dataset."},
    };
    for (const auto& [script, message] : cases) {
        const Transcript t = combine(script);
        EXPECT_THAT(t.messages, ElementsAre(message)) << script;
        EXPECT_FALSE(HeaderFileExists("BooleanCombo"));
    }
}

}  // namespace
}  // namespace kovalt::test
