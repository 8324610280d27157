/*
 * Counts, for each ego, the two-step paths that lead over a broker to a node without a direct tie
 * from ego. One function summarises these paths in a single matrix, first gathering the brokers of
 * each such node and then deriving counts and shares from those lists. The other finds the paths
 * in an earlier matrix and tallies the state of each triple in a later one.
 */
#include "graph/ego_brokerage.h"

#include <algorithm>
#include <array>
#include <vector>

#include "graph/graph.h"

namespace kovalt {
namespace {

/// A triple's state: 1 for ties a-b, b-c and a-c, up to 8 for none.
int state(const tsmat& x, int a, int b, int c) {
    // Each absent tie adds its own weight, which gives the column number: with b-c alone present,
    // 1 + 4 + 0 + 1 = 6, the column "010".
    return 1 + 4 * !is_tie(x(a, b)) + 2 * !is_tie(x(b, c)) + !is_tie(x(a, c));
}

}  // namespace

tsmat BrokerageConcentration(const tsmat& x) {
    const int n = std::min(x.nr(), x.nc());
    const Graph ties(x, [](float cell) { return cell > 0; });
    tsmat table(n, 10, missing_as<float>);
    // The brokers of each alter that ego has no tie to, ascending, as the ties of ego's alters are walked.
    std::vector<std::vector<int>> brokers(n + 1);
    std::vector<int> reached;
    for (int i = 1; i <= n; ++i) {
        int outdegree = 0;
        for (const int c : ties.getalters(i)) outdegree += c != i && c <= n;
        for (const int b : ties.getalters(i)) {
            if (b > n) continue;
            for (const int c : ties.getalters(b)) {
                if (c == i || c == b || c > n || zero_if_missing(x(i, c)) >= 0.0001f) continue;
                // An empty list means that c is new to this ego, which holds only because the
                // lists are cleared at the end of each ego's turn.
                if (brokers[c].empty()) reached.push_back(c);
                brokers[c].push_back(b);
            }
        }
        // Alters were met in the order of their brokers, but the pairing below depends on taking
        // them in ascending order.
        std::ranges::sort(reached);
        std::vector<int> occurrences(n + 1, 0);
        std::vector<char> paired_broker(n + 1, 0), paired_alter(n + 1, 0);
        int all = 0, distinct = 0, pairs = 0;
        double weighted = 0;
        for (const int c : reached) {
            for (const int b : brokers[c]) {
                ++all;
                distinct += occurrences[b]++ == 0;
                // Pairs are taken greedily. If alter 5 has brokers 2 and 3 and alter 6 has only 2,
                // then 2-5 is paired first and 6 finds its broker used, so there is 1 pair.
                if (!paired_broker[b] && !paired_alter[c]) {
                    paired_broker[b] = paired_alter[c] = 1;
                    ++pairs;
                }
            }
            weighted += 1.0 / static_cast<double>(brokers[c].size());
        }
        const int brokered = static_cast<int>(reached.size());
        double sum_of_squared_shares = 0;
        for (const int c : reached) {
            for (const int b : brokers[c]) {
                // Setting the count to 0 after use makes each broker's share enter once. In the
                // example above, broker 2 occurs twice and broker 3 once, giving 4/9 + 1/9 = 5/9.
                if (occurrences[b] == 0) continue;
                const double share = static_cast<double>(occurrences[b]) / all;
                sum_of_squared_shares += share * share;
                occurrences[b] = 0;
            }
            brokers[c].clear();
        }
        reached.clear();
        const int reach = outdegree + brokered;
        const auto share_of_reach = [&](int count) { return reach > 0 ? static_cast<double>(count) / reach : missing; };
        // Two brokered alters imply at least two paths, so all - 1 is not 0 in the concentration.
        // With 2 distinct brokers on 3 paths it is 1 - 1/2 = 0.5.
        const std::array<double, 10> row = {
            static_cast<double>(all),
            static_cast<double>(distinct),
            static_cast<double>(pairs),
            static_cast<double>(brokered),
            weighted,
            brokered >= 2 ? 1 - (distinct - 1.0) / (all - 1.0) : missing,
            all > 0 ? sum_of_squared_shares : missing,
            static_cast<double>(reach),
            share_of_reach(outdegree),
            share_of_reach(brokered),
        };
        for (int j = 1; j <= 10; ++j) table(i, j) = static_cast<float>(row[j - 1]);
    }
    table.cdvn = tstrvec{"AllBrokers",    "Distinct",    "DistBCs",  "Brokered",  "wBrokered",
                         "Concentration", "Homogeneity", "ReachIn2", "PctDirect", "PctBrokered"};
    return table;
}

tsmat BrokerageChangeStep(const tsmat& before, const tsmat& after) {
    const int n = std::min(before.nr(), before.nc());
    const Graph ties(before, [](float cell) { return cell > 0; });
    tsmat table(n, 9);
    const auto present = [&](int a, int b) { return !before.isna(a, b) && !after.isna(a, b); };
    for (int a = 1; a <= n; ++a) {
        for (const int b : ties.getalters(a)) {
            if (b == a || b > n || !present(a, b)) continue;
            for (const int c : ties.getalters(b)) {
                if (c == a || c == b || c > n || !present(b, c) || !present(a, c) || is_tie(before(a, c))) continue;
                table(a, 9) += 1;
                // Each triple adds to exactly one of columns 1 to 8, so these sum to "Opp" in
                // column 9.
                table(a, state(after, a, b, c)) += 1;
            }
        }
    }
    for (const char* label : brokerage_change_columns) table.cdvn.append(label);
    return table;
}

}  // namespace kovalt
