#include "transform/prune/prune.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

tivec nodes(std::initializer_list<int> list) {
    tivec v;
    for (const int i : list) v.append(i);
    return v;
}

TEST(Prune, MissingCellsAndSelfTiesAreNoTies) {
    // Node 4 answered nothing; node 5 names only itself.
    const tsmat m =
        matrix_of({{0, 1, 0, NA, 0}, {0, 0, 0, NA, 0}, {0, 0, 0, NA, 0}, {NA, NA, NA, 0, NA}, {0, 0, 0, NA, 1}});
    tsmat3 stack(5, 5, 1);
    stack.level(1) = m;
    EXPECT_EQ(non_isolates(stack), nodes({1, 2}));
    EXPECT_EQ(main_component(m), nodes({1, 2}));
    EXPECT_EQ(without_pendants(m), nodes({2, 3, 4, 5}));
}

TEST(Prune, PendantsGoPassByPass) {
    const auto symmetric = [](int n, std::initializer_list<std::pair<int, int>> edges) {
        tsmat m(n, n);
        for (const auto& [a, b] : edges) m(a, b) = m(b, a) = 1;
        return m;
    };
    // A path loses its ends, then the rest; a star keeps its centre as an isolate; a triangle with a tail keeps the
    // triangle; the pair 5-6 goes in one pass.
    EXPECT_EQ(without_pendants(symmetric(4, {{1, 2}, {2, 3}, {3, 4}})), nodes({}));
    EXPECT_EQ(without_pendants(symmetric(4, {{1, 2}, {1, 3}, {1, 4}})), nodes({1}));
    EXPECT_EQ(without_pendants(symmetric(7, {{1, 2}, {2, 3}, {3, 1}, {3, 4}, {5, 6}})), nodes({1, 2, 3, 7}));
    // Directed: node 1 sends one tie and goes, which leaves node 2 one; node 3 only receives and stays.
    tsmat directed(3, 3);
    directed(1, 2) = directed(2, 3) = directed(2, 1) = 1;
    EXPECT_EQ(without_pendants(directed), nodes({3}));
}

TEST(Prune, MainComponentOfEqualOnesIsThatOfTheLowestNode) {
    tsmat m(5, 5);
    m(4, 5) = m(2, 3) = 1;
    EXPECT_EQ(main_component(m), nodes({2, 3}));
    EXPECT_EQ(main_component(tsmat(3, 3)), nodes({1}));
}

class PruneCommands : public CommandTest {};

TEST_F(PruneCommands, RemoveIsolatesKeepsNodesTiedInAnyMatrix) {
    write_stack("net", {{{0, 1, 0}, {0, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {NA, 0, 0}, {0, 0, 0}}},
                {.rows = {"a", "b", "c"}, .title = "Club"});
    const Transcript t = play("command Removeisolates1Click\nset InputFn = net\nok");
    EXPECT_THAT(t.messages, ElementsAre());
    EXPECT_EQ(read_stack("net-NoIsolates"), (std::vector<Rows>{{{0, 1}, {0, 0}}, {{0, 0}, {NA, 0}}}));
    const tsmat kept = read_dataset("net-NoIsolates");
    EXPECT_EQ(texts_of(kept.rdvn), (Texts{"a", "b"}));
    EXPECT_EQ(kept.title, "Club (Isolates removed)");
    EXPECT_THAT(t.log(), HasSubstr("Output dataset:"));

    EXPECT_THAT(play("command Removeisolates1Click\nset InputFn = nothing\nok").messages,
                ElementsAre("Dataset nothing does not exist."));
}

TEST_F(PruneCommands, MainComponentIsWrittenWithTheRowLabels) {
    write_stack("net",
                {{{0, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}},
                 {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
                {.rows = {"a", "b", "c", "d"}, .columns = {"w", "x", "y", "z"}});
    const Transcript t = play("command Extractmaincomponent1Click\nset InputFn = net\nok");
    EXPECT_THAT(t.log(), HasSubstr("Main component saved as dataset net-main"));
    EXPECT_EQ(read_stack("net-main"), (std::vector<Rows>{{{0, 1, 0}, {0, 0, 1}, {0, 0, 0}}}));
    EXPECT_EQ(texts_of(read_dataset("net-main").cdvn), (Texts{"b", "c", "d"}));

    write_dataset("wide", Rows{{0, 1, 0}});
    EXPECT_THAT(play("command Extractmaincomponent1Click\nset InputFn = wide\nok").messages,
                ElementsAre("Input data is not a network: not square matrix."));
    // A network of no nodes has no component.
    write_dataset("none", Rows{});
    EXPECT_THAT(play("command Extractmaincomponent1Click\nset InputFn = none\nok").messages,
                ElementsAre("ERROR: Dataset none has 0 rows and 0 columns, and so no cells."));
    EXPECT_FALSE(HeaderFileExists("none-main"));
}

TEST_F(PruneCommands, RemovePendantsWritesTheFirstMatrixOrSaysNothingIsLeft) {
    write_stack("net",
                {{{0, 1, 1, 0}, {1, 0, 1, 0}, {1, 1, 0, 1}, {0, 0, 1, 0}},
                 {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
                {.matrices = {"First", "Second"}});
    play("command Removependants1Click\nset InputFn = net\nset OutputFn = core\nok");
    EXPECT_EQ(read_stack("core"), (std::vector<Rows>{{{0, 1, 1}, {1, 0, 1}, {1, 1, 0}}}));
    EXPECT_EQ(texts_of(read_dataset("core").mdvn), (Texts{"First"}));

    write_dataset("path", Rows{{0, 1, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, 1, 0}});
    const Transcript t = play("command Removependants1Click\nset InputFn = path\nset OutputFn = gone\nok");
    EXPECT_THAT(t.log(), HasSubstr("no nodes remained. No output dataset is created."));
    EXPECT_FALSE(HeaderFileExists("gone"));
}

TEST_F(PruneCommands, RemovePendantsTakesAMissingCellForNoTie) {
    // A square a - b - c - d - a whose a - b tie is missing both ways is the path b - c - d - a, which peels away
    // from its ends. With the tie present no node has one tie and the square stands.
    Rows square{{0, 1, 0, 1}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}};
    const Labelled names{.rows = {"a", "b", "c", "d"}};
    write_dataset("whole", square, names);
    play("command Removependants1Click\nset InputFn = whole\nset OutputFn = core\nok");
    EXPECT_EQ(read_dataset("core").rdvn.n(), 4);
    square[0][1] = square[1][0] = NA;
    write_dataset("net", square, names);
    const Transcript t = play("command Removependants1Click\nset InputFn = net\nset OutputFn = rest\nok");
    EXPECT_THAT(t.log(), HasSubstr("no nodes remained. No output dataset is created."));
    EXPECT_FALSE(HeaderFileExists("rest"));
}

}  // namespace
}  // namespace kovalt::test
