/*
 * Plays the film commands on a small persons-by-films dataset named ab and checks both the log
 * text and the datasets left behind. The first test plays the preparing commands in turn and then
 * reads their output, the second writes sample and seq by hand so that the measures run on known
 * input, and the third runs the measures with no data.
 */
#include "base/text_file.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class FilmTools : public CommandTest {};

TEST_F(FilmTools, PrepareSamplesYearsAndHeads) {
    write_dataset("ab", {{1, 0, 1}, {1, 1, 0}, {0, 0, 1}, {0, 1, 0}},
                  {.rows = {"Ann", "Bob", "Cy", "Dee"}, .columns = {"Alpha1970", "K79-12", "Beta1975"}});
    write_lines("execs.txt", {"Bob", "Zed"});
    // The expected text runs straight from Alpha1970 to Beta1975, so K79-12, the column between
    // them, must not be listed there.
    EXPECT_THAT(play("command Clean1Click").log(),
                HasSubstr("197| Alpha1970\n197| Beta1975\n----------------------\n"));
    EXPECT_THAT(play("command MakeSample1Click").log(), HasSubstr("\n1\n"));
    // The last four characters of K79-12 are 9-12, which is no year. The command reports the film
    // and still saves, with 0 in its place in seq.
    EXPECT_THAT(play("command MakeSequence1Click").log(), HasSubstr("Error:  Film #2:K79-12|9-12\nsaved year sort"));
    const std::string heads = play("command MakeExecSample1Click").log();
    EXPECT_THAT(heads, HasSubstr("error: 0 Zed\n1\n"));
    EXPECT_THAT(heads, testing::Not(HasSubstr("KOVALT")));  // no footer

    EXPECT_THAT(read_lines("sample.txt"), ElementsAre("K79-12"));
    const tsmat sample = read_dataset("sample");
    EXPECT_TRUE(has_cells(sample, {{2}}));
    EXPECT_THAT(sample.rdvn, ElementsAre("K79-12"));
    EXPECT_EQ(stored_type("sample"), datatype::smallintdt);
    const tsmat seq = read_dataset("seq");
    EXPECT_TRUE(has_cells(seq, {{1970}, {0}, {1975}}));
    EXPECT_THAT(seq.cdvn, ElementsAre("Seq"));
    EXPECT_TRUE(has_cells(read_dataset("head"), {{2}}));
    // Bob is row 2 of ab, so head holds the number 2 and headind flags the second of four persons.
    // Zed matches no row and enters neither.
    EXPECT_TRUE(has_cells(read_dataset("headind"), {{0}, {1}, {0}, {0}}));
}

TEST_F(FilmTools, InternalMeasuresDescribeEachCrewsEarlierWork) {
    // Films: two early ones, two of 1979 and a later one with a single member.
    write_dataset("ab", {{1, 1, 1, 0, 0}, {1, 0, 1, 1, 0}, {0, 1, 1, 0, 0}, {0, 0, 0, 1, 1}},
                  {.rows = {"Ann", "Bob", "Cy", "Dee"}, .columns = {"Alpha", "Beta", "Gamma", "Delta", "Solo"}});
    // The sample holds column numbers of ab, so 3, 4 and 5 pick Gamma, Delta and Solo, and
    // internals gets its rows in that order.
    write_dataset("sample", {{3}, {4}, {5}});
    // Gamma's own column joins all three of its members and would make its density 100. The
    // expected 200 / 3 counts two of three pairs, from the films of 1970 and 1975.
    write_dataset("seq", {{1970}, {1975}, {1979}, {1979}, {1980}});
    const Transcript t = play("command InternalMeasures1Click");
    EXPECT_THAT(t.log(), HasSubstr("loaded main dataset: 4 persons by 5 films.\n3 films in the present-day sample."));
    // Delta's two members never met, and as no path joins them they count as two steps apart.
    EXPECT_THAT(t.log(), HasSubstr(" 2 4 2\n2 0.000000E+00 1.000000E+00\n"));
    const tsmat internals = read_dataset("internals");
    EXPECT_THAT(internals.rdvn, ElementsAre("Gamma", "Delta", "Solo"));
    EXPECT_THAT(internals.cdvn, ElementsAre("Size", "Density", "AvgTie", "CloseTies", "Collab", "Concent"));
    // Gamma: Ann met Bob on Alpha and Cy on Beta; four appearances on two films.
    EXPECT_TRUE(
        has_cells(internals, {{3, 200 / 3., 2 / 3., 100, 50, 200 / 3.}, {2, 0, 0, 0, 0, 0}, {1, NA, NA, NA, NA, NA}}));
}

TEST_F(FilmTools, EndWithAMessageWithoutTheirData) {
    EXPECT_THAT(play("command InternalMeasures1Click").messages, ElementsAre(HasSubstr("ab")));
    EXPECT_FALSE(HeaderFileExists("internals"));
}

}  // namespace
}  // namespace kovalt::test
