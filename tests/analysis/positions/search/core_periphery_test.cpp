/*
 * Runs the commands that split a network, or the rows and columns of a two-mode table, into
 * blocks, and checks the reported fitness and the saved partitions. The data have an obvious best
 * answer, so the searches can be held to it, and constant or empty data show what happens without
 * one. Refused input is tested by scripts that confirm twice, first with the bad value and then
 * with a good one. A failed save must be reported without costing the other output.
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

const Texts eight = {"Ann", "Bea", "Cal", "Dan", "Eve", "Fay", "Gus", "Hal"};

/// Four who all tie to each other, and four who tie only to Ann.
tsmat core_and_hangers_on() {
    // Ties are listed once per pair and network makes them mutual. The core adds 4 * 3 / 2 = 6
    // pairs to these four; the outer four have no ties among themselves.
    std::vector<std::pair<int, int>> ties{{5, 1}, {6, 1}, {7, 1}, {8, 1}};
    for (int i = 1; i <= 4; ++i) {
        for (int j = i + 1; j <= 4; ++j) ties.emplace_back(i, j);
    }
    return network(8, ties);
}

class CategoricalCore : public CommandTest {
protected:
    CategoricalCore() { write_dataset("club", core_and_hangers_on(), {eight, eight}); }

    // The options come after the default input, so a later InputFn replaces it. They may also
    // contain an ok of their own, which makes the script try twice.
    Transcript run(std::string_view options = "") {
        return play(fmt::format("command Partition1Click\nset InputFn = club\n{}\nok", options));
    }
};

TEST_F(CategoricalCore, FindsTheCoreAndSavesBothDatasets) {
    const Transcript t = run();
    EXPECT_THAT(t.log(), HasSubstr("Fitness measure:                        CORR\n"));
    EXPECT_THAT(t.log(), HasSubstr("Core/Periphery Class Memberships:\n\n    1:  Ann Bea Cal Dan\n"
                                   "    2:  Eve Fay Gus Hal\n"));
    EXPECT_THAT(t.log(), HasSubstr("Density matrix"));
    EXPECT_THAT(t.log(), HasSubstr("Faction-by-actor indicator matrix saved as dataset CoreClasses"));
    const tsmat partition = read_dataset("CorePartition");
    // Class 1 is the core and class 2 the periphery. CoreClasses below holds the same split turned
    // on its side, with a row per class and a column per actor.
    EXPECT_TRUE(has_cells(partition, {{1}, {1}, {1}, {1}, {2}, {2}, {2}, {2}}));
    EXPECT_THAT(partition.cdvn, ElementsAre("PARTITION"));
    EXPECT_EQ(partition.title, "Core/Periphery Partition");
    EXPECT_TRUE(has_cells(read_dataset("CoreClasses"), {{1, 1, 1, 1, 0, 0, 0, 0}, {0, 0, 0, 0, 1, 1, 1, 1}}));
}

TEST_F(CategoricalCore, EveryMeasureReportsItsFitness) {
    for (const std::string_view algorithm : {"HAMMING", "DENSITY", "SXY", "EMPTYPER"}) {
        const Transcript t = run(fmt::format("set Algorithm = {}\nset Density = 0.5", algorithm));
        EXPECT_THAT(t.log(), HasSubstr("Final fitness: ")) << algorithm;
        EXPECT_THAT(t.log(), HasSubstr("Density of core-to-periphery ties:      0.500\n"));
    }
    // With negative data an unknown measure is accepted without a message, whereas the same kind
    // of entry is refused below for the default type of data.
    const Transcript negative = run("set TypeData = Negative\nset Algorithm = nonsense");
    EXPECT_THAT(negative.messages, IsEmpty());
    EXPECT_THAT(negative.log(), HasSubstr("Type of data:                           Negative\n"));
}

TEST_F(CategoricalCore, RefusalsBringTheDialogBack) {
    write_dataset("tall", {{0, 1}, {1, 0}, {1, 1}});
    // The first ok meets the bad value and brings one message; the option is then corrected and
    // the final ok succeeds. A single log shows that the refused attempt wrote none.
    const std::pair<Transcript, std::string> cases[] = {
        {run("set Algorithm = xyz\nok\nset Algorithm = CORR"), "ERROR: xyz is not a known fitness measure."},
        {run("set InputFn = tall\nok\nset InputFn = club"), "ERROR: File tall does not contain a square matrix."},
    };
    for (const auto& [t, message] : cases) {
        EXPECT_THAT(t.messages, ElementsAre(message));
        EXPECT_EQ(t.logs.size(), 1);
    }
}

TEST_F(CategoricalCore, AFailedSaveIsShownAndNotClaimed) {
    // The folder does not exist, so the indicator matrix cannot be written. The partition goes to
    // its own default dataset and must still be saved and reported.
    const Transcript t = run("set OutputFn = no/such/folder/classes");
    ASSERT_EQ(t.messages.size(), 1);
    EXPECT_THAT(t.log(), Not(HasSubstr("indicator matrix saved")));
    EXPECT_THAT(t.log(), HasSubstr("Partition saved as dataset              CorePartition ("));
}

class TwoModeBlocks : public CommandTest {
protected:
    TwoModeBlocks() {
        // Six people at six events: the first three at the first three, the others at the others.
        Rows attended(6, std::vector<double>(6));
        for (int i = 0; i < 6; ++i) {
            // A cell is 1 when person and event fall in the same half, which leaves two full
            // blocks and two empty ones.
            for (int j = 0; j < 6; ++j) attended[i][j] = (i < 3) == (j < 3);
        }
        write_dataset("events", attended);
    }
};

TEST_F(TwoModeBlocks, FactionsReachThePerfectImage) {
    const Transcript t = play("command N2ModeFactions1Click\nset Inputfn = events\nok");
    EXPECT_THAT(t.log(), HasSubstr("Final fitness: 1.000\nCorrelation to ideal: 1.000\n"));
    EXPECT_THAT(t.log(), HasSubstr("Column partition saved as dataset       colfactionspart ("));
    const tsmat rows = read_dataset("rowfactionspart");
    EXPECT_EQ(rows.title, "Factions Row Partition");
    EXPECT_THAT(rows.cdvn, ElementsAre("Row PARTITION"));
    // Which faction gets which number is left open, so rows are compared with each other rather
    // than with a fixed number.
    EXPECT_EQ(rows(1, 1), rows(3, 1));
    EXPECT_NE(rows(1, 1), rows(4, 1));

    // The same rule as for one-mode data: a row partition that fails to save brings one message,
    // and the column partition is still saved.
    const Transcript unsaved =
        play("command N2ModeFactions1Click\nset Inputfn = events\nset rfn = no/such/folder/rows\nok");
    EXPECT_EQ(unsaved.messages.size(), 1);
    EXPECT_THAT(unsaved.log(), Not(HasSubstr("Row partition saved")));
    EXPECT_THAT(unsaved.log(), HasSubstr("Column partition saved as dataset"));
}

TEST_F(TwoModeBlocks, CorePeripheryOfConstantCellsHasNoFitness) {
    // Replaces the fixture's events with 64 equal cells. Without variance there is no correlation
    // with an ideal pattern, so fitness is reported as 0 and the correlation line is left out.
    write_dataset("events", Rows(8, std::vector<double>(8, 1)));
    const Transcript t = play("command CategoricalCorePeriphery1Click\nset Inputfn = events\nok");
    EXPECT_THAT(t.log(), HasSubstr("Starting fitness: 0.000\nFinal fitness: 0.000\n\n"));
    EXPECT_THAT(t.log(), Not(HasSubstr("Correlation to ideal")));
    EXPECT_EQ(read_dataset("rowCPpart").title, "Core/Periphery Row Partition");
    // The missing dataset brings the dialog back, so the script has to end with cancel.
    const Transcript absent = play("command CategoricalCorePeriphery1Click\nset Inputfn = absent\nok\ncancel");
    EXPECT_THAT(absent.messages, ElementsAre("Dataset absent does not exist."));

    tsmat people_only;
    people_only.allocsize(4, 0);
    write_dataset("people", people_only);
    const Transcript bare = play("command N2ModeFactions1Click\nset Inputfn = people\nok");
    EXPECT_THAT(bare.messages, ElementsAre("ERROR: Dataset people has 4 rows and 0 columns, and so no cells."));
    // The core/periphery run above saved under other names, so this dataset could only have come
    // from the refused run.
    EXPECT_FALSE(HeaderFileExists("rowfactionspart"));
}

}  // namespace
}  // namespace kovalt::test
