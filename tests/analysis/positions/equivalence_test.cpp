/*
 * Plays the profile and REGE equivalence commands on a small network and checks the saved
 * similarities or distances, their clustering, the diagram window and the handling of bad input.
 * The fixture saves the network as "firm", which is the input of every run unless the options name
 * another; a test that needs other data may also overwrite that dataset. Options can hold an "ok"
 * of their own, which lets one script fail, correct a field and go on in the same dialog.
 */
#include "base/settings.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

class Equivalence : public CommandTest {
protected:
    Equivalence() {
        // Ida points to Jon and Kim, who both point to Lev. Jon and Kim therefore have identical
        // ties, while Ida only sends and Lev only receives.
        write_dataset("firm", network(4, {{1, 2}, {1, 3}, {2, 4}, {3, 4}}, Ties::directed),
                      {{"Ida", "Jon", "Kim", "Lev"}});
    }

    Transcript profile(const std::string& options = "") { return run("Profile2Click", options); }
    Transcript rege(const std::string& options = "") { return run("REGE2Click", options); }

private:
    // The options follow the input name, so an InputFn among them replaces "firm", and the closing
    // ok confirms whatever the dialog holds by then.
    Transcript run(std::string_view command, std::string_view options) {
        return play(fmt::format("command {}\nset InputFn = firm\n{}\nok", command, options));
    }
};

TEST_F(Equivalence, ProfileDistancesAreSavedClusteredAndDrawn) {
    const Transcript t = profile();
    EXPECT_THAT(t.log(), HasSubstr("Measure:                                Euclidean Distance\n"
                                   "Include transpose                       YES\n"
                                   "Diagonal:                               Ignore\n"
                                   "Use geodesics?                          NO\n"));
    // The joined run of X covers the second and third columns: Jon and Kim merge at distance 0.
    EXPECT_THAT(t.log(), HasSubstr("0.000   . XXX .\n"));
    EXPECT_THAT(t.log(), HasSubstr("Output partition-by-actor indicator matrix saved as dataset SEPart ("));
    EXPECT_THAT(t.windows, ElementsAre("Cluster Diagram"));
    const double r = std::sqrt(2);
    // With the diagonal ignored, the cells between the two compared nodes drop out as well. Ida
    // and Jon then differ only in their rows, towards Kim and Lev, which gives the root of 2; Ida
    // and Lev differ in two row cells and two column cells, which gives the root of 4.
    EXPECT_TRUE(has_cells(read_dataset("SE"), {{0, r, r, 2}, {r, 0, 0, r}, {r, 0, 0, r}, {2, r, r, 0}}));
    EXPECT_THAT(read_dataset("SE").cdvn, ElementsAre("Ida", "Jon", "Kim", "Lev"));
    // Lev joins last at the mean of its distances to the other three, (2 + 1.414 + 1.414) / 3 =
    // 1.609.
    EXPECT_THAT(read_dataset("SEPart").cdvn, ElementsAre("0.000", "1.414", "1.609"));
}

