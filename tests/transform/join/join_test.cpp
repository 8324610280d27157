/*
 * Joins datasets by columns, rows or matrices through Join1Click and checks the merged cells and
 * the labels made from file names. Files are picked by moving names from the list of the current
 * folder to the chosen list, so the order of the moves is the order in the result. The helper adds
 * the dimension, the destination "joined" and ok after those moves.
 */
#include "driver/command_test.h"
#include "platform/paths.h"
#include "storage/dataset_files.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class JoinOld : public CommandTest {
protected:
    // The picks are script lines that run before the dimension is set; the afterwards lines reach
    // the dialog only if the join was refused.
    Transcript join(const std::string& picks, const std::string& dimension, const std::string& afterwards = "") {
        return play(fmt::format("command Join1Click\n{}\nset Dimension = {}\nset Destination = joined\nok\n{}", picks,
                                dimension, afterwards));
    }
};

TEST_F(JoinOld, ColumnsAreNamedByFileAndRepeatsNumbered) {
    ASSERT_TRUE(create_folders("other"));
    write_dataset("a", Rows{{1, 2}, {3, 4}}, {.rows = {"r1", "r2"}, .columns = {"x", "y"}});
    write_dataset("b", Rows{{5}, {6}});
    write_dataset("other/a", Rows{{7, 8}, {9, 0}}, {.columns = {"x", "y"}});
    const Transcript t =
        join("set Available = a|b\nclick MoveRight\nset Folder = " + current_folder() + "/other\nclick MoveAllRight",
             "Columns");
    EXPECT_THAT(t.messages, ElementsAre());
    EXPECT_THAT(t.log(), HasSubstr("Merged dataset saved as joined"));
    const tsmat joined = read_dataset("joined");
    // Unlabelled columns use their number, giving b-1. The second file called a would repeat a-x
    // and a-y, so its labels get a 2.
    EXPECT_EQ(texts_of(joined.cdvn), (Texts{"a-x", "a-y", "b-1", "a-x2", "a-y2"}));
    // Only the first dataset has row labels, and they serve for the whole result.
    EXPECT_EQ(texts_of(joined.rdvn), (Texts{"r1", "r2"}));
    EXPECT_EQ(rows_of(joined), (Rows{{1, 2, 5, 7, 8}, {3, 4, 6, 9, 0}}));
}

TEST_F(JoinOld, RowsOfAnotherWidthAreRefusedAndEachNameKeepsItsFolder) {
    ASSERT_TRUE(create_folders("other"));
    write_dataset("a", Rows{{1, 2}}, {.rows = {"p"}});
    write_dataset("other/a", Rows{{7, 8}});
    write_dataset("wide", Rows{{1, 2, 3}});
    const std::string data = current_folder();
    // One row of two cells cannot be stacked on one of three.
    const Transcript refused = join("set Available = a|wide\nclick MoveRight", "Rows", "get Destination");
    EXPECT_THAT(refused.messages, ElementsAre(HasSubstr("does not have the same dimensions")));
    EXPECT_FALSE(HeaderFileExists("joined"));

    // Clearing the chosen list first keeps the refused picks out of this run. The same name is
    // then picked in two folders, and the cells 7 8 prove that the second pick was read from
    // "other".
    join("click MoveAllLeft\nset Available = a\nclick MoveRight\nset Folder = " + data +
             "/other\n"
             "set Available = a\nclick MoveRight\nset Prefix = off",
         "Rows");
    const tsmat joined = read_dataset("joined");
    EXPECT_EQ(rows_of(joined), (Rows{{1, 2}, {7, 8}}));
    // With the prefix off, p stays as it is, but an unlabelled row still takes its file's name and
    // number.
    EXPECT_EQ(texts_of(joined.rdvn), (Texts{"p", "a-1"}));
}

TEST_F(JoinOld, MatricesAreLabelledByFileOrCutPrefixAndNumber) {
    write_stack("alongfilename", {{{1}}, {{2}}});
    write_dataset("single", Rows{{3}});
    join("set Available = alongfilename|single\nclick MoveRight", "Matrices");
    // The file name is cut to ten characters before the matrix number is added. A file with one
    // matrix gets its name alone.
    EXPECT_EQ(texts_of(read_dataset("joined").mdvn), (Texts{"alongfilen1", "alongfilen2", "single"}));
    EXPECT_EQ(read_stack("joined"), (std::vector<Rows>{{{1}}, {{2}}, {{3}}}));
}

TEST_F(JoinOld, ADoubleClickOnTheDestinationOffersTheSingleFileForm) {
    write_dataset("a", Rows{{1}});
    // The choose line comes before the click because it supplies the answer to the file dialog
    // that the click opens.
    const Transcript browsed = play("command Join1Click\nchoose plain\nclick DestinationBrowse\nget Destination");
    EXPECT_THAT(browsed.values, ElementsAre(testing::EndsWith("plain")));

    const Transcript t = play(
        "command Join1Click\nset Available = a\nclick MoveRight\nchoose merged\ndoubleclick Destination\n"
        "get Destination\nok");
    // Only the double click adds the extension; the browse button above left the name plain.
    EXPECT_THAT(t.values, ElementsAre(testing::EndsWith("merged.kov")));
    EXPECT_THAT(t.log(), HasSubstr("merged.kov"));
    EXPECT_TRUE(files_to_read("merged.kov")->is_single_file());
}

}  // namespace
}  // namespace kovalt::test
