#include <fmt/ranges.h>

#include "core/columns.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

const std::string line_in_log = "\nERROR: Matrix is not square.\n";
const std::string message_box = "[message] ERROR: File net does not contain a square matrix.";
const std::string not_found = "Dataset net not found.";
const std::string does_not_exist = "Dataset net does not exist.";

/// A command that scores nodes.
struct NodeCommand {
    std::string handler, input, output;
    std::string if_oblong;
    /// Empty if the form just stays open.
    std::string if_absent = not_found;
    std::string options = "";
};

const NodeCommand commands[] = {
    {"Degree1Click", "InputFn", "Output", message_box},
    {"Inverseweighteddegree1Click", "Ifn", "OutputFn", line_in_log, "Unable to open data file"},
    {"Closenessmeasures1Click", "Ifn", "OutputFn", line_in_log, "Unable to open data file"},
    {"Closeness1Click", "Inputfn", "Outputfn", message_box, does_not_exist, "set MethodFrm = #0"},
    {"Closeness1Click", "Inputfn", "Outputfn", message_box, does_not_exist, "set MethodFrm = #1"},
    {"Closeness1Click", "Inputfn", "Outputfn", message_box, does_not_exist, "set MethodFrm = #2"},
    {"Closeness1Click", "Inputfn", "Outputfn", message_box, does_not_exist, "set MethodFrm = #4"},
    {"Reachcentrality1Click", "InputFn", "pefn", message_box, "File does not exist."},
    {"BetaReachCentrality1Click", "InputFn", "OutputFn", line_in_log},
    {"Fragmentation1Click", "InputFn", "OutputFn", line_in_log},
    {"Projectnetworkanalysis1Click", "inputfn", "outputfn", line_in_log, "Unable to load net", "set Projectfn = net"},
    {"MultipleMeasures2Click", "InputFn", "OutputFn", line_in_log, "Unable to open net", "set Report = Normalized"},
    {"MultipleMeasures1Click", "InputFn", "Output", message_box},
    {"otalCentralitydecomposition1Click", "InputFn", "OutputFn", "[message] Matrix is not square.\n[log]"},
    {"Information1Click", "InputFn", "Output", message_box},
    {"Eigenvector1Click", "InputFn", "Output", "ERROR: Matrix net is not square."},
    {"Eigenvector1Click", "InputFn", "Output", "ERROR: Matrix net is not square.", not_found, "set pMethod = #1"},
    {"Power1Click", "InputFn", "OutputFn", line_in_log},
    {"Power1Click", "InputFn", "OutputFn", line_in_log, not_found, "set betan = on"},
    {"PNCentrality1Click", "Ifn", "OutputFn", line_in_log, "Unable to open data file"},
    {"Hubbell1Click", "InputFn", "Output", message_box, not_found, "set Divide = Yes"},
    {"HubsAuthorities1Click", "ifn", "ofn", "Matrix not square. Run tools|2-mode scaling|svd instead."},
    {"Morvantipower1Click", "NetFn", "OutputFn", "Network must be undirected.", "Dataset net does not exist."},
    {"Prestige1Click", "Inputfn", "Outputfn", "File net does not contain a square matrix.", does_not_exist},
    {"ProspectsLevers1Click", "InputNetFn", "OutputFn", line_in_log, not_found, "set InputAttrFn = teams"},
};

class AwkwardInputs : public CommandTest {
protected:
    AwkwardInputs() { write_dataset("teams", {{1}, {2}, {1}}); }

    Transcript run(const NodeCommand& command, const std::string& output) {
        Transcript t = play(fmt::format("command {}\nset {} = net\n{}\nset {} = {}\nok", command.handler, command.input,
                                        command.options, command.output, output));
        std::erase(t.messages, "This is an experimental routine. Please do not rely on the results.");
        return t;
    }
};

TEST_F(AwkwardInputs, AnAbsentOrOblongNetworkSavesNothing) {
    for (const NodeCommand& command : commands)
        EXPECT_EQ(fmt::to_string(fmt::join(run(command, "out").messages, "|")), command.if_absent) << command.handler;
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    for (const NodeCommand& command : commands)
        EXPECT_THAT(run(command, "out").text, HasSubstr(command.if_oblong)) << command.handler;
    EXPECT_FALSE(HeaderFileExists("out"));
}

