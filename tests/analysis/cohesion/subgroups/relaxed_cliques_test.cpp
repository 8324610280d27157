#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class RelaxedCliquesCommands : public CommandTest {
protected:
    Transcript run(const std::string& command, const std::string& value) {
        return play("command " + command + "\nset InputFn = net\nset " + value + "\nset Analyse = NO\nok");
    }
};

TEST_F(RelaxedCliquesCommands, NCliquesOfTheUnionOfTiesWithItsWarnings) {
    // The path a - b - c - d, given as the arc a -> b and a tie of strength 2, which is a tie all the same.
    write_dataset("net", {{0, 1, 0, 0}, {0, 0, 2, 0}, {0, 2, 0, 1}, {0, 0, 1, 0}}, {.rows = {"a", "b", "c", "d"}});
    const Transcript t = run("cliques1Click", "ValueN = 2");
    EXPECT_THAT(t.messages, ElementsAre("WARNING: File net should only contain binary values.",
                                        "WARNING: File net should be symmetric."));
    EXPECT_THAT(t.log(), HasSubstr("WARNING: Valued graph. All values > 0 treated as 1"));
    EXPECT_THAT(t.log(), HasSubstr("2 2-cliques found."));
    EXPECT_EQ(rows_of(read_dataset("NClqSets")), (Rows{{1, 0}, {1, 1}, {1, 1}, {0, 1}}));
}

TEST_F(RelaxedCliquesCommands, TheNetworkIsReadAsBytes) {
    // A triangle whose a - b tie is given both ways as a small value. Read into bytes, a value up to 0.5 is 1 and
    // one of 1E-7 or less is 0 (and so is a missing cell): the triangle stands at 0.4, with no word of valued
    // ties, and not at 1E-8.
    const auto triangle = [this](double ab, const std::string& command, const std::string& value) {
        write_dataset("net", {{0, ab, 1}, {ab, 0, 1}, {1, 1, 0}});
        return run(command, value);
    };
    const Transcript weak = triangle(0.4, "cliques1Click", "ValueN = 1");
    EXPECT_THAT(weak.log(), HasSubstr("1 1-cliques found."));
    EXPECT_THAT(weak.messages, testing::IsEmpty());
    EXPECT_THAT(triangle(1e-8, "cliques1Click", "ValueN = 1").log(), HasSubstr("0 1-cliques found."));
    EXPECT_THAT(triangle(NA, "cliques1Click", "ValueN = 1").log(), HasSubstr("0 1-cliques found."));
    EXPECT_THAT(triangle(0.4, "KPlex1Click", "ValueK = 1").log(), HasSubstr("1 k-plexes found."));
    EXPECT_THAT(triangle(1e-8, "KPlex1Click", "ValueK = 1").log(), HasSubstr("0 k-plexes found."));
}

TEST_F(RelaxedCliquesCommands, NClansAndKPlexes) {
    // A 6-cycle: besides the six runs of three nodes, {1, 3, 5} and {2, 4, 6} are 2-cliques only through outsiders.
    write_dataset("net", network(6, {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 1}}));
    EXPECT_THAT(run("cliques1Click", "ValueN = 2").log(), HasSubstr("8 2-cliques found."));
    EXPECT_THAT(run("NClans1Click", "ValueN = 2").log(), HasSubstr("6 2-clans found."));
    EXPECT_EQ(read_dataset("NClanSet").nc(), 6);
    const Transcript clustered = play("command NClans1Click\nset InputFn = net\nset Analyse = YES\nok");
    EXPECT_THAT(clustered.log(), HasSubstr("Group co-membership matrix saved as dataset NClanOvr"));
    // Each node lies in three of the runs of three.
    EXPECT_EQ(read_dataset("NClanOvr")(1, 1), 3);

    write_dataset("net", network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}}));
    const Transcript t = run("KPlex1Click", "ValueK = 1");
    EXPECT_THAT(t.log(), HasSubstr("1 k-plexes found."));
    EXPECT_THAT(t.log(), HasSubstr("Minimum Set Size = 3"));
    EXPECT_EQ(rows_of(read_dataset("KPlexSet")), (Rows{{1}, {1}, {1}, {0}}));
}

}  // namespace
}  // namespace kovalt::test
