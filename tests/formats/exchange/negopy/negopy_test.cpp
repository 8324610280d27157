/*
 * Covers the reading of Negopy names and links from strings, then the import form on two files
 * that the fixture writes. The links become a stack whose first matrix counts how often a pair
 * occurs, followed by one matrix of sums for each relation. Pairs that are out of range or
 * repeated do not stop the reading but leave notes, while a word that is no number does stop it.
 */
#include "driver/command_test.h"
#include "formats/exchange/negopy/negopy_files.h"
#include "platform/paths.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(NegopyFiles, NamesFillTheLargestNumber) {
    const tstrvec names = ReadNegopyNames("names\n1  Ann Lee \t\n7 Cy\n2 Bo\n\n", "n.nam", 1);
    // The number puts a name in its place whatever the order of the lines. 7 is the largest, so
    // there are seven names with gaps left empty, and blanks and tabs at the end are dropped.
    EXPECT_THAT(names, ElementsAre("Ann Lee", "Bo", "", "", "", "", "Cy"));
    EXPECT_THROW((void)ReadNegopyNames("names\nx Ann\n", "n.nam", 1), FileError);
    // The largest number sets the length of the list, so a huge one has to be refused before room
    // is made for it.
    EXPECT_THROW((void)ReadNegopyNames("names\n2000000000 Ann\n", "n.nam", 1), Error);
}

TEST(NegopyFiles, RepeatedPairsCountAndSumWhileOthersAreNoted) {
    // The pair 1 2 occurs twice: its count is 2 and its sums are 0.5 + 0.25 = 0.75 and 1 + 3 = 4,
    // with the extra 9 ignored. The link 3 1 takes its second value, 7, from the next line. The
    // pair 0 0 is passed over without a note.
    const NegopyLinks links =
        ReadNegopyLinks("links\n1 2 0.5 1\n0 0 9 9\n3 1 2\n  7\n12 1 4 4\n2 2 1 1\n1 2 0.25 3 9\n", "l.dat", 3, 2);
    ASSERT_EQ(links.matrices.size(), 3U);
    EXPECT_TRUE(has_cells(links.matrices[0], {{0, 2, 0}, {0, 1, 0}, {1, 0, 0}}));
    EXPECT_TRUE(has_cells(links.matrices[1], {{0, 0.75, 0}, {0, 1, 0}, {2, 0, 0}}));
    EXPECT_TRUE(has_cells(links.matrices[2], {{0, 4, 0}, {0, 1, 0}, {7, 0, 0}}));
    // The numbers in the notes count links, leaving out the heading, the pair 0 0 and the
    // continued line. So 12 1 is the third and the second 1 2 is the fifth.
    EXPECT_THAT(links.notes, ElementsAre("Node indices (12,1) out of range at line 3.",
                                         "Warning: Nodes 1 and 2 occur 2 times in file l.dat.",
                                         "         (see line number 5 in l.dat)"));

    // Without relations a line holds a pair alone, and what follows on it is no further pair.
    EXPECT_TRUE(has_cells(ReadNegopyLinks("links\n1 2 2 1\n", "l.dat", 2, 0).matrices[0], {{0, 1}, {0, 0}}));
    try {
        (void)ReadNegopyLinks("links\n1 2\n2 x\n", "l.dat", 2, 0);
        ADD_FAILURE();
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("File l.dat not a valid Negopy file. Line 3: not a valid number: x"));
    }
}

class NegopyImport : public CommandTest {
protected:
    // Both files share the name club, and the scripts give just the links file. The labels must
    // then come from club.nam.
    NegopyImport() {
        write_file("club.dat", "links\n1 2 3\n2 1 4\n");
        write_file("club.nam", "names\n1 Ann\n2 Bo\n");
    }

    Transcript import(std::string_view relations) {
        return play(fmt::format("command Negopy1Click\nset InputFn = club.dat\nset Nrelstr = {}\nok", relations));
    }
};

TEST_F(NegopyImport, SavesTheCountsAndEachRelation) {
    const std::string log = import("1").log();
    EXPECT_THAT(log, HasSubstr("Number of relations:"));
    EXPECT_THAT(log, HasSubstr("Relation #1"));
    const std::vector<Rows> matrices = read_stack("club");
    // The first matrix holds the counts, 1 for each pair, and the second the values 3 and 4.
    EXPECT_EQ(matrices, (std::vector<Rows>{{{0, 1}, {1, 0}}, {{0, 3}, {4, 0}}}));
    EXPECT_THAT(read_dataset("club").mdvn, ElementsAre("Overall", "Relation #1"));
    EXPECT_THAT(read_dataset("club").cdvn, ElementsAre("Ann", "Bo"));
}

TEST_F(NegopyImport, RefusesTheCountOfRelationsBeforeReading) {
    // 26 is one above the limit and -1 is below the range, so both ends are tried.
    EXPECT_THAT(import("26").messages, ElementsAre("This procedure can only handle up to 25 relations."));
    EXPECT_THAT(import("-1").messages, ElementsAre(HasSubstr("cannot be negative")));
    EXPECT_THAT(import("two").messages, ElementsAre(HasSubstr("two")));
    // A count that is no number ends the import, as Cancel does.
    EXPECT_THROW(import("two\nok\nget InputFn"), std::exception);
    // None of the refused counts may leave a dataset behind.
    EXPECT_FALSE(file_exists("club.##h"));
}

}  // namespace
}  // namespace kovalt::test
