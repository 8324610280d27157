/*
 * Checks two families of closeness commands. ClosenessMeasures covers the one that saves three
 * measures side by side, with a rule for unreachable pairs that is chosen per measure;
 * OlderCloseness covers the one that takes a method number and reports centralization in its log.
 * Expected scores come from small networks worked by hand and, for larger random data, from
 * distances recomputed in the test. Several tests play a command more than once, and later plays
 * start from the answers that the form has kept.
 */
#include <fstream>

#include "base/settings.h"
#include "core/columns.h"
#include "core/submatrix.h"
#include "driver/command_test.h"
#include "graph/valued_paths.h"
#include "platform/paths.h"
#include "support/datasets.h"
#include "support/logs.h"

namespace kovalt::test {
namespace {

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const tsmat path = network(3, {{1, 2}, {2, 3}});
const tsmat path_and_isolate = network(4, {{1, 2}, {2, 3}});

class ClosenessMeasures : public CommandTest {
protected:
    // Reads back the first matrix only; a test of a stack must read the others itself. Options
    // that are not named keep the value of the previous play.
    tsmat scores_with(const std::string& options) {
        play(fmt::format("command Closenessmeasures1Click\nset Ifn = net\n{}\nok", options));
        return read_dataset("net-Clo");
    }
};

TEST_F(ClosenessMeasures, DefaultsOnAConnectedNetwork) {
    write_dataset("net", path);
    const tsmat scores = scores_with("");
    EXPECT_THAT(scores.cdvn, ElementsAre("HaldClo", "ValClo", "RecipClo"));
    // Node 1 has distances 1 and 2. The first score is 2 others over their sum, 2/3. The second
    // reverses them from the longest distance, 2, into 2 and 1, whose mean over 2 is 0.75. The
    // third is the mean of 1 and 1/2.
    EXPECT_TRUE(has_cells(scores, {{2 / 3., 0.75, 0.75}, {1, 1, 1}, {2 / 3., 0.75, 0.75}}));
}

TEST_F(ClosenessMeasures, ALoneNodeHasNoOthersToAverageOver) {
    write_dataset("net", {{0}});
    EXPECT_TRUE(has_cells(scores_with(""), {{0, NA, NA}}));
    // A sum over no others is 0, while an average over none is missing.
    EXPECT_TRUE(has_cells(scores_with("set ReciprocalOutput = Sums"), {{0, NA, 0}}));
}

TEST_F(ClosenessMeasures, RulesForUnreachablePairs) {
    write_dataset("net", path_and_isolate);
    // The cases form a chain, so their order matters: each row is right only with the options set
    // before it. For the end node the unreached isolate counts in the first score as 3, one more
    // than the longest distance (3 / 6 = 0.5), then as 4, the number of nodes (1 + 2 + 4 = 7),
    // then as 0 (1 + 2 = 3). The second score reverses from 4 here, giving (4 + 3) / 12.
    const std::pair<std::string, Rows> end_and_isolate[] = {
        {"", {{0.5, 7 / 12., 0.5}, {1 / 3., 0, 0}}},
        {"set HaldenMissing = #0\nset HaldenOutput = Sums\nset ReciprocalMissing = #0",
         {{7, 7 / 12., 1.75 / 3}, {12, 0, 0.25}}},
        {"set HaldenMissing = #3\nset ValenteOutput = Averages\nset ReciprocalOutput = Sums",
         {{3, 7 / 3., 1.75}, {0, 0, 0.75}}},
        {"set HaldenMissing = #2\nset ReciprocalMissing = #1", {{1.5, 7 / 3., 1.5 + 1 / 3.}, {NA, 0, 1}}},
    };
    for (const auto& [further_options, expected] : end_and_isolate)  // the form keeps the earlier ones
        EXPECT_TRUE(has_cells(submatrix(scores_with(further_options), {1, 4}, {1, 2, 3}), expected)) << further_options;
    // The last case left HaldenMissing at #2, and in that state the form refuses Sums, which it
    // accepted under #0.
    EXPECT_NE(obstacle("command Closenessmeasures1Click\nset HaldenOutput = Sums"), "");
}

TEST_F(ClosenessMeasures, OneDirectedMatrixGivesAllBothDirections) {
    constexpr int n = 70;
    const tsmat arcs = random_network(n, 0.03, Ties::directed, 4);
    write_stack("net", {rows_of(random_network(n, 0.1, Ties::undirected, 5)), rows_of(arcs)});
    const tsmat symmetric = scores_with("set HaldenMissing = #0\nset HaldenOutput = Sums");
    EXPECT_THAT(symmetric.cdvn,
                ElementsAre("OutHaldClo", "InHaldClo", "OutValClo", "InValClo", "OutRecipClo", "InRecipClo"));
    EXPECT_EQ(extractcolumn(symmetric, 1), extractcolumn(symmetric, 2));

    tsmat distances = arcs;
    // Absent ties start at n, which serves as infinity: a real shortest path has at most n - 1
    // links, and a sum that contains n cannot fall below n. After the closure, d < n therefore
    // means reachable.
    for (float& cell : distances.cells()) cell = cell > 0 ? 1 : n;
    FloydMinPlus(distances);
    Rows expected(n, std::vector<double>(6));
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            if (i == j) continue;
            const double d = distances(i, j);
            // What one ordered pair adds to the sum of distances, to the average reversed distance
            // scaled by n, and to the average reciprocal. An unreached pair adds n to the first,
            // as HaldenMissing #0 asks, and 0 to the other two.
            const double terms[] = {d, d < n ? (n + 1 - d) / (n - 1) / n : 0, d < n ? 1 / d / (n - 1) : 0};
            for (int measure = 0; measure < 3; ++measure) {
                // The saved columns alternate out and in for each measure, so a pair goes to its
                // sender in the even column and to its receiver in the odd one, counted from 0.
                expected[i - 1][2 * measure] += terms[measure];
                expected[j - 1][2 * measure + 1] += terms[measure];
            }
        }
    }
    EXPECT_TRUE(has_cells(read_dataset("net-Clo", 2), expected));
}

