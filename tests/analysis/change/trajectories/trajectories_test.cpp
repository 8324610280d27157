#include "analysis/change/trajectories/commands.h"
#include "analysis/change/trajectories/trajectory.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(Trajectory, AddsEachPositionsPartByItsRank) {
    tsmat m(4, trajectory_measure_count);
    tTrajectory trajectory(4);
    trajectory.addcase(3, 2002);  // entered last
    trajectory.addcase(1, 1990);
    trajectory.addcase(2, 1995);
    trajectory.addcase(4, 2010);  // the end of trajectory: completes it, adds nothing
    EXPECT_TRUE(trajectory.complete());
    trajectory.calc(m);
    trajectory.clear();
    trajectory.addcase(2, 1);
    trajectory.calc(m);
    averagetrajectorymeasures(m);
    //                      f: O  T  T  B  I  p: O    T    T    B    l: O  T  T  B  I    Pos  Rel  Betw
    EXPECT_TRUE(has_cells(m, {{1, 0, 0, 0, 1, 1, 0, 0, 0, 3, 0, 0, 0, 3, 1, 0, 0},
                              {0, 1, 0, 1, 2, 0, 0.5, 0, 0.5, 0, 3, 0, 1, 2, 1.5, NA, 1},
                              {0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 3, 0, 3, 3, 100, 0},
                              {0, 0, 0, 0, 0, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, NA, 0}}));
}

class Trajectories : public CommandTest {
protected:
    void SetUp() override {
        // Columns: two jobs and retirement; the third person never retires, the fourth holds nothing.
        write_dataset("careers", {{1990, 1995, 2000}, {2001, 1999, 0}, {0, 1980, 0}, {0, 0, 0}},
                      {.rows = {"P1", "P2", "P3", "P4"}, .columns = {"Clerk", "Boss", "Retired"}});
    }
    Transcript analyse(const std::string& options = "") {
        return play("command Trajectories1Click\nset InputFn = careers\n" + options + "\nok");
    }
};

TEST_F(Trajectories, ChoosesRetirementLastAndCountsWhatIsIncluded) {
    const Transcript t = analyse("get EndofTrajectory\nset CalcDominance = on");
    EXPECT_THAT(t.values, ElementsAre("Retired"));
    EXPECT_THAT(t.log(), HasSubstr("4 trajectories analyzed.\nAverage length = 1.250\n"));
    EXPECT_THAT(t.log(), HasSubstr("Matrix of measures saved as datasetcareers-traj"));
    EXPECT_THAT(t.log(), HasSubstr("   Betweenness = Total betweenness\n"));
    const tsmat m = read_dataset("careers-traj");
    EXPECT_THAT(m.rdvn, ElementsAre("Clerk", "Boss", "Retired"));
    EXPECT_EQ(m(1, 5), 2);  // involved in two trajectories
    EXPECT_EQ(m(3, 5), 0);
    // Clerk before Boss for P1, Boss before Clerk for P2; retirement came after both for P1.
    EXPECT_TRUE(has_cells(read_dataset("win"), {{0, 1, 0}, {1, 0, 0}, {1, 1, 0}}));

    analyse("set CalcDominance = off\nset OnGoing = off");
    EXPECT_EQ(read_dataset("careers-traj")(2, 5), 1);  // P1 alone
}

TEST_F(Trajectories, SimulationLeavesTheMeasuresAsTheyWere) {
    analyse();
    const Rows measured = read_stack("careers-traj")[0];
    analyse("set RunSimulation = on");
    EXPECT_EQ(read_stack("careers-traj")[0], measured);
    const tsmat simulated = read_dataset("simresult");
    EXPECT_THAT(simulated.cdvn, ElementsAre("Mean", "SD"));
    EXPECT_EQ(simulated(3, 1), 0);  // retirement is never held inside a trajectory
}

TEST_F(Trajectories, WritesNothingAfterAFailedLoad) {
    const Transcript t = play("command Trajectories1Click\nset InputFn = absent\nok");
    EXPECT_THAT(t.messages, ElementsAre(HasSubstr("absent")));
    EXPECT_FALSE(HeaderFileExists("absent-traj"));
}

class NewTieAnalysis : public CommandTest {};

TEST_F(NewTieAnalysis, OffersItsOptionsAndOnlyCloses) {
    const Transcript t = play([] { ShowNewTieAnalysis(); }, "get Ego2Alter\nget New2Old\nget New2New\nget Memo1\nok");
    EXPECT_EQ(t.values[0], "Outgoing ties");
    EXPECT_EQ(t.values[1], "Incoming ties");
    EXPECT_EQ(t.values[2], "Any kind of tie");
    EXPECT_THAT(t.values[3], testing::StartsWith("Given a network at two time slices"));
    EXPECT_THAT(t.values[3], HasSubstr("|and other new alters.||"));
    EXPECT_TRUE(t.messages.empty());
}

}  // namespace
}  // namespace kovalt::test
