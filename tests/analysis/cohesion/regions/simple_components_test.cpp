/*
 * Plays the Simplegraphs1Click command on small networks and checks the datasets it stores and the
 * text it logs. A test writes the network as net, the fixture's script picks the kind of
 * components, and the results are read back by their default names. The runs of one test share
 * those names, so the results of a run have to be read before the next one replaces them.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class SimpleComponentsCommand : public CommandTest {
protected:
    Transcript run(const std::string& kind) {
        return play("command Simplegraphs1Click\nset InputFn = net\nset Kind = " + kind + "\nok");
    }
};

// The chain a -> b -> c, the cycle d -> e -> f -> d, and g alone; the missing cell g -> a is no tie.
Rows chain_cycle_isolate() {
    Rows cells(7, std::vector<double>(7));
    // The pairs count nodes from 1 and Rows from 0, hence the shift: 6 -> 4 sets cells[5][3]. Only
    // one direction is set, which is what lets the weak and strong partitions differ.
    for (const auto& [i, j] : {std::pair{1, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 4}}) cells[i - 1][j - 1] = 1;
    cells[6][0] = NA;
    return cells;
}

TEST_F(SimpleComponentsCommand, WeakAndStrongComponentsNumberedByTheirLowestNodes) {
    write_dataset("net", chain_cycle_isolate(), {.rows = {"a", "b", "c", "d", "e", "f", "g"}});
    struct Case {
        std::string kind, shown;
        Rows partition;
        std::string listed;
        Rows main;
    };
    // Strong: the chain falls apart, so d, e, f form component 4, the largest.
    for (const Case& c : {Case{"weak",
                               "WEAK",
                               {{1}, {1}, {1}, {2}, {2}, {2}, {3}},
                               "   1:  a b c\n   2:  d e f\n",
                               {{1}, {1}, {1}, {0}, {0}, {0}, {0}}},
                          Case{"Strong",
                               "STRONG",
                               {{1}, {2}, {3}, {4}, {4}, {4}, {5}},
                               "   4:  d e f\n",
                               {{0}, {0}, {0}, {1}, {1}, {1}, {0}}}}) {
        SCOPED_TRACE(c.kind);
        const Transcript t = run(c.kind);
        const tsmat partition = read_dataset("Components_Partition");
        EXPECT_EQ(rows_of(partition), c.partition);
        EXPECT_EQ(texts_of(partition.rdvn), (Texts{"a", "b", "c", "d", "e", "f", "g"}));
        const tsmat indicator = read_dataset("Components_Sets");
        // Node g is last and alone, so its label is also the number of components, and the
        // indicator needs as many columns: 3 when weak, 5 when strong.
        EXPECT_EQ(indicator.nc(), static_cast<int>(c.partition.back()[0]));
        EXPECT_EQ(indicator.cdvn[1], "C1");
        // The two largest weak components tie at three nodes, and the one numbered first is taken
        // as the main one.
        EXPECT_EQ(rows_of(read_dataset("InMainComp")), c.main);
        // The blank line after the listed components closes the list, so the single nodes a, b, c
        // and g cannot have been printed.
        EXPECT_THAT(t.log(), HasSubstr("Components with 3 or more members:\n" + c.listed + "\n"));
        EXPECT_THAT(t.log(), HasSubstr("Kind of Components: " + c.shown));
    }
}

TEST_F(SimpleComponentsCommand, FragmentationMeasuresOfIsolatesAndOfOneComponent) {
    // Four isolates: ratio 1, heterogeneity 3/4, entropy ln 4, all normalized values 1.
    write_dataset("net", network(4, {}));
    std::string log = run("Weak").log();
    for (const char* line : {"Component ratio: 1.000", "Component size heterogeneity: 0.750",
                             "Normalized heterogeneity: 1.000", "Entropy: 1.386", "Normalized entropy: 1.000",
                             "Fragmentation: 1.000 (prop. of nodes that cannot reach each other)"}) {
        EXPECT_THAT(log, HasSubstr(line));
    }
    // A path, not a triangle: nodes 1 and 3 reach each other only through node 2, which is enough
    // for a fragmentation of 0.
    write_dataset("net", network(3, {{1, 2}, {2, 3}}));
    log = run("Weak").log();
    for (const char* line : {"Component ratio: 0.000", "Entropy: 0.000", "Fragmentation: 0.000"}) {
        EXPECT_THAT(log, HasSubstr(line));
    }
}

TEST_F(SimpleComponentsCommand, AKindNeitherStrongNorWeakIsRefused) {
    write_dataset("net", network(3, {{1, 2}}));
    const Transcript t = play("command Simplegraphs1Click\nset InputFn = net\nset Kind = Bilateral\nok\ncancel");
    // Exactly one message and no stored partition: the kind has to be checked before results are
    // saved.
    EXPECT_THAT(t.messages, ElementsAre("Kind of components must be Strong or Weak."));
    EXPECT_FALSE(HeaderFileExists("Components_Partition"));
}

}  // namespace
}  // namespace kovalt::test