TEST_F(Equivalence, ProfileOptionsReachTheComputation) {
    write_stack("firm", {{{0, 1, 1}, {0, 0, 1}, {0, 0, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}});
    const Transcript coverage = profile("set Measure = Cov\nset Transpose = No\nset Method = Retain2 (double count)");
    EXPECT_THAT(coverage.log(), HasSubstr("Diagonal:                               Retain\n"));
    EXPECT_THAT(coverage.windows, IsEmpty());
    EXPECT_FALSE(HeaderFileExists("SEPart"));
    // Cell (i, j) is the ties shared by i and j over the ties of j, counted across both layers.
    // Nodes 2 and 3 share one tie; node 3 has one and node 2 has two, so (2, 3) is 1 and (3, 2) is
    // 0.5. The result is not symmetric, and no partition or diagram comes with it.
    EXPECT_TRUE(has_cells(read_dataset("SE"), {{1, .5, 0}, {.5, 1, 1}, {0, .5, 1}}));

    settings.Dendrograms = false;
    // Reading Measure before setting it shows that the dialog keeps the choice of the last
    // completed run.
    const Transcript products = profile("get Measure\nset Measure = sum\nset Convert = Yes");
    EXPECT_THAT(products.values, ElementsAre("COVERAGE"));
    EXPECT_THAT(products.windows, IsEmpty());
    // The sum fits unreachable pairs counted as distance 3: rows 1 and 3 give 1 * 3 in the first
    // layer and 3 * 3 in the second. Transpose must still be No from the run before, as the
    // columns would add to it.
    EXPECT_EQ(read_dataset("SE")(1, 3), 3 + 9);
}

TEST_F(Equivalence, UnsuitableInputBringsTheDialogBack) {
    write_dataset("wide", {{0, 1, 0}, {1, 0, 0}});
    write_dataset("signed", {{0, -1}, {1, 0}});
    const std::string not_square = "ERROR: File wide does not contain a square matrix.";
    // Each script confirms a bad value, corrects it in the dialog that is still open, and is
    // confirmed again by the ok that the helper appends. One message and one log show that only
    // the second try ran.
    const std::pair<Transcript, std::string> cases[] = {
        {profile("set InputFn = wide\nok\nset InputFn = firm"), not_square},
        {profile("set Measure = x\nok\nset Measure = Pearson"), "ERROR: x is not a known measure."},
        {rege("set InputFn = wide\nok\nset InputFn = firm"), not_square},
        {rege("set InputFn = absent\nok\nset InputFn = firm"), "File does not exist."},
        {rege("set InputFn = signed\nok\nset InputFn = firm"),
         "This routine assumes the data contain no negative values."},
    };
    for (const auto& [t, message] : cases) {
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_EQ(t.logs.size(), 1);
    }
}

TEST_F(Equivalence, RegeSavesSharesAndPrintsPercentages) {
    const Transcript t = rege("set MaxIteration = 1");
    const tsmat saved = read_dataset("Rege");
    EXPECT_EQ(saved.title, "REGE Similarity (1 iterations)");
    // The dataset holds shares from 0 to 1, while the log and the partition levels show them times
    // 100.
    EXPECT_TRUE(has_cells(saved, {{1, .75, .75, 0}, {.75, 1, 1, .75}, {.75, 1, 1, .75}, {0, .75, .75, 1}}));
    EXPECT_THAT(t.log(), testing::ContainsRegex("Ida +100 +75 +75 +0"));
    EXPECT_THAT(t.log(), HasSubstr("Partition-by-actor matrix saved as dataset RegePart\n"
                                   "Equivalence matrix saved as dataset Rege.\n"));
    // Lev joins at the mean of 0, 75 and 75, which is 50.
    EXPECT_THAT(read_dataset("RegePart").cdvn, ElementsAre("100.000", "75.000", "50.000"));
    EXPECT_THAT(t.windows, ElementsAre("Cluster Diagram"));
    EXPECT_EQ(settings.LastDataset, "firm");
}

TEST_F(Equivalence, RegeEndsOnAMistypedCount) {
    const Transcript t = rege("set OutputSim = other\nset MaxIteration = three");
    EXPECT_THAT(t.messages, ElementsAre("Not a valid integer: three"));
    EXPECT_THAT(t.logs, IsEmpty());
    // Unlike an unsuitable input, a mistyped count closes the dialog, and nothing entered is kept:
    // the new dialog shows 0 and Rege again, not "three" and "other".
    EXPECT_THAT(play("command REGE2Click\nget MaxIteration\nget OutputSim").values, ElementsAre("0", "Rege"));
}

TEST_F(Equivalence, RegeReportsAFailedClusteringAndDrawsNothing) {
    // The partition cannot be saved under this name. The run still leaves a log, but without the
    // clustering part.
    const Transcript t = rege("set OutputPar = nowhere/part");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("nowhere/part")));
    EXPECT_THAT(t.log(), Not(testing::ContainsRegex("Partition-by-actor|HIERARCHICAL")));
    EXPECT_THAT(t.windows, IsEmpty());
}

TEST_F(Equivalence, TinyAndUnknownNetworksRunToTheEnd) {
    // A single node, a pair with one tie, and three nodes with every cell missing.
    for (const Rows& cells : {Rows{{0}}, Rows{{0, 1}, {0, 0}}, Rows(3, {NA, NA, NA})}) {
        write_dataset("firm", cells);
        for (const Transcript& t : {profile(), rege()}) {
            EXPECT_THAT(t.messages, IsEmpty());
            EXPECT_EQ(t.logs.size(), 1);
        }
    }
}

}  // namespace
}  // namespace kovalt::test
