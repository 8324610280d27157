// Plays each command that runs for seconds on a large sparse network with STOP pressed as soon as it polls: it must end
// as a stopped run ends, with nothing saved, no log and no message, and its inputs as they were.

#include <stdexcept>

#include "driver/fitting_inputs.h"
#include "shell/command_table.h"

namespace kovalt::test {
namespace {

using testing::IsEmpty;

/// Large enough that each of these would run for seconds without STOP.
constexpr int stopped_network_nodes = 600;

const ListedCommand& listed(std::string_view handler) {
    for (const ListedCommand& row : all_commands()) {
        if (row.command->handler == handler) return row;
    }
    throw std::invalid_argument(std::string(handler));
}

/// The files of the current folder that are not among `before` as they were.
Texts changed_since(const Files& before) {
    Texts changed;
    for (const auto& [name, bytes] : files_here()) {
        const auto it = before.find(name);
        if (it == before.end() || it->second != bytes) changed.push_back(name);
    }
    return changed;
}

class StoppedRun : public EveryCommandTest, public testing::WithParamInterface<const char*> {};

TEST_P(StoppedRun, LeavesNothingBehind) {
    write_fitting_inputs(stopped_network_nodes);
    const Files inputs = files_here();
    const std::string script = script_on_fitting_inputs(listed(GetParam()), fields_of(GetParam()));
    restart();
    press_stop();
    const Transcript t = play(script);
    EXPECT_THAT(t.logs, IsEmpty());
    EXPECT_THAT(t.messages, IsEmpty());
    EXPECT_THAT(changed_since(inputs), IsEmpty());
}

std::string named(const testing::TestParamInfo<const char*>& info) { return info.param; }

INSTANTIATE_TEST_SUITE_P(
    Long, StoppedRun,
    testing::Values(
        "Allpaths1Click", "Balancecounter1Click", "Binary1Click", "CONCOR2Click", "CategoricalCorePeriphery1Click",
        "Catij1Click", "ConsensusAnalysis1Click", "Contribution1Click", "Correlationsamongcolumnsacrossdatasets1Click",
        "Correspondence1Click", "Dantrelsmultipleeigenvector1Click", "Dissimilarities1Click", "Dissimilatities1Click",
        "Egotize1Click", "EigenvectorsEigenvalues1Click", "Excel2Click", "FactorAnalysis1Click", "Find1Click",
        "FlowBetweenness1Click", "Fragmentation1Click", "GirvanNewman1Click", "Hubbell1Click", "HubsAuthorities1Click",
        "Independentdifferentnodes1Click", "IndividualChangeSimulator1Click", "Information1Click", "Katz1Click",
        "KPlex1Click", "LRQAPLogisticRegression1Click", "Matrixwfixedmarginals1Click", "MaxSim2Click", "Metric2Click",
        "MultipleMeasures1Click", "MultipleMeasures2Click", "MultipleMeasuresNew1Click", "N2ModeCentrality1Click",
        "N2ModeCentrality2Click", "N2ModeFactions1Click", "NClans1Click", "NewNonMetricMDS1Click", "NonMetric1Click",
        "Optimization1Click", "Optimization4Click", "P11Click", "Pairedsamenodes1Click", "Partition1Click",
        "Partition2Click", "PointConnectivity1Click", "Power1Click", "QAPRelationalCrosstabs1Click", "Regression2Click",
        "SVD1Click", "Similarities1Click", "SimilaritiesDistances1Click", "SimpleRegularBlockmodel1Click",
        "Valued1Click", "Walks1Click", "test2Click"),
    named);

/// Commands that keep what they have done when stopped: the permutations made, the levels reached.
class StoppedRunThatKeeps : public StoppedRun {};

TEST_P(StoppedRunThatKeeps, ReportsWhatItReached) {
    write_fitting_inputs(stopped_network_nodes);
    const std::string script = script_on_fitting_inputs(listed(GetParam()), fields_of(GetParam()));
    restart();
    press_stop();
    const Transcript t = play(script);
    EXPECT_EQ(t.logs.size(), 1);
    EXPECT_THAT(t.messages, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Long, StoppedRunThatKeeps,
                         testing::Values("ContinuousTrophicLevel1Click", "QAPCorrelation1Click"), named);

}  // namespace
}  // namespace kovalt::test
