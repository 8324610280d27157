/*
 * Gives numeric fields of several commands a word that is no number. A single message names the
 * text and the type expected in every case, but then the commands part ways: some stop without a
 * log, others carry on. The table of cases says which is which.
 */
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

class UnconvertedFields : public CommandTest {
protected:
    // Written in the constructor, after the base fixture is set up, so that a run that goes on has
    // a valid network: a triangle with node 4 hanging from node 3.
    UnconvertedFields() { write_dataset("net", Rows{{0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}}); }

    Transcript run(const std::string& command, const std::string& setting) {
        return play("command " + command + "\nset InputFn = net\nset " + setting + "\nok");
    }
};

TEST_F(UnconvertedFields, EndTheCommandOrGoOnWithTheDefault) {
    const struct {
        std::string command, setting, message;
        bool runs;
    } cases[] = {
        {"KCore1Click", "pLabelLength = long", "Not a valid integer: long", false},
        {"fGroups1Click", "CutOff = high", "Not a valid floating point value: high", false},
        {"Simplegraphs1Click", "MinSize = big", "Not a valid small integer: big", false},
        {"Optimization5Click", "MaxIterations = many", "Not a valid small integer: many", true},
        {"Coreness1Click", "MaxIteration = many", "Not a valid integer: many", true},
    };
    for (const auto& [command, setting, message, runs] : cases) {
        const Transcript t = run(command, setting);
        EXPECT_THAT(t.messages, ElementsAre(message)) << command;
        if (runs) {
            EXPECT_THAT(t.logs, Not(IsEmpty())) << command;
        } else {
            EXPECT_THAT(t.logs, IsEmpty()) << command;
            // The form is gone, as after Cancel, and does not come back to be mended.
            EXPECT_THROW(play("command " + command + "\nset InputFn = net\nset " + setting + "\nok\nget InputFn"),
                         std::exception)
                << command;
        }
    }
}

}  // namespace
}  // namespace kovalt::test