class OlderCloseness : public CommandTest {
protected:
    // The output name is fixed, so each call replaces the dataset "out" that the tests read
    // afterwards.
    std::string log_of(int method, const std::string& options = "") {
        return play(fmt::format("command Closeness1Click\nset Inputfn = net\nset Outputfn = out\n"
                                "set MethodFrm = #{}\n{}\nok",
                                method, options))
            .log();
    }
};

TEST_F(OlderCloseness, EveryMethodOnSymmetricAndDirectedData) {
    const tsmat triangle_with_tail = network(4, {{1, 2}, {2, 3}, {1, 3}, {3, 4}});
    const tsmat cycle_with_chord = network(3, {{1, 2}, {2, 3}, {3, 1}, {1, 3}}, Ties::directed);
    // Expected values for node 1. On the path its distances 1 and 2 give farness 3 and 100 * 2 /
    // 3; method 1 with gradient 2 gives 1 + 1/4. Method 3 averages over paths of any length: in
    // the triangle with a tail nodes 2 and 3 are at (1 + 2) / 2 and node 4 at (2 + 3) / 2,
    // together 5.5. Method 4 does likewise on arcs, so node 1 reaches 2 at 1 and 3 at 1.5,
    // out-farness 2.5.
    const struct {
        int method;
        const tsmat& ties;
        Texts columns;
        std::vector<double> first_node;
        std::string centralization;
    } cases[] = {
        {0, path, {"Farness", "nCloseness"}, {3, 200 / 3.}, "Centralization = 100.00%\n\nOutput"},
        {1, path, {"Closeness", "nCloseness"}, {1.25, 62.5}, "Centralization = 112.50%\n"},
        {2, path, {"Closeness", "nCloseness"}, {1.5, 75}, "Centralization = 100.00%\n"},
        {3, triangle_with_tail, {"Farness", "nCloseness"}, {5.5, 300 / 5.5}, "Centralization = 54.92%\n"},
        {0,
         cycle_with_chord,
         {"inFarness", "outFarness", "inCloseness", "outCloseness"},
         {3, 2, 200 / 3., 100},
         "in-Centralization = 100.00%\nNetwork out-Centralization = 100.00%\n\nOutput"},
        {1,
         cycle_with_chord,
         {"inCloseness", "outCloseness", "NinCloseness", "NoutCloseness"},
         {1.25, 2, 62.5, 100},
         "in-Centralization = 112.50%\n"},
        {2,
         cycle_with_chord,
         {"Integration", "Radiality", "nIntegration", "nRadiality"},
         {1.5, 2, 75, 100},
         "in-Centralization = 25.00%\n"},
        {4,
         cycle_with_chord,
         {"inFarness", "outFarness", "inCloseness", "outCloseness"},
         {3, 2.5, 200 / 3., 80},
         "in-Centralization = 40.00%\n\nNetwork out-Centralization = 40.00%\n\nOutput"},
    };
    for (const auto& [method, ties, columns, first_node, centralization] : cases) {
        SCOPED_TRACE(fmt::format("method {}, {} columns", method, columns.size()));
        write_dataset("net", ties);
        EXPECT_THAT(log_of(method, "set gradient = 2"), HasSubstr("Network " + centralization));
        const tsmat scores = read_dataset("out");
        EXPECT_EQ(texts_of(scores.cdvn), columns);
        EXPECT_TRUE(has_cells(submatrix(scores, {1}, one2n(scores.nc())), {first_node}));
    }
}

