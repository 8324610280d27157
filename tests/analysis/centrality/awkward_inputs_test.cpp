#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

const std::string line_in_log = "\nERROR: Matrix is not square.\n";
const std::string message_box = "[message] ERROR: File net does not contain a square matrix.";

/// A degree, closeness, reach or multiple-measure command.
struct NodeCommand {
    std::string handler, input, output;
    std::string if_oblong;
    std::string if_absent = "Dataset net not found.";
    std::string options = "";
};

const NodeCommand commands[] = {
    {"Degree1Click", "InputFn", "Output", message_box},
    {"Inverseweighteddegree1Click", "Ifn", "OutputFn", line_in_log, "Unable to open data file"},
    {"Closenessmeasures1Click", "Ifn", "OutputFn", line_in_log, "Unable to open data file"},
    {"Closeness1Click", "Inputfn", "Outputfn", message_box, "Dataset net does not exist.", "set MethodFrm = #0"},
    {"Closeness1Click", "Inputfn", "Outputfn", message_box, "Dataset net does not exist.", "set MethodFrm = #1"},
    {"Closeness1Click", "Inputfn", "Outputfn", message_box, "Dataset net does not exist.", "set MethodFrm = #2"},
    {"Closeness1Click", "Inputfn", "Outputfn", message_box, "Dataset net does not exist.", "set MethodFrm = #4"},
    {"Reachcentrality1Click", "InputFn", "pefn", message_box, "File does not exist."},
    {"BetaReachCentrality1Click", "InputFn", "OutputFn", line_in_log},
    {"Fragmentation1Click", "InputFn", "OutputFn", line_in_log},
    {"Projectnetworkanalysis1Click", "inputfn", "outputfn", line_in_log, "Unable to load net", "set Projectfn = net"},
    {"MultipleMeasures2Click", "InputFn", "OutputFn", line_in_log, "Unable to open net", "set Report = Normalized"},
    {"MultipleMeasures1Click", "InputFn", "Output", message_box},
    {"otalCentralitydecomposition1Click", "InputFn", "OutputFn", "[message] Matrix is not square.\n[log]"},
};

class AwkwardInputs : public CommandTest {
protected:
    Transcript run(const NodeCommand& command, const std::string& output) {
        return play(fmt::format("command {}\nset {} = net\n{}\nset {} = {}\nok", command.handler, command.input,
                                command.options, command.output, output));
    }
};

TEST_F(AwkwardInputs, AnAbsentOrOblongNetworkSavesNothing) {
    for (const NodeCommand& command : commands)
        EXPECT_THAT(run(command, "out").messages, ElementsAre(command.if_absent)) << command.handler;
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    for (const NodeCommand& command : commands)
        EXPECT_THAT(run(command, "out").text, HasSubstr(command.if_oblong)) << command.handler;
    EXPECT_FALSE(HeaderFileExists("out"));
}

TEST_F(AwkwardInputs, TinyAndEmptyNetworksAreMeasured) {
    int runs = 0;
    for (const Rows& cells : {Rows{{1}}, Rows{{0, 1}, {0, 0}}, Rows(3, {NA, NA, NA})}) {
        write_dataset("net", cells);
        for (const NodeCommand& command : commands) {
            const std::string output = fmt::format("out{}", ++runs);
            EXPECT_THAT(run(command, output).messages, IsEmpty()) << command.handler;
            EXPECT_EQ(read_dataset(output).nr(), std::ssize(cells)) << command.handler;
        }
    }
}

TEST_F(AwkwardInputs, AnOutputThatCannotBeWrittenIsNeverCalledSaved) {
    write_dataset("net", network(3, {{1, 2}}));
    for (const NodeCommand& command : commands) {
        const Transcript t = run(command, "nowhere/out");
        EXPECT_THAT(t.messages, SizeIs(1)) << command.handler;
        EXPECT_THAT(t.text, Not(HasSubstr("saved as"))) << command.handler;
    }
}

}  // namespace
}  // namespace kovalt::test
