/*
 * Plays short scripts into several forms and checks that bad input is refused with a message or an
 * exception, and that no log follows a missing file.
 */
#include "analysis/hypotheses/outlines/commands.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class OutlineForms : public CommandTest {};

TEST_F(OutlineForms, ComputeNothingButGuardTheirInputs) {
    // The model is chosen for simple ties only.
    EXPECT_THAT(play(ShowActorChangePropensity, "set Data = Simple ties\nset Model = Drop tie\nget Model\nok").values,
                ElementsAre("Drop tie"));
    // With Proximities the model cannot be set, so the script throws without reaching an ok.
    EXPECT_THROW(play(ShowActorChangePropensity, "set Data = Proximities\nset Model = Drop tie"), std::exception);

    const Transcript absent = play(ShowNetworkAutocorrelation, "set InputFn = nothing here\nok");
    EXPECT_THAT(absent.messages, ElementsAre("File does not exist"));
    EXPECT_THAT(absent.logs, IsEmpty());

    write_dataset("net", {{0, 1}, {1, 0}});
    // The get after the refused ok needs the form to be still open; WinSize is still empty.
    const Transcript stays = play(ShowPastWindowProject, "set NetFn = none\nok\nget WinSize");
    EXPECT_THAT(stays.values, ElementsAre(""));
    EXPECT_THAT(play(ShowPastWindowProject, "set NetFn = net\nok").messages, IsEmpty());
    EXPECT_THAT(play(ShowTwoAttributeContingency, "set Inputfn = absent\nok").messages, SizeIs(1));
}

}  // namespace
}  // namespace kovalt::test
