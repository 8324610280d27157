/*
 * Checks the triad counter in two ways, against counts worked out by hand on three nodes and
 * against a plain enumeration of a random network, and then plays the command built on the same
 * statistics. The counter takes a missing cell as no tie, so the matrices passed to it directly
 * hold NA where a tie is absent. The command starts from a dataset with ordinary zeros.
 */
#include "analysis/cohesion/triads/network_transitivity.h"

#include <random>

#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

/// Cells of 0 become missing, as no ties.
tsmat ties_of(Rows cells) {
    // The rows are a copy, so the caller's cells stay as they were. The diagonal becomes missing
    // too.
    for (auto& row : cells) std::ranges::replace(row, 0.0, NA);
    return matrix_of(cells);
}

TEST(CountTransitivity, EachModelOverHandCountedTriads) {
    using enum TriadModel;
    using enum TransitivityStatistic;
    const tsmat transitive = ties_of({{0, 1, 1}, {0, 0, 1}, {0, 0, 0}});
    const tsmat cycle = ties_of({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
    const tsmat triangle = ties_of(rows_of(network(3, {{1, 2}, {2, 3}, {1, 3}})));
    const tsmat path = ties_of(rows_of(network(3, {{1, 2}, {2, 3}})));
    // 1-2 and 2-3 at 3, 1-3 at 1: only the two-path through 2 is left open by the weak closing tie.
    const tsmat valued = ties_of({{0, 3, 1}, {3, 0, 3}, {1, 3, 0}});
    struct Case {
        const char* name;
        // Held by reference: the matrices above must outlive the table of cases.
        const tsmat& ties;
        TransitivityStatistic statistic;
        TriadModel model;
        std::int64_t examined, open, closed;
    };
    // Examined is 3! = 6 for ordered triples, 3 when only the middle node is chosen, and 1 for the
    // set as a whole. The cycle has three two-paths, none closed in its own direction, yet counts
    // as one open set when unordered. In the ultrametric case the path through 2 needs min(3, 3) =
    // 3 and finds 1, while those through 1 and 3 need only 1 and find 3. Granovetter keeps just
    // the path through 2, whose legs both exceed 2, and any closing tie will do.
    const std::vector<Case> cases{
        {"transitive, ordered", transitive, standard, directed_ordered, 6, 0, 1},
        {"transitive, unordered", transitive, standard, directed_unordered, 1, 0, 1},
        {"cycle, ordered", cycle, standard, directed_ordered, 6, 3, 0},
        {"cycle, unordered", cycle, standard, directed_unordered, 1, 1, 0},
        {"triangle, by middle", triangle, standard, undirected_ordered, 3, 0, 3},
        {"triangle, unordered", triangle, standard, undirected_unordered, 1, 0, 1},
        {"path, by middle", path, standard, undirected_ordered, 3, 1, 0},
        {"path, unordered", path, standard, undirected_unordered, 1, 1, 0},
        {"ultrametric", valued, ultrametric, undirected_ordered, 3, 1, 2},
        {"Granovetter, strong above 2", valued, granovetter, undirected_ordered, 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TransitivityCounts counts = count_transitivity(c.ties, c.statistic, c.model, 2);
        EXPECT_EQ(counts.examined, c.examined);
        EXPECT_EQ(counts.open, c.open);
        EXPECT_EQ(counts.closed, c.closed);
    }
    // Two nodes make no triad, so there is nothing to divide by and the ratio is missing, not 0.
    EXPECT_EQ(count_transitivity(ties_of({{0, 0}, {0, 0}}), standard, directed_ordered).transitivity(), missing);
}

// Sets of three nodes with several two-paths, some closed and some open, judged over their orderings.
TEST(CountTransitivity, UnorderedModelsAgreeWithEverySetOfThree) {
    // The fixed seed gives the same network on every run. About one in five ordered pairs is tied,
    // each direction drawn on its own.
    std::mt19937 random(9);
    tsmat ties(25, 25);
    for (int i = 1; i <= 25; ++i) {
        for (int j = 1; j <= 25; ++j) ties(i, j) = i != j && random() % 5 == 0 ? 1.0F : static_cast<float>(NA);
    }
    const auto tie = [&](int i, int j) { return !is_missing(ties(i, j)); };
    using enum TriadModel;
    for (const TriadModel model : {directed_unordered, undirected_unordered}) {
        SCOPED_TRACE(static_cast<int>(model));
        std::int64_t open = 0, closed = 0;
        for (int a = 1; a <= 25; ++a) {
            for (int b = a + 1; b <= 25; ++b) {
                for (int c = b + 1; c <= 25; ++c) {
                    bool any_path = false, any_closed = false;
                    for (const auto [i, j, k] :
                         {std::array{a, b, c}, {a, c, b}, {b, a, c}, {b, c, a}, {c, a, b}, {c, b, a}}) {
                        // An undirected path reads the same from both ends; keeping i < k leaves
                        // three of the six orderings, one for each middle node.
                        if (model == undirected_unordered && i > k) continue;
                        if (!tie(i, j) || !tie(j, k)) continue;
                        any_path = true;
                        any_closed |= tie(i, k);
                    }
                    // One closed path settles the set as closed even if its other paths are open.
                    // A set without a two-path is neither.
                    if (any_closed) {
                        ++closed;
                    } else if (any_path) {
                        ++open;
                    }
                }
            }
        }
        const TransitivityCounts counts = count_transitivity(ties, TransitivityStatistic::standard, model);
        EXPECT_EQ(counts.open, open);
        EXPECT_EQ(counts.closed, closed);
    }
}

class NetworkTransitivityCommand : public CommandTest {};

TEST_F(NetworkTransitivityCommand, SavesThePrintedTablesStacked) {
    write_dataset("net", {{0, 3, 1}, {3, 0, 3}, {1, 3, 0}});
    const Transcript t = play(
        "command ransitivitynew1Click\nset InputFn = net\nset Model = Ordered triads\nset StrongCutoff = many\nok");
    EXPECT_THAT(t.log(), HasSubstr("Strong tie definition:                  Greater than 0"));
    EXPECT_THAT(t.log(), HasSubstr("-- Using undirected model."));
    EXPECT_THAT(t.log(), HasSubstr("-- Data are valued."));
    const tsmat saved = read_dataset("net-transitivity");
    // The tables have four rows each, so row 5 opens the second one.
    EXPECT_EQ(saved.rdvn[5], "gBase");
    EXPECT_EQ(texts_of(saved.cdvn), (Texts{"Statistics"}));
    // Standard: all three two-paths closed; Granovetter with every tie strong the same; ultrametric two of three.
    EXPECT_TRUE(has_cells(saved, {{3}, {0}, {3}, {1}, {3}, {0}, {3}, {1}, {3}, {1}, {2}, {2.0 / 3}}));
}

}  // namespace
}  // namespace kovalt::test
