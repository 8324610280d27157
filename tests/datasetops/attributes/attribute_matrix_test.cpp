/*
 * Checks how an attribute, one value per node, becomes a node-by-node matrix, first on bare
 * vectors and then through command scripts. The fixtures write datasets, play a script against a
 * form and read back the datasets, logs or messages it leaves. A form keeps its settings from one
 * play to the next within a test, so later scripts set just what changes. The MissingRows tests
 * use an attribute differently, to blank rows of a network.
 */
#include "datasetops/attributes/attribute_matrix.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(AttributeMatrix, RelatesEachPairOfValues) {
    using enum AttributeRelation;
    // Difference is row minus column, so cell (1, 2) is 1 - (-2) = 3 and (2, 1) is -3. The
    // identity coefficient 2xy / (x² + y²) gives -4 / 5 = -0.8 there, and is missing for 0 with 0,
    // where the divisor is 0.
    const tsvec x{1, -2, NA, 0};
    // In the pairwise relations the missing node blanks both its row and its column. Receiver and
    // sender copy one node's value, so NA fills just the column or just the row.
    const std::tuple<AttributeRelation, Rows> cases[] = {
        {exact_matches, {{1, 0, NA, 0}, {0, 1, NA, 0}, {NA, NA, NA, NA}, {0, 0, NA, 1}}},
        {difference, {{0, 3, NA, 1}, {-3, 0, NA, -2}, {NA, NA, NA, NA}, {-1, 2, NA, 0}}},
        {squared_difference, {{0, 9, NA, 1}, {9, 0, NA, 4}, {NA, NA, NA, NA}, {1, 4, NA, 0}}},
        {product, {{1, -2, NA, 0}, {-2, 4, NA, 0}, {NA, NA, NA, NA}, {0, 0, NA, 0}}},
        {identity_coefficient, {{1, -0.8f, NA, 0}, {-0.8f, 1, NA, 0}, {NA, NA, NA, NA}, {0, 0, NA, NA}}},
        {receiver, {{1, -2, NA, 0}, {1, -2, NA, 0}, {1, -2, NA, 0}, {1, -2, NA, 0}}},
        {sender, {{1, 1, 1, 1}, {-2, -2, -2, -2}, {NA, NA, NA, NA}, {0, 0, 0, 0}}},
    };
    for (const auto& [relation, expected] : cases)
        EXPECT_TRUE(has_cells(attribute_matrix(x, relation), expected)) << static_cast<int>(relation);
}

TEST(AttributeMatrix, NormalizesOverTheValidValuesByThePopulationDeviation) {
    tsvec x{1, 2, NA, 3};
    normalize_attribute(x, AttributeNormalization::center);
    EXPECT_EQ(x, (tsvec{-1, 0, NA, 1}));
    x = {2, 4, NA, 6, 8};
    normalize_attribute(x, AttributeNormalization::standardize);  // mean 5, deviation sqrt(5)
    EXPECT_FLOAT_EQ(x[1], -3 / std::sqrt(5.0f));
    EXPECT_EQ(x[3], missing_as<float>);
    // Equal values have a deviation of 0, which cannot be divided by, so they stay as they are and
    // are not even centred.
    x = {4, 4};
    normalize_attribute(x, AttributeNormalization::standardize);
    EXPECT_EQ(x, (tsvec{4, 4}));
}

class AttributeToMatrix : public CommandTest {};

TEST_F(AttributeToMatrix, ConvertsTheChosenVariableOfEveryMatrix) {
    // dept is 1, 2, 1 in the first matrix and 2, 2, 1 in the second, so ann matches cy in one and
    // bob in the other.
    write_stack("people", {{{1, 30}, {2, 40}, {1, 50}}, {{2, 0}, {2, 0}, {1, 0}}},
                {{"ann", "bob", "cy"}, {"dept", "age"}});
    const Transcript t = play(R"(
        command Attribute2Click
        set InputFn = people
        set Method = Exact Matches
        set WhichRowCol = dept
        get OutputFn
        ok)");
    EXPECT_THAT(t.values, ElementsAre("people-samedept"));
    EXPECT_EQ(read_stack("people-samedept"),
              (std::vector<Rows>{{{1, 0, 1}, {0, 1, 0}, {1, 0, 1}}, {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}}));
    EXPECT_EQ(texts_of(read_dataset("people-samedept").cdvn), (Texts{"ann", "bob", "cy"}));
    // Only the last matrix is printed.
    EXPECT_THAT(t.log(), HasSubstr("    3  cy 0 0 1 \n"));
    EXPECT_THAT(t.log(), Not(HasSubstr("    3  cy 1 0 1 \n")));
}

