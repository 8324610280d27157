#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

struct Route {
    std::string handler, input, output;
    /// What it says of a matrix that is not square.
    std::string refusal = "[message] ERROR: File net does not contain a square matrix.";
};

const std::string refusal_in_log = "\nERROR: Matrix is not square.\n";

const std::vector<Route> routes{
    {"Nodes1Click", "InputFn", "Output"},
    {"Lines1Click", "Inputfn", "Outputfn"},
    {"HierarchicalReduction1Click", "Inputfn", "partfnfrm"},
    {"ProximalBetweenness2Click", "Inputfn", "OutputFn", refusal_in_log},
    {"AttributeWeightedBetweenness1Click", "InputFn", "OutputFn", refusal_in_log},
    {"DistanceWeightedBetweenness1Click", "InputFn", "OutputFn", refusal_in_log},
    {"Contribution1Click", "InputNetFn", "OutputFn", "[message] Matrix is not square."},
    {"FlowBetweenness1Click", "InputFn", "Output"},
    {"MaximumFlow1Click", "Inputfn", "Outputfn"},
    {"Distance1Click", "InputFn", "Output"},
    {"Geodesics1Click", "InputFn", "OutputFn"},
    {"GeodesicCube1Click", "InputFn", "OutputFn"},
    {"Walks1Click", "InputFn", "OutputFn"},
};

class BetweennessAndPathFailures : public CommandTest {
protected:
    Transcript run(const Route& route, const std::string& output) {
        return play(
            fmt::format("command {}\nset {} = net\nset {} = {}\nok", route.handler, route.input, route.output, output));
    }
};

TEST_F(BetweennessAndPathFailures, AMissingOrOblongInputIsRefused) {
    for (const Route& route : routes) EXPECT_THAT(run(route, "out").messages, SizeIs(1)) << route.handler;
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    for (const Route& route : routes) EXPECT_THAT(run(route, "out").text, HasSubstr(route.refusal)) << route.handler;
    EXPECT_FALSE(HeaderFileExists("out"));
}

TEST_F(BetweennessAndPathFailures, AFailedSaveIsReported) {
    write_dataset("net", network(3, {{1, 2}}));
    for (const Route& route : routes) {
        const Transcript t = run(route, "nowhere/out");
        EXPECT_THAT(t.messages, SizeIs(1)) << route.handler;
        EXPECT_THAT(t.text, Not(HasSubstr("saved as"))) << route.handler;
    }
}

TEST_F(BetweennessAndPathFailures, ALoneNodeAndMissingCellsAreNoFailure) {
    for (const Rows& cells : {Rows{{1}}, Rows{{NA, NA}, {NA, NA}}}) {
        write_dataset("net", cells);
        for (const Route& route : routes) {
            const std::string output = fmt::format("{}-{}", route.handler, cells.size());
            EXPECT_THAT(run(route, output).logs, SizeIs(1)) << output;
            EXPECT_TRUE(HeaderFileExists(output)) << output;
        }
    }
}

}  // namespace
}  // namespace kovalt::test
