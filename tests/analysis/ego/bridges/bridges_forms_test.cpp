/*
 * Plays scripts into two forms and checks what they save or report. The bridges form runs several
 * times within one test, and the second script names no input, so the choice of kite has to carry
 * over from the first. The boundary spanning form must finish without a log or a message.
 */
#include "analysis/ego/bridges/commands.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class BridgesForms : public CommandTest {};

TEST_F(BridgesForms, ExtentsOfEachTieAndTheirNodeStatistics) {
    // The triangle 1-2-3 and the pendant 3-4.
    write_dataset("kite", network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}));
    const Transcript t = play([] { ShowKLocalBridgesVariant(); }, "set InputFn = kite\nok");
    EXPECT_THAT(t.memos, Contains("3: 3 alters"));
    EXPECT_THAT(t.log(), ContainsRegex("Bridging extents saved as dataset kite-kloc(.|\n)*Node-level stats saved"));
    // With the tie 1-2 taken away, its ends are still 2 apart through 3. Nothing else joins 3 and
    // 4, which get 4 here and 2 + 1 = 3 under the maximum option below.
    EXPECT_TRUE(has_cells(read_dataset("kite-kloc"), {{0, 2, 2, 0}, {2, 0, 2, 0}, {2, 2, 0, 4}, {0, 0, 4, 0}}));
    EXPECT_EQ(read_dataset("kite-klocStats").nr(), 4);

    play([] { ShowKLocalBridgesVariant(); }, "set disconnectedpairs = Max observed distance +1\nok");
    EXPECT_EQ(read_dataset("kite-kloc")(3, 4), 3);
    // Without a tie that has another path and with no other cell holding a distance, the disconnected ties stay
    // missing.
    write_dataset("pair", network(2, {{1, 2}}));
    play([] { ShowKLocalBridgesVariant(); }, "set InputFn = pair\nset nonadjacentpairs = Missing values\nok");
    EXPECT_TRUE(is_missing(read_dataset("pair-kloc")(1, 2)));
}

TEST_F(BridgesForms, BoundarySpanningComputesNothing) {
    const Transcript t = play([] { ShowBoundarySpanning(); }, "set InputFn = x\nok");
    EXPECT_THAT(t.logs, IsEmpty());
    EXPECT_THAT(t.messages, IsEmpty());
}

}  // namespace
}  // namespace kovalt::test
