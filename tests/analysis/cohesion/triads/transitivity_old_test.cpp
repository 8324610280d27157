/*
 * Compares the grouped counting of transitive triples with a brute-force judge that visits the
 * ordered triples one by one, on a dense and on a sparse random matrix, for five definitions of
 * transitivity. Two command tests follow, on the printed counts and on what becomes of a threshold
 * that cannot be read. The judge is deliberately plain: a change to the fast counter has to keep
 * all five of its counts equal to it.
 */
#include <algorithm>
#include <random>

#include "analysis/cohesion/triads/transitivity_by_type.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

/// Every ordered triple judged by the definitions themselves.
TripleCounts brute_force(const tsmat& m, TransitivityType type, double strong, double weak) {
    TripleCounts c;
    const int n = m.nr();
    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) {
            for (int k = 1; k <= n; ++k) {
                if (i == j || j == k || i == k) continue;
                const float d = m(i, j), e = m(j, k), f = m(i, k);
                // A triple with a missing cell is left out altogether, even from the number of
                // triples.
                if (is_missing(d) || is_missing(e) || is_missing(f)) continue;
                ++c.triples;
                // The strong, euclidean and stochastic types set no condition on the legs, so for
                // them every complete triple counts as a two-path. An all-zero triple is then
                // transitive, as 0 >= min(0, 0), 0 <= 0 + 0 and 0 >= 0 x 0.
                bool path = true, closed = false;
                if (type == TransitivityType::adjacency) path = d > 0 && e > 0, closed = path && f > 0;
                if (type == TransitivityType::strong) closed = f >= std::min(d, e);
                if (type == TransitivityType::weak) path = std::min(d, e) >= strong, closed = path && f >= weak;
                if (type == TransitivityType::euclidean) closed = f <= d + e;
                if (type == TransitivityType::stochastic) closed = f >= d * e;
                c.two_paths += path;
                c.transitive += closed;
                // Legs are positive cells whatever the type, so negative values count as none
                // here, though they still enter the comparisons above.
                const int legs = (d > 0) + (e > 0) + (f > 0);
                c.two_legs += legs >= 2;
                c.three_legs += legs == 3;
            }
        }
    }
    return c;
}

TEST(CountTransitiveTriples, AgreesWithEveryTripleJudgedOnItsOwn) {
    std::mt19937 random(11);
    tsmat m(12, 12);
    for (float& cell : m.cells()) {
        const unsigned draw = random() % 20;
        // Of 20 draws, 12 give 0, five give 0.5 to 2.5 in steps of a half, two give -1 and one a
        // missing cell. The values fall on both sides of the thresholds 1 and 0.5, and some equal
        // them.
        cell = draw < 12 ? 0 : draw < 17 ? static_cast<float>(draw - 11) / 2 : draw < 19 ? -1 : static_cast<float>(NA);
    }
    using enum TransitivityType;
    for (const TransitivityType type : {adjacency, strong, weak, euclidean, stochastic}) {
        SCOPED_TRACE(static_cast<int>(type));
        const TripleCounts ours = count_transitive_triples(m, type, 1, 0.5);
        const TripleCounts theirs = brute_force(m, type, 1, 0.5);
        EXPECT_EQ(ours.triples, theirs.triples);
        EXPECT_EQ(ours.two_paths, theirs.two_paths);
        EXPECT_EQ(ours.transitive, theirs.transitive);
        EXPECT_EQ(ours.two_legs, theirs.two_legs);
        EXPECT_EQ(ours.three_legs, theirs.three_legs);
    }
}

// Most triples of a sparse network have one cell other than 0, or none, and are counted in groups: isolates, a tie
// into and out of a hub, reciprocated ties and a missing tie among them.
TEST(CountTransitiveTriples, AgreesOnASparseNetworkWithMissingTies) {
    std::mt19937 random(5);
    tsmat m(30, 30);
    // Nodes 25 to 30 are left out of the loop and stay isolates.
    for (int i = 1; i <= 24; ++i) {
        for (int j = 1; j <= 24; ++j) {
            if (i != j && random() % 10 == 0) m(i, j) = static_cast<float>(random() % 3) - 0.5F;
        }
    }
    // Node 1 is the hub, tied both ways to 2, 5, 8 and so on up to 23. This comes after the random
    // fill, so these ties are certain to be there.
    for (int i = 2; i <= 24; i += 3) m(1, i) = m(i, 1) = 2;
    // The missing cell can be the first, second or closing leg, with 28 choices of third node: 3 x
    // 28 = 84 of the 30 x 29 x 28 = 24,360 triples drop out.
    m(4, 7) = NA;
    // A value on the diagonal must not change any count, since the three nodes of a triple differ.
    m(9, 9) = 3;
    using enum TransitivityType;
    for (const TransitivityType type : {adjacency, strong, weak, euclidean, stochastic}) {
        SCOPED_TRACE(static_cast<int>(type));
        const TripleCounts ours = count_transitive_triples(m, type, 1, 0.5);
        const TripleCounts theirs = brute_force(m, type, 1, 0.5);
        EXPECT_EQ(ours.triples, theirs.triples);
        EXPECT_EQ(ours.two_paths, theirs.two_paths);
        EXPECT_EQ(ours.transitive, theirs.transitive);
        EXPECT_EQ(ours.two_legs, theirs.two_legs);
        EXPECT_EQ(ours.three_legs, theirs.three_legs);
    }
}

class OldTransitivityCommand : public CommandTest {};

TEST_F(OldTransitivityCommand, DirectedTriadAndUndirectedTriangle) {
    write_stack("net", {{{0, 1, 1}, {0, 0, 1}, {0, 0, 0}}, rows_of(network(3, {{1, 2}, {2, 3}, {1, 3}}))},
                {.matrices = {"Arcs", "Edges"}});
    const Transcript t = play("command Transitivity1Click\nset InputFn = net\nset TransType = Adjacency\nok");
    // For the arcs, 1, 2, 3 has all three legs, while 1, 3, 2 and 2, 1, 3 have two each, which
    // makes 3 with at least two.
    EXPECT_THAT(t.log(), HasSubstr("Number of triples of all kinds: 6\nNumber of triples in which i-->j and j-->k: 1\n"
                                   "Number of triangles with at least 2 legs: 3\nNumber of triangles with 3 legs: 1"));
    EXPECT_THAT(t.log(), HasSubstr("UNDIRECTED GRAPHS:\n\nNo. of triples with all 3 legs: 1"));
    const tsmat summary = read_dataset("Transitivity");
    EXPECT_EQ(texts_of(summary.rdvn), (Texts{"Arcs", "Edges"}));
    EXPECT_TRUE(has_cells(summary, {{1.0 / 6}, {100}}));
}

TEST_F(OldTransitivityCommand, AThresholdThatDoesNotConvertKeepsTheOneBefore) {
    write_dataset("net", rows_of(network(3, {{1, 2}, {2, 3}})));
    // This run is here for the value it leaves behind: 2.5 outlasts the command and is what the
    // next run falls back on.
    play("command Transitivity1Click\nset InputFn = net\nset TransType = Weak\nset MinStrong = 2.5\nok");
    const Transcript t =
        play("command Transitivity1Click\nset InputFn = net\nset TransType = Weak\nset MinStrong = lots\nok");
    EXPECT_THAT(t.messages, testing::ElementsAre("Not a valid floating point value: lots"));
    EXPECT_THAT(t.log(), testing::ContainsRegex("Min value of strong tie: +2.5000000\n"));
}

}  // namespace
}  // namespace kovalt::test
