/*
 * Checks scores that sum tie values weighted by an attenuation for each step away from a node, for
 * one signed network and for a pair of positive and negative ones. The fixture writes the small
 * path and a team attribute afresh for each test. Expected values are written so that the share of
 * each distance can be read off. Options carry over between runs of the same test, so the order of
 * the cases matters.
 */
#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class PoliticalIndependence : public CommandTest {
protected:
    // The path 1 -(2)- 2 -(-1)- 3 -(1)- 4, and an isolate.
    PoliticalIndependence() {
        write_dataset("net", {{0, 2, 0, 0, NA}, {2, 0, -1, 0, 0}, {0, -1, 0, 1, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}});
        write_dataset("teams", {{7, 1}, {7, 1}, {7, 2}, {7, 2}, {7, 2}}, {.columns = {"Floor", "Team"}});
    }

    Transcript run(const std::string& options) {
        return play(fmt::format("command Morvantipower1Click\nset NetFn = net\n{}\nok", options));
    }
};

TEST_F(PoliticalIndependence, TheSimpleMethodWeighsTiesByDistance) {
    // With -0.5, node 1 gets 2 + (-1)(-0.5) + 1(0.25) = 2.75, and one iteration drops the last
    // term. With teams, the tie between them counts half, so node 1 gets 2 + 0.25. Favouring holes
    // here takes a quarter of each own tie: node 2 gets (2 - 0.5) / 4 = 0.375.
    const std::pair<std::string, Rows> cases[] = {
        {"set Method = Simple\nset Attenuation = -.5", {{2.75}, {0.5}, {-1}, {2}, {NA}}},
        {"set Iterations = 1", {{2.5}, {0.5}, {-1}, {1.5}, {NA}}},
        {"set Attribfn = teams\nset Column = Team", {{2.25}, {1}, {-0.5}, {1.25}, {NA}}},
        {"set FavorHoles = on\nset Iterations = 0\nset IncludeDiagnostics = on",
         {{0.5}, {0.375}, {0.125}, {0.25}, {NA}}},
    };
    for (const auto& [further_options, expected] : cases) {
        run(further_options);
        EXPECT_TRUE(has_cells(read_dataset("net-PII"), expected)) << further_options;
    }
    // The row of node 2 splits its score by neighbour: 0.5 - 0.125 = 0.375.
    EXPECT_THAT(read_stack("PIIpartials")[1][1], ElementsAre(0.5, 0, -0.125, 0, 0));
}

TEST_F(PoliticalIndependence, SmithsMethodRaisesStrengthsToAPowerAndEchoesTheValuesUsed) {
    // Neither word can be read as a number, so the run falls back on n-1 and -0.8 and the log
    // shows those.
    const std::string log = run("set Attenuation = low\nset Iterations = far").log();
    EXPECT_THAT(
        log, HasSubstr("Max distance:                           n-1\nBeta disattenuation:                    -0.8\n"));
    EXPECT_THAT(log, HasSubstr("Value of x: 1.32193\n"));
    // 2^x = 2.5
    EXPECT_TRUE(
        has_cells(read_dataset("net-PII"),
                  {{2.5 + 0.8 + 0.64, 2, 0}, {1.5 - 0.8, 2, 1}, {-2, 1, 1}, {1 + 0.8 + 1.6, 1, 0}, {NA, NA, NA}}));
}

TEST_F(PoliticalIndependence, StaysOpenForAnUnfitNetwork) {
    write_dataset("arc", {{0, 1}, {0, 0}});
    write_dataset("pair", {{1}, {2}});
    // The same dialog is confirmed three times. The last try fails because pair has 2 values for
    // the 5 nodes of net.
    const Transcript t = run("set NetFn = absent\nok\nset NetFn = arc\nok\nset NetFn = net\nset Attribfn = pair");
    EXPECT_THAT(t.messages, ElementsAre("Dataset absent does not exist.", "Network must be undirected."));
    EXPECT_THAT(t.logs, ElementsAre(HasSubstr("arc"), HasSubstr("ERROR: The attribute has fewer values")));
    EXPECT_FALSE(HeaderFileExists("net-PII"));
}

TEST_F(PoliticalIndependence, InPliNegativeTiesOnlyShapeTheDistances) {
    write_dataset("likes", network(4, {{1, 2}, {3, 4}}));
    write_dataset("hates", network(4, {{2, 3}}));
    // The first ok is refused because net has 5 nodes and likes has 4; the second uses hates.
    const Transcript t = play("command PLI21Click\nset PosFn = likes\nset NegFn = net\nok\nset NegFn = hates\nok");
    EXPECT_THAT(t.messages, ElementsAre("Positive and negative networks must be the same size."));
    // The negative tie 2-3 adds nothing itself but links the pairs. Node 1 gets 1 + 0.8 squared =
    // 1.64 from the tie 3-4 at three steps, and node 2 gets 1 - 0.8 = 0.2.
    EXPECT_TRUE(has_cells(read_dataset("likes-LBK"), {{1.64}, {0.2}, {0.2}, {1.64}}));
    EXPECT_EQ(read_dataset("LBKpartials").nm(), 4);
}

}  // namespace
}  // namespace kovalt::test
