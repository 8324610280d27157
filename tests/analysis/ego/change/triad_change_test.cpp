/*
 * Counts how the triads of an ego with each pair of other nodes change type between two networks,
 * and holds TriadChange to those counts under several rules for ego and alter ties. The reference
 * table has the first period's type as row and the second's as column. The command tests then play
 * the form on stacks of two matrices and read saved tables, whose rows and columns count from 1.
 */
#include "analysis/ego/change/triad_change.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

/// Every pair of other nodes, typed by the definition.
TriadTable triads_by_definition(const tsmat& first, const tsmat& second, int ego, TieDirection ego_ties,
                                AlterTie alter_ties) {
    const auto arc = [](const tsmat& m, int i, int j) { return m(i, j) > 0 && !is_missing(m(i, j)); };
    const auto type = [&](const tsmat& m, int a, int b) {
        const auto with_ego = [&](int j) {
            const bool out = arc(m, ego, j), in = arc(m, j, ego);
            switch (ego_ties) {
                case TieDirection::out: return out;
                case TieDirection::in: return in;
                case TieDirection::both: return out && in;
                case TieDirection::either: return out || in;
            }
            return false;
        };
        const bool ab = arc(m, a, b), ba = arc(m, b, a);
        const bool tied = alter_ties == AlterTie::reciprocated ? ab && ba : ab || ba;
        // Types run from 0 to 5, two for each alter tied to ego and one for a tie between the
        // alters: brokerage is 2 * (1 + 1) + 0 = 4, and closing it gives 5.
        return 2 * (with_ego(a) + with_ego(b)) + tied;
    };
    TriadTable table{};
    for (int a = 2; a <= first.nr(); ++a) {
        // Keeping b below a visits a pair once; swapping the two would not change the type.
        for (int b = 1; b < a; ++b) {
            if (a != ego && b != ego) ++table[type(first, a, b)][type(second, a, b)];
        }
    }
    return table;
}

TEST(TriadChange, AgreesWithTheDefinitionAtEveryEgo) {
    tsmat first = random_network(23, 0.2, Ties::directed, 5), second = random_network(23, 0.25, Ties::directed, 6);
    // The missing diagonal cell must have no effect, as the reference never reads a node's tie to
    // itself.
    first(3, 7) = second(7, 3) = second(2, 2) = NA;
    for (const TieDirection ego_ties :
         {TieDirection::out, TieDirection::in, TieDirection::both, TieDirection::either}) {
        for (const AlterTie alter_ties : {AlterTie::reciprocated, AlterTie::any}) {
            // One object serves all 23 egos, so anything of() left over from one ego would spoil
            // the next comparison.
            TriadChange change(first, second, ego_ties, alter_ties);
            for (int ego = 1; ego <= first.nr(); ++ego) {
                ASSERT_EQ(change.of(ego), triads_by_definition(first, second, ego, ego_ties, alter_ties)) << ego;
            }
        }
    }
}

class TriadChangeCommand : public CommandTest {};

TEST_F(TriadChangeCommand, BrokerageClosedBetweenPeriods) {
    // 1 is tied to 2 and 3, who become tied; 4 stays alone.
    const tsmat before = network(4, {{1, 2}, {1, 3}});
    const tsmat after = network(4, {{1, 2}, {1, 3}, {2, 3}});
    write_stack("waves", {rows_of(before), rows_of(after)});
    const Transcript t = play("command EgonetUndirectedTriadChange1Click\nset InputFn = waves\nok");
    EXPECT_THAT(t.log(), HasSubstr("E2A0 = (Brokerage) Ego has ties to both alters"));
    const tsmat mine = read_dataset("waves-ETCNod");
    // Of 1's three pairs, {2, 3} moves from brokerage to closure, {2, 4} and {3, 4} stay E1A0.
    EXPECT_EQ(mine(5, 6), 1);
    // One alter tied to ego and no tie between the two is type 2 * (1 + 0) + 0 = 2, found at row
    // and column 3.
    EXPECT_EQ(mine(3, 3), 2);
    EXPECT_EQ(read_dataset("paths2brokerage")(1, 7), 0);
    EXPECT_EQ(read_dataset("waves-ETCNet").title,
              "Network-level Changes in Triad types from T1 to T2 (rows are T1, cols are T2)");
}

TEST_F(TriadChangeCommand, ANetworkOfNoEgosIsRefusedAndNothingSaved) {
    write_stack("waves", {{}, {}});
    const Transcript t = play("command EgonetUndirectedTriadChange1Click\nset InputFn = waves\nok");
    EXPECT_THAT(t.messages,
                testing::ElementsAre("ERROR: Dataset waves has 2 matrices of 0 rows and 0 columns, and so no cells."));
    EXPECT_FALSE(HeaderFileExists("waves-ETCNet") || HeaderFileExists("waves-ETCNod"));
}

}  // namespace
}  // namespace kovalt::test