TEST_F(AwkwardInputs, TinyAndEmptyNetworksAreMeasured) {
    int runs = 0;
    for (const Rows& cells : {Rows{{0}}, Rows{{0, 1}, {1, 0}}, Rows(3, {0, 0, 0}), Rows(3, {NA, NA, NA})}) {
        write_dataset("net", cells);
        for (const NodeCommand& command : commands) {
            const std::string output = fmt::format("out{}", ++runs);
            const Transcript t = run(command, output);
            if (cells.size() == 1 && command.handler == "Eigenvector1Click") {
                EXPECT_THAT(t.messages, ElementsAre(HasSubstr("File must have more than one row/col.")));
                EXPECT_FALSE(HeaderFileExists(output));
            } else {
                EXPECT_THAT(t.messages, IsEmpty()) << command.handler;
                EXPECT_EQ(read_dataset(output).nr(), std::ssize(cells)) << command.handler;
            }
        }
    }
}

TEST_F(AwkwardInputs, ALoneNodeHasNoShareOfOthers) {
    // One node has no others to be a share of: its normalized degree and beta reach are missing, shown blank.
    write_stack("net", {{{0}}, {{1}}});
    const Transcript t = play(
        "command MultipleMeasures2Click\nset InputFn = net\nset GraphType = Directed\nset Report = Normalized\n"
        "set Eigenvector = on\nset OutputFn = cent\nok\n"
        "command BetaReachCentrality1Click\nset InputFn = net\nset DataType = Directed\nset OutputFn = reach\nok");
    for (const int k : {1, 2}) {
        const tsmat cent = read_dataset("cent", k);
        EXPECT_TRUE(has_cells(matrix_of({{getvbcn(cent, 1, "OutDeg"), getvbcn(cent, 1, "Indeg")}}), {{NA, NA}}));
    }
    EXPECT_THAT(read_stack("reach"), ElementsAre(Rows{{NA, NA}}, Rows{{NA, NA}}));
    EXPECT_THAT(t.text, Not(HasSubstr("NAN")));

    // Nor does any measure of the list save not-a-number for a lone node with a self-tie or a stack of lone nodes.
    int runs = 0;
    for (const std::vector<Rows>& stack : {std::vector<Rows>{{{1}}}, std::vector<Rows>{{{0}}, {{1}}, {{2}}}}) {
        write_stack("net", stack);
        for (const NodeCommand& command : commands) {
            const std::string output = fmt::format("out{}", ++runs);
            run(command, output);
            if (HeaderFileExists(output)) {
                EXPECT_FALSE(holds_nan(read_stack(output))) << command.handler;
            }
        }
    }
}

TEST_F(AwkwardInputs, AnOutputThatCannotBeWrittenIsNeverCalledSaved) {
    write_dataset("net", network(3, {{1, 2}, {2, 3}}));
    for (const NodeCommand& command : commands) {
        const Transcript t = run(command, "nowhere/out");
        EXPECT_THAT(t.messages, ElementsAre(HasSubstr("nowhere"))) << command.handler;
        EXPECT_THAT(t.text, Not(HasSubstr("saved as"))) << command.handler;
    }
}

TEST_F(AwkwardInputs, StopEndsAWaitingCommandAndKeepsTheOldOutput) {
    write_dataset("net", network(6, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}, {1, 4}}));
    write_dataset("out", {{7}});
    const std::vector<std::string> waiting_commands{
        "Eigenvector1Click\nset InputFn = net\nset Output = out",
        "Eigenvector1Click\nset InputFn = net\nset pMethod = #1\nset Output = out",
        "Information1Click\nset InputFn = net\nset Output = out",
        "Katz1Click\nset InputFn = net\nset AttFactor = 0.01\nset Output = out\nset outputvec = out",
        "FlowBetweenness1Click\nset InputFn = net\nset Output = out",
        "HubsAuthorities1Click\nset ifn = net\nset ofn = out",
        "PNCentrality1Click\nset Ifn = net\nset OutputFn = out",
        "Walks1Click\nset InputFn = net\nset MaxLen = 4\nset OutputFn = out",
    };
    for (const std::string& command : waiting_commands) {
        press_stop();
        const Transcript t = play("command " + command + "\nok");
        EXPECT_THAT(t.logs, IsEmpty()) << command;
        EXPECT_THAT(read_dataset("out").cells(), ElementsAre(7)) << command;
    }
}

}  // namespace
}  // namespace kovalt::test
