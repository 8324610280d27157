/*
 * Plays the forms that start outside viewers and compares the messages, launches and values they
 * leave in the transcript. File and program names live on in launch_files() and settings between
 * forms, which is what several checks look at.
 */
#include "formats/exchange/launchers.h"

#include "base/settings.h"
#include "driver/command_test.h"
#include "platform/error.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;

using Launchers = CommandTest;

TEST_F(Launchers, MageMustExistAndGetsTheBareFileName) {
    // An empty file is enough, since the form asks just whether the program exists.
    write_bytes("viewer", "");
    const Transcript t = play(R"(
        command LaunchMage1Click
        set pmagefile = "my ring.kin"
        set pmageprogram = ./absent
        ok
        set pmageprogram = ./viewer
        ok
        command Mage2Click
        get pmagefile
        choose other.kin
        click SpeedButton1
        set pmageprogram = other
        cancel)");
    // The first ok fails and leaves the form open for a second try. Cancel then drops other.kin
    // and the program other.
    EXPECT_EQ(t.text, "[message] ./absent not found.\n[launch] ./viewer my ring.kin\n[value] my ring.kin\n");
    EXPECT_EQ(launch_files().mage, "my ring.kin");
    EXPECT_EQ(settings.Mage, "./viewer");
}

TEST_F(Launchers, PajeksFileIsRememberedInQuotesAndPassedWithout) {
    launch_files().pajek = "a b; c.net";
    const Transcript t = play(R"(
        command Pajek3Click
        set ppajekprogram = drawer
        ok
        command Pajek3Click
        get ppajekfile
        ok)");
    // The second form sets no program, so drawer must have been remembered from the first.
    EXPECT_THAT(t.launches, ElementsAre("drawer a b; c.net", "drawer a b; c.net"));
    EXPECT_THAT(t.values, ElementsAre("\"a b; c.net\""));
}

using FailedLaunch = Sandbox;

TEST_F(FailedLaunch, IsReported) {
    settings.Pictora = "/no/such/program";
    EXPECT_THAT(LaunchPictora, testing::ThrowsMessage<Error>("Unable to run /no/such/program"));
}

}  // namespace
}  // namespace kovalt::test
