/*
 * Drives the commands that are typed as lines of their own instead of as assignments: display,
 * settings, folders, lookup, unpacking, the grid editor, and the network tests built on random
 * samples. shown_by gives the text a line prints, type and play also give messages and windows,
 * and play can first queue answers for a dialog. Many commands save datasets under fixed names,
 * which the tests read back after the line has run. Settings, the current folder and the clock
 * seed outlive a single line, so the order of lines within a test matters.
 */
#include "algebra/algebra_test.h"
#include "base/settings.h"
#include "numeric/random/generators.h"
#include "platform/clock.h"
#include "support/other_user.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;
using WindowCommands = AlgebraTest;

TEST_F(WindowCommands, DisplayEachMatrixUnderItsLabel) {
    // The numbered heading appears when there is more than one matrix, so a single matrix must
    // come without it.
    write_dataset("one", {{1, 2}});
    write_stack("three", {{{1}}, {{2}}, {{3}}}, {.matrices = {"p", "q", "r"}});
    EXPECT_THAT(shown_by("dsp one"), Not(HasSubstr("[1] ")));
    const std::string shown = shown_by("dsp three");
    EXPECT_THAT(shown, HasSubstr("[1] p\n"));
    EXPECT_THAT(shown, HasSubstr("[3] r\n"));
    EXPECT_THAT(shown, HasSubstr("Running time:"));
    EXPECT_THAT(shown_by("display nosuch"), HasSubstr("Nada. Zippo. You sure you know what you're doing?"));
    EXPECT_THAT(shown_by("dir"), HasSubstr("Nada. Zippo."));  // the picker is cancelled
    // The star asks for the file through the picker, so the choice has to be queued before the
    // command runs.
    EXPECT_THAT(play("choose three.##h\nalgebra dsp *").logs.at(0), HasSubstr("[2] q\n"));
}

TEST_F(WindowCommands, DecimalsAndWidthTakeTheLeadingDigits) {
    // Reading stops at the first character that is not a digit, so 2A counts as 2, and an argument
    // without digits, or none, gives 0.
    const std::pair<const char*, int> cases[] = {{"dec 2", 2}, {"dec 2A", 2}, {"decimals ABC", 0}, {"d", 0}};
    for (const auto& [line, decimals] : cases) {
        type(line);
        EXPECT_EQ(settings.Decimals, decimals) << line;
    }
    type("wid 7");
    EXPECT_EQ(settings.ColumnWidth, 7);
    // One decimal has to be set before the display below, where 0.26 then shows as 0.3.
    type("dec 1");
    write_dataset("x", {{0.26}});
    EXPECT_THAT(shown_by("dsp x"), HasSubstr("0.3"));
}

TEST_F(WindowCommands, TimeCountsFromThePreviousTime) {
    // The first call has nothing to count from, so it prints no elapsed part. The second must
    // follow it directly in this order to show one.
    EXPECT_THAT(shown_by("time"), Not(HasSubstr(" | ")));
    EXPECT_THAT(shown_by("time"), testing::ContainsRegex(" \\| [0-9]+\n$"));
}

TEST_F(WindowCommands, ChangeFolderSaysWhereItIs) {
    const std::string here = current_folder();
    ASSERT_TRUE(create_folders("sub"));
    EXPECT_THAT(shown_by("cd sub"), StartsWith("New drive/directory is " + current_folder()));
    // The folder is checked as well as the message, since the command could report a change
    // without making it.
    EXPECT_EQ(current_folder(), here + "/sub");
    EXPECT_THAT(shown_by("cd nowhere"), StartsWith("Drive/directory remains " + current_folder()));
    EXPECT_THAT(shown_by("cd .."), StartsWith("New drive/directory is " + here + "\n"));
    EXPECT_THAT(shown_by("cd /"), StartsWith("New drive/directory is /\n"));
    // The current folder removed meanwhile is named as it was, and its folder is the way out.
    ASSERT_TRUE(create_folders(here + "/gone"));
    EXPECT_THAT(shown_by("cd " + here + "/gone"), StartsWith("New drive/directory is " + here + "/gone\n"));
    std::filesystem::remove(here + "/gone");
    EXPECT_THAT(shown_by("cd nowhere"), StartsWith("Drive/directory remains " + here + "/gone\n"));
    EXPECT_THAT(shown_by("cd .."), StartsWith("New drive/directory is " + here + "\n"));
    EXPECT_EQ(current_folder(), here);
}