TEST_F(AttributeToMatrix, TakesARowOfVariablesOverTheColumns) {
    // The nodes are the five columns here. Centred on its mean 3, w2 is 2, 1, 0, -1, -2, and the
    // sender effect repeats a node's value along its row.
    write_dataset("waves", {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}}, {{"w1", "w2"}});
    play(R"(
        command Attribute2Click
        set InputFn = waves
        set RowCol = Row
        set WhichRowCol = w2
        set Method = Dup. columns (sender effect)
        set Normalization = Center (set mean to 0)
        set OutputFn = out
        ok)");
    const tsmat out = read_dataset("out");
    ASSERT_EQ(out.nr(), 5);
    EXPECT_EQ(out(1, 5), 2);
    EXPECT_EQ(out(5, 1), -2);
}

TEST_F(AttributeToMatrix, RefusesAVariableThatIsNotThere) {
    write_dataset("people", {{1, 30}, {2, 40}}, {{}, {"dept", "age"}});
    write_dataset("plain", {{1}, {2}});
    Transcript t = play("command Attribute2Click\nset InputFn = plain\nok");
    EXPECT_THAT(t.messages, ElementsAre("Choose the variable to convert."));
    t = play(R"(
        command Attribute2Click
        set InputFn = people
        set WhichRowCol = age)");
    // The dataset is rewritten while the form shows its variables.
    write_dataset("people", {{1}, {2}}, {{}, {"dept"}});
    // No dataset or variable is set here: the form still holds people and age, and must look the
    // variable up again on ok.
    t = play("command Attribute2Click\nset Method = Sum\nok");
    EXPECT_THAT(t.messages, ElementsAre("people no longer has the variable age."));
    EXPECT_FALSE(HeaderFileExists("people-sumage"));
}

class MissingRows : public CommandTest {};

TEST_F(MissingRows, BlanksTheRowsOfNodesMarkedExactlyZero) {
    write_stack("net", {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {{0, 1, 0}, {1, 0, 1}, {0, 1, 0}}});
    // Only node 2 is blanked: the NA of node 3 is not a zero. With Columns on, column 2 goes as
    // well, in both matrices.
    write_dataset("resp", {{9, 1}, {9, 0}, {9, NA}}, {{}, {"id", "answered"}});
    Transcript t = play(R"(
        command Givenonrespondersmissingrows1Click
        set InputFn = net
        set AttrFn = resp
        set Vars = answered
        set Columns = on
        ok)");
    EXPECT_EQ(read_stack("net-mr"),
              (std::vector<Rows>{{{1, NA, 3}, {NA, NA, NA}, {7, NA, 9}}, {{0, NA, 0}, {NA, NA, NA}, {0, NA, 0}}}));
    EXPECT_THAT(t.log(), HasSubstr("resp|answered"));

    // An attribute row shorter than the network leaves the later nodes valid.
    write_dataset("short", {{0.5f, 0}});
    t = play(R"(
        command Givenonrespondersmissingrows1Click
        set AttrFn = short
        set Dim = Row
        set Columns = off
        ok)");
    EXPECT_TRUE(has_cells(read_dataset("net-mr"), {{1, 2, 3}, {NA, NA, NA}, {7, 8, 9}}));
}

TEST_F(MissingRows, CopiesTheNetworkWithoutAnAttributeAndNotesATwoModeOne) {
    write_dataset("net", {{1, 2, 3}, {0, 5, 6}});
    const Transcript t = play(R"(
        command Givenonrespondersmissingrows1Click
        set InputFn = net
        set AttrFn = none
        set Columns = on
        ok
        command Givenonrespondersmissingrows1Click
        get Columns
        set AttrFn = nowhere
        ok)");
    EXPECT_THAT(t.logs.at(0), HasSubstr("Can't do corresponding columns when matrix is not square"));
    EXPECT_TRUE(has_cells(read_dataset("net-mr"), {{1, 2, 3}, {0, 5, 6}}));
    // After the run on the 2 by 3 network the form opens with Columns switched off.
    EXPECT_THAT(t.values, ElementsAre("off"));
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("nowhere")));
}

}  // namespace
}  // namespace kovalt::test
