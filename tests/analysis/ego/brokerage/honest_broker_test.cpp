/*
 * Checks the honest broker measures in two ways. A plain reference judges each pair of other nodes
 * for each ego, and its tables must match those of honest_broker_change on random networks. The
 * command tests play scripts on small networks that can be counted by hand, then read the datasets
 * saved under the input's name plus a suffix. Throughout, alters are found by the ties they send
 * to ego, and a pair of them with no tie between counts as brokered.
 */
#include "analysis/ego/brokerage/honest_broker.h"

#include <array>
#include <random>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

/// Every pair of other nodes judged for every ego, as the measures define them.
HonestBrokerChange change_by_definition(const tsmat& first, const tsmat& second, bool mutual) {
    const int n = first.nr();
    HonestBrokerChange change{tsmat(n, 12), tsmat(n, 12)};
    // Both directions must be empty. A cell of -1 keeps a pair from counting as untied, whereas a
    // missing cell or one smaller than 1e-4 in size counts as empty.
    const auto untied = [](const tsmat& m, int i, int j) {
        const auto none = [](float x) { return is_missing(x) || std::abs(x) < 1e-4F; };
        return none(m(i, j)) && none(m(j, i));
    };
    // With nothing to divide by, share gives a missing value for the simple table and part gives 0
    // for the detailed one.
    const auto share = [](double part, double whole) { return whole > 0 ? part / whole : missing; };
    const auto part = [](double of, double in) { return in > 0 ? of / in : 0; };
    for (int ego = 1; ego <= n; ++ego) {
        std::array<double, 3> opps{}, brok{};
        double size1 = 0, size2 = 0;
        for (int i = 1; i <= n; ++i) {
            if (i == ego) continue;
            // Only the sizes depend on mutual; the pairs below are judged by the ties sent to ego
            // alone.
            size1 += is_tie(first(i, ego)) && (!mutual || is_tie(first(ego, i)));
            size2 += is_tie(second(i, ego)) && (!mutual || is_tie(second(ego, i)));
            for (int j = i + 1; j <= n; ++j) {
                if (j == ego) continue;
                const bool at1 = is_tie(first(i, ego)) && is_tie(first(j, ego));
                const bool at2 = is_tie(second(i, ego)) && is_tie(second(j, ego));
                if (!at1 && !at2) continue;
                const bool b1 = at1 && untied(first, i, j), b2 = at2 && untied(second, i, j);
                // Slot 0 holds pairs found in both periods, 1 those only in the first, 2 those
                // only in the second. Opportunities and brokerage are sorted separately: a pair
                // that stays an opportunity but becomes tied adds to opps[0] and to brok[1].
                ++opps[at1 && at2 ? 0 : at1 ? 1 : 2];
                if (b1 || b2) ++brok[b1 && b2 ? 0 : b1 ? 1 : 2];
            }
        }
        // The rest of the (n - 1)(n - 2) / 2 pairs without ego, which is 171 pairs for n = 20.
        const double all = (n - 1.0) * (n - 2) / 2, opps_never = all - opps[0] - opps[1] - opps[2];
        const double brok_never = all - brok[0] - brok[1] - brok[2];
        const double opps1 = opps[0] + opps[1], opps2 = opps[0] + opps[2], brok1 = brok[0] + brok[1];
        const double brok2 = brok[0] + brok[2];
        const std::array<double, 12> simple{size1,
                                            opps1,
                                            brok1,
                                            share(brok1, opps1),
                                            size2,
                                            opps2,
                                            brok2,
                                            share(brok2, opps2),
                                            size2 - size1,
                                            opps[2] - opps[1],
                                            brok[2] - brok[1],
                                            opps[2] != opps[1] ? (brok[2] - brok[1]) / (opps[2] - opps[1]) : missing};
        const std::array<double, 12> detailed{opps[0],
                                              opps[1],
                                              opps[2],
                                              opps_never,
                                              brok[0],
                                              brok[1],
                                              brok[2],
                                              brok_never,
                                              part(brok[0], opps[0]),
                                              part(brok[1], opps[1]),
                                              part(brok[2], opps[2]),
                                              part(brok_never, opps_never)};
        for (int c = 1; c <= 12; ++c) {
            change.simple(ego, c) = static_cast<float>(simple[c - 1]);
            change.detailed(ego, c) = static_cast<float>(detailed[c - 1]);
        }
    }
    return change;
}