TEST_F(WindowCommands, ChangeFolderFollowsNoLinkOfAnotherUserInAFolderThatOthersMayWrite) {
    // Making a link as a different user needs rights that not every test run has, so the test is
    // skipped without them.
    if (!may_act_as_another_user()) GTEST_SKIP() << no_other_user;
    namespace fs = std::filesystem;
    const std::string here = current_folder(), secret = fs::path(here).parent_path() / "home/private";
    fs::permissions("..", fs::perms(0755));
    ASSERT_TRUE(create_folders("share") && create_folders(secret));
    // Everyone may write in share, which lets the other user put a link there. The target stays
    // closed to that user through mode 0700, but is open to the user running the test.
    fs::permissions("share", fs::perms(0777));
    fs::permissions(secret, fs::perms(0700));
    // The 7 is a marker: if the folder change followed the link, the later assignment to x would
    // overwrite it.
    write_dataset(secret + "/x", {{7}});
    EXPECT_EQ(as_another_user([&secret] {
                  fs::create_symlink(secret, "share/week2");
                  return std::string();
              }),
              "");
    const std::string shown = shown_by("cd " + here + "/share/week2");
    EXPECT_THAT(shown, HasSubstr(fmt::format("Unable to enter {}/share/week2: it is a link that user number {} made "
                                             "in a folder that others may write",
                                             here, another_user())));
    EXPECT_THAT(shown, HasSubstr("Drive/directory remains " + here + "\n"));
    // The same name x is now written from the folder the command stayed in. The 7 must survive in
    // the private folder and the identity matrix must land here.
    type("x = id(3)");
    EXPECT_TRUE(has_cells(read_dataset(secret + "/x"), {{7}}));
    EXPECT_TRUE(has_cells(read_dataset("x"), {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
}

TEST_F(WindowCommands, LookupCutsTheMasterDownToTheSmallOnesRows) {
    // The small dataset asks for cy, zed and al. zed, its second row, is not in the master and is
    // reported with that position. The selection vector follows the master's rows al, bo, cy,
    // giving 1, 0, 1, while the cut-down master follows the small dataset's order, so cy comes
    // before al.
    write_dataset("s", {{0}, {0}, {0}}, {{"cy", "zed", "al"}});
    write_dataset("m", {{1, 1}, {2, 2}, {3, 3}}, {{"al", "bo", "cy"}});
    const std::string shown = shown_by("lookup s m");
    EXPECT_THAT(shown, HasSubstr("error: zed: 2\n"));
    EXPECT_THAT(shown, HasSubstr("Selection vector saved as dataset selected"));
    EXPECT_THAT(shown, HasSubstr("kovalt"));
    EXPECT_TRUE(has_cells(read_dataset("selected"), {{1}, {0}, {1}}));
    const tsmat cut = read_dataset("smallM");
    EXPECT_TRUE(has_cells(cut, {{3, 3}, {1, 1}}));
    EXPECT_EQ(texts_of(cut.rdvn), (Texts{"cy", "al"}));
    EXPECT_THAT(shown_by("lookup"), HasSubstr("Syntax is lookupids <smallfile> <masterfile> [<cutdownmasterfile>]"));
}

TEST_F(WindowCommands, Lambda4IsARingTiedTwoAndThreeStepsAhead) {
    const std::string shown = shown_by("lambda4");
    EXPECT_THAT(shown, StartsWith("LAMBDA4"));
    EXPECT_THAT(shown, HasSubstr("\n  2    4\n  2    5\n  2   34\n  3    1\n"));
    const tsmat ring = read_dataset("lambda4");
    int ties = 0;
    for (int i = 1; i <= 35; ++i) {
        for (int j = 1; j <= 35; ++j) {
            EXPECT_EQ(ring(i, j), ring(j, i));
            // The step is counted forwards around the ring of 35, and adding 35 keeps it from
            // going negative: from 34 to 2 it is 3, and from 2 to 34 it is 32. Steps 32 and 33 are
            // therefore the ties 3 and 2 back, which the symmetry check also demands.
            const int step = (j - i + 35) % 35;
            if (step == 2 || step == 3 || step == 32 || step == 33) {
                // Tie values are at least 1 and below 2, so the test asks for the range and not
                // for one number.
                EXPECT_TRUE(ring(i, j) >= 1 && ring(i, j) < 2) << i << " " << j;
                ++ties;
            } else {
                EXPECT_EQ(ring(i, j), 0);
            }
        }
    }
    // Two ties ahead and two back for each of the 35 nodes make 140 filled cells, which rules out
    // an empty result passing the loop.
    EXPECT_EQ(ties, 4 * 35);
}

TEST_F(WindowCommands, UnpackNamesEachMatrixSafelyAndApart) {
    // The slash becomes an underscore, so the name cannot lead out of the folder. Names that
    // differ in capitals alone count as equal, so the second twin gets its matrix number, TWIN-3.
    // A matrix called like the input becomes pack-4, or it would overwrite the dataset being
    // unpacked.
    write_stack("pack", {{{1}}, {{2}}, {{3}}, {{4}}}, {.matrices = {"../up", "twin", "TWIN", "pack"}});
    const Transcript t = type("unpack pack");
    EXPECT_EQ(t.messages, Texts{});
    EXPECT_THAT(shown_by("dsp pack"), HasSubstr("[4] pack"));  // the input is whole
    const std::pair<const char*, float> cases[] = {{".._up", 1}, {"twin", 2}, {"TWIN-3", 3}, {"pack-4", 4}};
    for (const auto& [name, value] : cases) EXPECT_TRUE(has_cells(read_dataset(name), {{value}})) << name;
    EXPECT_FALSE(file_exists("../up.##h"));
}

TEST_F(WindowCommands, GridWordsOpenTheGridEditorOnTheFile) {
    write_stack("pair", {{{0.5, NA}, {NA, 2}}, {{NA, 0.5}, {3, NA}}}, {.matrices = {"one", "two"}});
    EXPECT_THAT(type("grid pair").windows, testing::Contains("  Matrix Editor"));
    // The queued choice names the file that Save all writes. Comparing the copy with the original
    // cell by cell works for missing cells too, because NA is an ordinary number that equals
    // itself.
    play("choose copy\nclick Save all");
    EXPECT_EQ(read_stack("copy"), read_stack("pair"));
    EXPECT_THAT(type("loadexcel nosuch").messages, ElementsAre(HasSubstr("NOSUCH.xls")));
}

TEST_F(WindowCommands, ClumpinessOfCliquesStarsAndEmptyNetworks) {
    // In the complete network every adjacent pair shares its other neighbours, and in the star
    // none does: the centre and a leaf have no neighbour in common. The empty network has no pair
    // to judge, so it must not be reported as 0.
    write_dataset("complete", network(4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
    write_dataset("star", network(4, {{1, 2}, {1, 3}, {1, 4}}));
    write_dataset("empty", network(3, {}));
    // 1 -> 2 -> 3 and 1 -> 3, 4 -> 3: pair (1, 2) at distance 1 shares 3; (1, 4) is unreachable.
    write_dataset("arcs", network(4, {{1, 2}, {2, 3}, {1, 3}, {4, 3}}, Ties::directed));
    const std::pair<const char*, const char*> cases[] = {{"ci complete", "Clumpiness is:   1.000"},
                                                         {"ci star", "Clumpiness is:   0.000"},
                                                         {"ci arcs", "Clumpiness is:   1.000"}};
    for (const auto& [line, expected] : cases) EXPECT_THAT(shown_by(line), StartsWith(expected)) << line;
    EXPECT_THAT(shown_by("ci empty"), Not(HasSubstr("0.000")));
    EXPECT_THAT(shown_by("ci"), HasSubstr("Syntax is CI <dataset>"));
}

TEST_F(WindowCommands, Dist1ComparesTheObservedNetworkWithRandomOnes) {
    // A star of ties of 2: every cell above 0 is a tie. Its distances are 1 from the centre and 2 between leaves;
    // its spectrum and degrees are those of the values.
    tsmat star = network(4, {{1, 2}, {1, 3}, {1, 4}});
    for (float& cell : star.cells()) cell *= 2;
    write_dataset("star", star);
    const std::string shown = shown_by("dist1 star 1");
    EXPECT_THAT(shown, StartsWith("Nties = 3\n"));
    EXPECT_THAT(shown, HasSubstr("dist: 1.5\n"));
    EXPECT_THAT(shown, HasSubstr("Avg. Distance: 1.5000\nSD of Distance: 0.5000\n"));
    EXPECT_THAT(shown, HasSubstr("Sample size: 1\n"));
    EXPECT_THAT(shown, HasSubstr("Proportion with equally small avg. distance: 1.0000\n"));
    // The star has largest eigenvalue sqrt(3), doubled by the ties of 2. The fifth cell is the
    // deviation of the degrees 6, 2, 2, 2 around 3, sqrt(12 / 4), the same as 2 * sqrt(0.75). The
    // last is the average distance: three pairs at 1 and three at 2 give 9 / 6 = 1.5.
    EXPECT_TRUE(has_cells(read_dataset("distances"), {{2 * std::sqrt(3.0), 0, 2, 0, 2 * std::sqrt(0.75), 1.5}}));

    // Random graphs of three ties on four nodes: stars, paths and triangles with an isolate. The connected observed
    // star is one of the stars among the rows, and counts once.
    const std::string random = shown_by("dist1 star 200");
    // The best average is a star's 1.5 and the worst a path's, (3 * 1 + 2 * 2 + 3) / 6 = 1.6667.
    EXPECT_THAT(random, HasSubstr("Best avg. distance: 1.5000 1.5000"));
    EXPECT_THAT(random, HasSubstr("Worst Avg. Distance: 1.6667\n"));
    EXPECT_THAT(random, HasSubstr("Number of matrices with smaller distance: 0\n"));
    const tsmat rows = read_dataset("distances");
    int stars = 0;
    // Comparing floats exactly is sound here because 1.5 has an exact binary form.
    for (int r = 1; r <= rows.nr(); ++r) stars += rows(r, 6) == 1.5F ? 1 : 0;
    EXPECT_THAT(random, HasSubstr("Proportion with equally small avg. distance: " +
                                  FloatToStrDecimals(static_cast<double>(stars) / rows.nr(), 4) + "\n"));

    // Unseeded, the random observed network would be the first five pairs: the star around node 1.
    reset_generators();
    fix_clock_seed(3);
    // A star on six nodes has 5 pairs at distance 1 and 10 at distance 2, an average of 25 / 15 =
    // 1.6667, the figure that must not appear.
    EXPECT_THAT(shown_by("dist1 RANDOM 6 5 1"), Not(HasSubstr("Avg. Distance: 1.6667\n")));
    // The fixed seed stays in force until it is cleared, so it is given back before later tests
    // draw numbers.
    fix_clock_seed(std::nullopt);

    // The subtractive generator restarts from a seed drawn after the clock's, whatever it drew before.
    fix_clock_seed(17);
    const auto march_after_dist1 = [&] {
        type("dist1 star 1");
        return value_of("march(6 4 0.5 0.5 5)")(1, 1);
    };
    const float first_march = march_after_dist1();
    // The second call starts after a march run has drawn from the generator, so an equal result
    // shows that dist1 set it back to the same state.
    EXPECT_EQ(march_after_dist1(), first_march);
    fix_clock_seed(std::nullopt);

    write_dataset("empty", network(3, {}));
    // Three nodes without ties cannot be connected, so none of the five random networks enters the
    // sample.
    EXPECT_THAT(shown_by("dist1 empty 5"), HasSubstr("Sample size: 0\n"));
    EXPECT_THAT(shown_by("dist1 random 4 7 5"), HasSubstr("ERROR: 4 nodes have only 6 pairs for 7 ties."));
    // All 15 pairs of six nodes are tied here, the largest number still accepted.
    EXPECT_THAT(shown_by("dist1 RANDOM 6 15 2"), HasSubstr("OBSERVED DATA (RANDOM)\n# of vertices: 6\n"));
    EXPECT_THAT(shown_by("dist1 star"), HasSubstr("Not a valid integer: "));
    EXPECT_THAT(shown_by("dist1"), HasSubstr("Syntax is DIST1 <datasetname> <# graphs>"));
}

TEST_F(WindowCommands, Dist1CountsEqualAveragesAsEqual) {
    // Ten nodes and 24 ties, with a node tied to every other: 24 pairs at distance 1 and 21 at distance 2, the least
    // average, 66/45, that 24 ties allow. Every connected sample of diameter 2 equals it however its distances were
    // summed, and none is smaller.
    std::vector<std::pair<int, int>> ties;
    // The three loops add 9 ties from node 1, 8 between neighbours and 7 between nodes two apart,
    // 24 in all.
    for (int j = 2; j <= 10; ++j) ties.emplace_back(1, j);
    for (int i = 2; i <= 9; ++i) ties.emplace_back(i, i + 1);
    for (int i = 2; i <= 8; ++i) ties.emplace_back(i, i + 2);
    write_dataset("g", network(10, ties));
    for (const int seed : {5, 11}) {
        fix_clock_seed(seed);
        const std::string shown = shown_by("dist1 g 50");
        EXPECT_THAT(shown, HasSubstr("Number of matrices with smaller distance: 0\n")) << seed;
        // No sample beat the observed average, so no best network may be saved. A sum that
        // differed by rounding would wrongly create this dataset.
        EXPECT_FALSE(exists("distbest1")) << seed;
        const tsmat rows = read_dataset("distances");
        int equal = 0;
        // Row 1 is the observed network. It counts as equal to itself, so the count must exceed 1
        // to show that a sample tied with it too.
        for (int r = 1; r <= rows.nr(); ++r) {
            EXPECT_GE(rows(r, 6), rows(1, 6));
            equal += rows(r, 6) == rows(1, 6) ? 1 : 0;
        }
        EXPECT_GT(equal, 1) << seed;
        EXPECT_THAT(shown, HasSubstr("Proportion with equally small avg. distance: " +
                                     FloatToStrDecimals(static_cast<double>(equal) / rows.nr(), 4) + "\n"));
    }
    fix_clock_seed(std::nullopt);
}

TEST_F(WindowCommands, DensityTestsResampleNodes) {
    write_dataset("full", {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}});
    write_dataset("none", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    // Every resample of a network of one value has its density: no spread, and no difference as large.
    const std::string one = shown_by("density1 full 0.5 10");
    EXPECT_THAT(one, HasSubstr("Density of FULL is: 1.0000\nDifference is: 0.5000\n"));
    EXPECT_THAT(one, HasSubstr("Number of bootstrap samples: 10\n"));
    EXPECT_THAT(one, Not(HasSubstr("z-score")));
    // The observed network counts as one case: no resample is as extreme, which gives (0 + 1) /
    // (10 + 1) = 0.0909. The paired test below gives (0 + 1) / (9 + 1) = 0.1 in the same way.
    EXPECT_THAT(one, HasSubstr("Proportion of differences as large as observed: 0.0909\n"));
    EXPECT_THAT(one, HasSubstr("kovalt"));

    const std::string two = shown_by("density2 full none 9");
    EXPECT_THAT(two, HasSubstr("Difference in density is: 1.0000\n"));
    EXPECT_THAT(two, HasSubstr("Average bootstrap difference: 1.0000\n"));
    EXPECT_THAT(two, HasSubstr("Proportion of differences as large as observed: 0.1000\n"));
    // Without any resample the proportion is shown as missing, not as the 1 / 1 that the observed
    // case alone would give.
    EXPECT_THAT(shown_by("density2 full none 0"),
                HasSubstr("Proportion of differences as large as observed: " + settings.missing_text + "\n"));

    // Where a node is drawn twice, the paired test gives both cells of a redrawn pair the value of one of them, so
    // a single arc can fill both directions or neither; the one-sample test keeps the pair's two cells.
    write_dataset("arc", {{0, 1}, {0, 0}});
    write_dataset("nil", {{0, 0}, {0, 0}});
    // Drawing the same node twice gives ARC a density of 1 or 0 instead of 0.5, so over 50
    // resamples the error is above 0. In the one-sample test each draw keeps one filled cell of
    // two, so the density stays 0.5 and the error is exactly 0.
    EXPECT_THAT(shown_by("density2 arc nil 50"),
                Not(HasSubstr("Estimated bootstrap standard error for density of ARC: 0.0000\n")));
    EXPECT_THAT(shown_by("density1 arc 0 50"), HasSubstr("Estimated standard error for density of ARC: 0.0000\n"));

    write_dataset("wide", {{0, 1}});
    // A single node has no pair of nodes, so its density has no denominator and both tests must
    // refuse it.
    write_dataset("single", {{0}});
    EXPECT_THAT(type("density2 full wide").messages,
                testing::ElementsAre("Both matrices must be square and the same size."));
    EXPECT_THAT(shown_by("density1 single"), HasSubstr("at least two nodes"));
    EXPECT_THAT(shown_by("density2 single single"), HasSubstr("at least two nodes"));
    EXPECT_THAT(shown_by("density1 wide"), HasSubstr("must be square"));
    EXPECT_THAT(shown_by("density1"), HasSubstr("Syntax is DENSITY1 <filename> <parameter> <iterations>"));
    EXPECT_THAT(shown_by("density2 full"), HasSubstr("Missing filename."));
}

}  // namespace
}  // namespace kovalt::test
