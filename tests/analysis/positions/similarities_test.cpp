/*
 * Plays the two commands that compare rows, columns or whole matrices, and checks the saved
 * results against values worked out by hand. The fixture has one helper per command; both put the
 * options between the input and the closing ok. The output name is built from the input:
 * SimilaritiesDistances1Click adds the measure and a letter for the mode, as in wide-Pea-R, and
 * Dissimilarities1Click adds the measure alone, as in m-EucDis.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Similarities : public CommandTest {
protected:
    Transcript similarities(const std::string& input, const std::string& options = "") {
        return play(fmt::format("command SimilaritiesDistances1Click\nset Inputfn = {}\n{}\nok", input, options));
    }
    Transcript dissimilarities(const std::string& input, const std::string& options = "") {
        return play(fmt::format("command Dissimilarities1Click\nset Inputfn = {}\n{}\nok", input, options));
    }
};

TEST_F(Similarities, RowsOfATwoModeDatasetAreCorrelated) {
    // Row b is twice row a, so they correlate at 1; row c falls as a rises, which gives -1.
    write_dataset("wide", {{1, 2, 3, 4}, {2, 4, 6, 8}, {4, 3, 2, 1}}, {{"a", "b", "c"}, {"w", "x", "y", "z"}});
    const Transcript t = similarities("wide");
    EXPECT_THAT(t.log(), HasSubstr("Measure:                                Pearson correlation\n"
                                   "Mode:                                   Rows\n"
                                   "Diagonal valid?:                        YES\n"));
    const tsmat result = read_dataset("wide-Pea-R");
    EXPECT_TRUE(has_cells(result, {{1, 1, -1}, {1, 1, -1}, {-1, -1, 1}}));
    EXPECT_EQ(texts_of(result.cdvn), (Texts{"a", "b", "c"}));
}

TEST_F(Similarities, ChoosingADistanceClearsTheSimilaritiesAndNamesTheOutput) {
    write_dataset("two", {{0, 3}, {4, 0}});
    // The two get lines run after the distance is chosen, and their answers arrive in t.values in
    // that order. With the diagonal on, the rows (0, 3) and (4, 0) differ by 4 and 3, so the
    // distance is 5.
    const Transcript t =
        similarities("two", "set DisMeasure = Euclidean distance\nget SimMeasure\nget Outputfn\nset pDiagonal = on");
    EXPECT_THAT(t.values, ElementsAre("", "two-Euc-R"));
    EXPECT_TRUE(has_cells(read_dataset("two-Euc-R"), {{0, 5}, {5, 0}}));
    // Without the diagonal each pair is compared where neither row meets it, and the distance is scaled up to both.
    similarities("two", "set pDiagonal = off\nset pMode = Columns");
    // With two nodes, leaving out both diagonal positions leaves no cell to compare, so the pair
    // is missing and not 0. The second play sets no measure: the Euclidean distance chosen in the
    // first still holds, as the name shows.
    EXPECT_TRUE(has_cells(read_dataset("two-Euc-C"), {{0, NA}, {NA, 0}}));
}

TEST_F(Similarities, EachMatrixIsComparedByItsOwnColumns) {
    write_stack("stack", {{{1, 0, 1}, {0, 1, 0}}, {{1, 1, 0}, {1, 1, 0}}}, {.matrices = {"P", "Q"}});
    similarities("stack", "set SimMeasure = Matches\nset pMode = Columns");
    // In P columns 1 and 3 are both (1, 0) and match fully, while column 2 is (0, 1) and matches
    // neither. In Q columns 1 and 2 agree and column 3 differs in both cells.
    EXPECT_THAT(read_stack("stack-Mat-C"),
                ElementsAre(Rows{{1, 0, 1}, {0, 1, 0}, {1, 0, 1}}, Rows{{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}));
}

TEST_F(Similarities, MatricesAreComparedWithoutTheirDiagonals) {
    // The diagonals differ, but only the six cells off them count.
    const Rows a = {{0, 1, 0}, {1, 0, 1}, {0, 0, 0}}, b = {{9, 1, 0}, {1, 9, 1}, {0, 0, 9}};
    const Rows c = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}};
    write_stack("three", {a, b, c}, {.matrices = {"A", "B", "C"}});
    similarities("three", "set SimMeasure = Matches\nset pMode = Matrices");
    const tsmat result = read_dataset("three-Mat-M");
    // A and C agree in three of the six cells, (2,1), (2,3) and (3,2), hence 0.5.
    EXPECT_TRUE(has_cells(result, {{1, 1, 0.5}, {1, 1, 0.5}, {0.5, 0.5, 1}}));
    EXPECT_EQ(texts_of(result.rdvn), (Texts{"A", "B", "C"}));
}

TEST_F(Similarities, AnInputThatCannotBeReadIsNamedAndNothingIsSaved) {
    for (const std::string command : {"SimilaritiesDistances1Click", "Dissimilarities1Click"}) {
        const Transcript t = play(fmt::format("command {}\nset Inputfn = absent\nok", command));
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr("absent")));
        // This is the name a default run of the first command would have given its result.
        EXPECT_FALSE(HeaderFileExists("absent-Pea-R"));
    }
}

TEST_F(Similarities, DissimilaritiesLeaveTheDiagonalsPositionsOut) {
    write_dataset("m", {{0, 1, 5}, {2, 0, 7}, {3, 4, 0}});
    const Transcript t = dissimilarities("m");
    // No option is set here, so the default of this command leaves the diagonal out, while the
    // other command counts it by default.
    EXPECT_THAT(t.log(), HasSubstr("Diagonal valid?:                        NO\n"));
    // Rows 1 and 2 meet only in column 3, rows 1 and 3 in column 2, rows 2 and 3 in column 1.
    EXPECT_TRUE(has_cells(read_dataset("m-EucDis"), {{0, 2, 3}, {2, 0, 1}, {3, 1, 0}}));

    // The first cells match and the second don't, so one of two is a non-match: 0.5.
    write_dataset("pair", {{1, 2}, {1, 3}});
    dissimilarities("pair", "set pMeasure = Proportion of non-matches\nset pDiagonal = on");
    EXPECT_TRUE(has_cells(read_dataset("pair-PDifDis"), {{0, 0.5}, {0.5, 0}}));
    // Values within 1E-7 of each other match here.
    write_dataset("near", {{1, 0}, {1, 1e-8}});
    dissimilarities("near", "set pMeasure = Proportion of non-matches\nset pDiagonal = on");
    EXPECT_TRUE(has_cells(read_dataset("near-PDifDis"), {{0, 0}, {0, 0}}));
}

}  // namespace
}  // namespace kovalt::test
