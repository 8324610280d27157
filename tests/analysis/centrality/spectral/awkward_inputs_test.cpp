/*
 * Runs a table of centrality commands over the same awkward inputs: a matrix that is not square,
 * tiny or empty networks, and an output that cannot be saved. A table entry names the handler, its
 * input and output fields and any extra options, from which the fixture builds the script. A new
 * command joins all three tests by gaining an entry.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

// The field names vary between dialogs, so they are data here. A handler may appear twice with
// different options to cover both of its methods.
struct SpectralCommand {
    std::string handler, input, output;
    // Text expected somewhere in the transcript, whether the command reports it in a message or in
    // the log.
    std::string if_not_square;
    std::string options = {};
};

const SpectralCommand spectral_commands[] = {
    {"Information1Click", "InputFn", "Output", "ERROR: File net does not contain a square matrix."},
    {"Eigenvector1Click", "InputFn", "Output", "ERROR: Matrix net is not square."},
    {"Eigenvector1Click", "InputFn", "Output", "ERROR: Matrix net is not square.", "set pMethod = #1"},
    {"Power1Click", "InputFn", "OutputFn", "ERROR: Matrix is not square."},
    {"Power1Click", "InputFn", "OutputFn", "ERROR: Matrix is not square.", "set betan = on"},
    {"PNCentrality1Click", "Ifn", "OutputFn", "ERROR: Matrix is not square."},
    {"Hubbell1Click", "InputFn", "Output", "ERROR: File net does not contain a square matrix.", "set Divide = Yes"},
    {"HubsAuthorities1Click", "ifn", "ofn", "Matrix not square. Run tools|2-mode scaling|svd instead."},
    {"Morvantipower1Click", "NetFn", "OutputFn", "Network must be undirected."},
    {"Prestige1Click", "Inputfn", "Outputfn", "File net does not contain a square matrix."},
    {"ProspectsLevers1Click", "InputNetFn", "OutputFn", "ERROR: Matrix is not square.", "set InputAttrFn = teams"},
};

class SpectralCommands : public CommandTest {
protected:
    // Only the last entry reads teams. Its three values are enough for the networks of one to
    // three nodes used here.
    SpectralCommands() { write_dataset("teams", {{1}, {2}, {1}}); }

    Transcript run(const SpectralCommand& c, const std::string& output) {
        // The output name must be set after the input name, because entering an input can make a
        // dialog propose its own output name, as the prestige dialog does.
        return play(fmt::format("command {}\nset {} = net\n{}\nset {} = {}\nok", c.handler, c.input, c.options,
                                c.output, output));
    }
};

TEST_F(SpectralCommands, RefuseAMatrixThatIsNotSquare) {
    write_dataset("net", {{0, 1, 1}, {1, 0, 1}});
    for (const SpectralCommand& command : spectral_commands) {
        EXPECT_THAT(run(command, "out").text, HasSubstr(command.if_not_square));
        EXPECT_FALSE(HeaderFileExists("out")) << command.handler;
    }
}

TEST_F(SpectralCommands, ScoreTinyAndEmptyNetworks) {
    const Rows networks[] = {{{0}}, {{0, 1}, {1, 0}}, Rows(3, {0, 0, 0}), Rows(3, {NA, NA, NA})};
    int runs = 0;
    for (const Rows& cells : networks) {
        write_dataset("net", cells);
        for (const SpectralCommand& command : spectral_commands) {
            // A fresh name for each run keeps a dataset saved earlier from passing as the result
            // of this one.
            const std::string output = "out" + std::to_string(++runs);
            const Transcript t = run(command, output);
            // A single node is refused by the eigenvector command under both methods; the other
            // commands still save a result for it. Networks with nothing but zeros or missing
            // cells must yield an output too.
            const bool refused = cells.size() == 1 && command.handler == "Eigenvector1Click";
            EXPECT_EQ(HeaderFileExists(output), !refused) << t;
            EXPECT_EQ(t.text.find("File must have more than one row/col.") != std::string::npos, refused);
        }
    }
}

TEST_F(SpectralCommands, TellOfAFailedSave) {
    write_dataset("net", network(3, {{1, 2}, {2, 3}}));
    for (const SpectralCommand& command : spectral_commands) {
        // The name points into a folder that the test never creates, so the save has to fail. The
        // message must name the place, and the log must not claim success.
        const Transcript t = run(command, "nowhere/out");
        EXPECT_THAT(t.messages, testing::Contains(HasSubstr("nowhere"))) << command.handler;
        EXPECT_THAT(t.text, testing::Not(HasSubstr("saved as")));
    }
}

}  // namespace
}  // namespace kovalt::test