TEST_F(OlderCloseness, UnconnectedNetworks) {
    write_dataset("net", path_and_isolate);
    const std::string log = log_of(0);
    EXPECT_THAT(log, HasSubstr("undefined distances.\n-- You have chosen to set undefined distances to N, the number"));
    EXPECT_THAT(log, HasSubstr("Network centralization not computed for unconnected graphs\nOutput"));
    // Node 1 gets 1 + 2 + 4 = 7, with the isolate at N = 4. The other two rules put it at 3, one
    // beyond the longest distance, for a sum of 6, and at 0, for a sum of 3.
    EXPECT_TRUE(has_cells(read_dataset("out"), {{7, 300 / 7.}, {6, 50}, {7, 300 / 7.}, {NA, NA}}));
    log_of(0, "set MissingMethod = #1");
    EXPECT_TRUE(has_cells(read_dataset("out"), {{6}, {5}, {6}, {9}}));
    log_of(0, "set MissingMethod = #2");
    EXPECT_TRUE(has_cells(read_dataset("out"), {{3}, {2}, {3}, {0}}));
    EXPECT_THAT(log_of(3), ContainsRegex("there are infinite distances.*Network Centralization = "));
    EXPECT_THAT(log_of(2), Not(HasSubstr("not connected")));
}

TEST_F(OlderCloseness, SaysWhatItDidToTheData) {
    write_stack("net", {{{0, 2, 0}, {1, 0, 0.2}, {NA, 1, 0}}, Rows(3, {1, 1, 1})});
    EXPECT_THAT(log_of(0),
                HasSubstr("only utilizes the first matrix in a dataset.\n\nNote: Data not symmetric, therefore "
                          "separate in-closeness & out-closeness computed.\n\n\nWARNING: Data matrix dichot"));
    // These in-distances hold only if 0.2 counts as a tie and the missing cell as none: node 3 is
    // reached from 2 in one step and from 1 in two, and node 1 from 3 only by way of 2. The second
    // matrix, full of ones, must not show.
    EXPECT_EQ(extractcolumn(read_dataset("out"), 1), (tsvec{3, 2, 3}));
}

TEST_F(OlderCloseness, TheDistanceTableGoesIntoTheScratchFolder) {
    write_dataset("net", path, {{"Ida", "Jon", "Kim"}});
    // A file of the same name in the working folder must survive the run, since the command's own
    // table belongs in the scratch folder.
    std::ofstream("test.txt") << "field notes";
    log_of(1);
    EXPECT_THAT(read_log("test.txt"), HasSubstr("field notes"));
    EXPECT_THAT(read_log(join_path(settings.ScratchPath, "test.txt")), ContainsRegex("Kim +2 +1 +0\n"));
}

TEST_F(OlderCloseness, HandlersWithoutAMenuItemReuseTheLastAnswers) {
    write_dataset("net", path);
    EXPECT_THAT(play("command Allpaths1Click\nset Inputfn = net\nok").log(), HasSubstr("All paths"));
    // This play sets nothing and gives no ok; it depends on the play above having filled in the
    // input name.
    EXPECT_THAT(play("command Halden1Click").log(), ContainsRegex("Geodesic paths only.*saved as dataset net-clo"));
}

}  // namespace
}  // namespace kovalt::test