// Sparse periods with valued, negative, small and missing cells, so that the senders of each period differ.
TEST(HonestBrokerChange, AgreesWithEveryPairJudgedForEveryEgo) {
    std::mt19937 random(4);
    const auto period = [&] {
        tsmat m(20, 20);
        for (float& cell : m.cells()) {
            const unsigned draw = random() % 40;
            // Of 40 equally likely draws, 4 give 1, one each gives 2.5, -1, 5e-5 and missing, and
            // 32 give 0. The fixed seed yields the same networks on each run.
            cell = draw < 4 ? 1.0F : draw < 5 ? 2.5F : draw < 6 ? -1.0F : draw < 7 ? 5e-5F : draw < 8 ? NA : 0.0F;
        }
        return m;
    };
    const tsmat first = period(), second = period();
    for (const bool mutual : {false, true}) {
        SCOPED_TRACE(mutual);
        const HonestBrokerChange ours = honest_broker_change(first, second, mutual);
        const HonestBrokerChange theirs = change_by_definition(first, second, mutual);
        for (int ego = 1; ego <= 20; ++ego) {
            for (int c = 1; c <= 12; ++c) {
                EXPECT_FLOAT_EQ(ours.simple(ego, c), theirs.simple(ego, c)) << ego << " " << c;
                EXPECT_FLOAT_EQ(ours.detailed(ego, c), theirs.detailed(ego, c)) << ego << " " << c;
            }
        }
    }
}

class HonestBrokerCommands : public CommandTest {};

TEST_F(HonestBrokerCommands, PairsOfTrustingAltersByTheirOwnTies) {
    // 2, 3 and 4 send to 1, which answers 2 and 3; 2 sends to 4; 2 and 1 trust each other.
    write_dataset("trust", network(5, {{2, 1}, {3, 1}, {4, 1}, {1, 2}, {1, 3}, {2, 4}}, Ties::directed));
    const auto indices = [&](const std::string& lines) {
        play("command Honestbrokerindex1Click\nset InputFn = trust\n" + lines + "\nok");
        const Rows rows = rows_of(read_dataset("trust-HBI"));
        return matrix_of({rows[0], rows[1], rows[4]});
    };
    // Node 1 keeps only 2 and 3 as alters, since it does not answer 4, and they form one untied
    // pair. Nodes 2 and 5 have no pair at all, so what follows the pair count is missing.
    EXPECT_TRUE(has_cells(indices(""),
                          {{2, 1, 1, 0, 0, 1, 0, 0}, {1, 0, NA, NA, NA, NA, NA, NA}, {0, 0, NA, NA, NA, NA, NA, NA}}));
    // Now 4 counts too: of three pairs, 2-3 and 3-4 are untied and 2-4 is tied one way, hence 2/3,
    // 1/3 and 0.
    EXPECT_TRUE(has_cells(
        indices("set EgoTrust = off"),
        {{3, 3, 2, 1, 0, 2 / 3., 1 / 3., 0}, {1, 0, NA, NA, NA, NA, NA, NA}, {0, 0, NA, NA, NA, NA, NA, NA}}));
}

TEST_F(HonestBrokerCommands, OpportunitiesAndBrokerageKeptLostAndGained) {
    // At first 2, 3 and 4 send to 1, and only 2 -> 4 ties them; then 2 -> 3 appears and 4's tie to 1 is missing.
    const Rows before{{0, 0, 0, 0}, {1, 0, 0, 1}, {1, 0, 0, 0}, {1, 0, 0, 0}};
    const Rows after{{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 0, 0, 0}, {NA, 0, 0, 0}};
    write_stack("waves", {before, after, after});
    const Transcript t = play("command Longitudinal1Click\nset InputFn = waves\nset EgoTrust = off\nok");
    EXPECT_THAT(t.log(), HasSubstr("Note: procedure currently limited to first two time periods analyzed."));
    // Three senders give 3 pairs, with 2-3 and 3-4 brokered; afterwards 2-3 is the one pair left,
    // and it is tied. The last cell is the change in brokerage over the change in opportunities,
    // -2 / -2 = 1.
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-SimpHBI"))[0]}),
                          {{3, 3, 2, 2 / 3., 2, 1, 0, 0, -1, -2, -2, 1}}));
    // The 2 lost opportunities are 2-4 and 3-4, but the 2 lost brokerages are 2-3 and 3-4, because
    // 2-3 remains an opportunity. Pair 2-4 is the one never brokered.
    EXPECT_TRUE(
        has_cells(matrix_of({rows_of(read_dataset("waves-DetHBI"))[0]}), {{1, 2, 0, 0, 0, 2, 0, 1, 0, 1, 0, 0}}));

    write_stack("once", {before});
    EXPECT_THAT(play("command Longitudinal1Click\nset InputFn = once\nok").log(),
                HasSubstr("ERROR: Must have 2 time periods."));
    EXPECT_FALSE(HeaderFileExists("once-SimpHBI"));
}

}  // namespace
}  // namespace kovalt::test
