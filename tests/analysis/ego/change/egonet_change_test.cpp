/*
 * Checks how an ego's ties change between two networks. Other nodes fall into gained, lost, kept
 * and never groups, and each group is measured by its ties to the alters ego had at first. A
 * reference written from the definition is compared with tegochangestats for the combinations of
 * tie directions, a second test compares its two ways of handling absent ties, and the command
 * tests read the saved datasets. The public sets of a tegochangestats object hold the results of
 * its latest run, so they are read before the next.
 */
#include "analysis/ego/change/ego_tie_change.h"
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

/// Every other node tested by the definition of the change groups.
struct Classified {
    std::vector<int> t1, t2;
    std::array<std::vector<int>, 4> groups;  // new, lost, kept, absent
    // fofa counts the members with at least one tie to a first-period alter, foft the ties
    // themselves: two members with 3 and 0 ties give 1 and 3.
    std::array<std::int64_t, 4> fofa{}, foft{};
};

Classified classify_by_definition(const tsmat& first, const tsmat& second, int ego, TieDirection ego_ties,
                                  TieDirection alter_ties) {
    const auto positive = [](float x) { return x > 0 && !is_missing(x); };
    // A cell of 0.00005 passes both this test and the one for positive, while -1 passes only this
    // one.
    const auto zero = [](float x) { return x < 1e-4f; };
    const auto tie = [&](TieDirection r, float x, float y) {
        return r == TieDirection::out    ? positive(x)
               : r == TieDirection::in   ? positive(y)
               : r == TieDirection::both ? positive(x) && positive(y)
                                         : positive(x) || positive(y);
    };
    // Not simply the opposite of tie. For both, one empty direction is enough, and a positive cell
    // beside a missing one is neither a tie nor none.
    const auto none = [&](TieDirection r, float x, float y) {
        return r == TieDirection::out    ? zero(x)
               : r == TieDirection::in   ? zero(y)
               : r == TieDirection::both ? zero(x) || zero(y)
                                         : zero(x) && zero(y);
    };
    Classified c;
    // Ego is not skipped here, so a positive diagonal cell makes ego its own alter, though the
    // loop below never puts it in a group.
    for (int j = 1; j <= first.nr(); ++j) {
        if (tie(ego_ties, first(ego, j), first(j, ego))) c.t1.push_back(j);
        if (tie(ego_ties, second(ego, j), second(j, ego))) c.t2.push_back(j);
    }
    for (int j = 1; j <= first.nr(); ++j) {
        if (j == ego) continue;
        const bool tie1 = tie(ego_ties, first(ego, j), first(j, ego)),
                   tie2 = tie(ego_ties, second(ego, j), second(j, ego));
        const bool none1 = none(ego_ties, first(ego, j), first(j, ego)),
                   none2 = none(ego_ties, second(ego, j), second(j, ego));
        // The order matters for tiny cells: 0.00005 at first and 1 later meets the conditions for
        // kept and for new, and kept is asked first. A node that meets none gets -1 and is left
        // out.
        const int g = tie1 && tie2 ? 2 : tie1 && none2 ? 1 : none1 && tie2 ? 0 : none1 && none2 ? 3 : -1;
        if (g < 0) continue;
        c.groups[g].push_back(j);
        std::int64_t ties = 0;
        // Lost and kept nodes are in t1 themselves, so j must be left out of its own count.
        for (const int a : c.t1) ties += a != j && tie(alter_ties, first(j, a), first(a, j));
        c.foft[g] += ties;
        c.fofa[g] += ties > 0;
    }
    return c;
}

TEST(EgoTieChange, AgreesWithTheDefinitionOfEachGroup) {
    tsmat first = random_network(19, 0.25, Ties::directed, 21), second = random_network(19, 0.25, Ties::directed, 22);
    first(1, 4) = second(4, 1) = first(6, 6) = NA;
    first(3, 3) = second(3, 3) = 1;
    first(2, 7) = 0.00005f;
    second(5, 8) = -1;
    const auto list = [](const tnodeset& set) { return std::vector<int>(set.dsl.begin(), set.dsl.end()); };
    for (const TieDirection ego_ties :
         {TieDirection::out, TieDirection::in, TieDirection::both, TieDirection::either}) {
        for (const TieDirection alter_ties :
             {TieDirection::out, TieDirection::in, TieDirection::both, TieDirection::either}) {
            tegochangestats change(first, second, ego_ties, alter_ties);
            for (int ego = 1; ego <= 19; ++ego) {
                // The same object serves one ego after another, so run must leave nothing behind
                // from the ego before.
                change.run(ego);
                const Classified expected = classify_by_definition(first, second, ego, ego_ties, alter_ties);
                ASSERT_EQ(list(change.T1ns), expected.t1) << ego;
                ASSERT_EQ(list(change.T2ns), expected.t2) << ego;
                const std::array<const tnodeset*, 4> groups{&change.gained, &change.lost, &change.kept, &change.never};
                for (int g = 0; g < 4; ++g) {
                    ASSERT_EQ(list(*groups[g]), expected.groups[g]) << ego << " " << g;
                    ASSERT_EQ(groups[g]->numfoft, expected.foft[g]) << ego << " " << g;
                    ASSERT_EQ(groups[g]->numfofa, expected.fofa[g]) << ego << " " << g;
                }
            }
        }
    }
}

TEST(EgoTieChange, CountingTheAbsentGivesTheirNumberAndTheRestAsListed) {
    tsmat first = random_network(23, 0.15, Ties::directed, 31), second = random_network(23, 0.15, Ties::directed, 32);
    first(2, 5) = second(9, 2) = NA;
    first(4, 4) = 1;
    for (const TieDirection ego_ties : {TieDirection::out, TieDirection::either}) {
        tegochangestats listed(first, second, ego_ties, TieDirection::in), counted = listed;
        for (int ego = 1; ego <= 23; ++ego) {
            listed.run(ego);
            counted.run(ego, tegochangestats::Absent::counted);
            for (const auto group : {&tegochangestats::T1ns, &tegochangestats::T2ns, &tegochangestats::gained,
                                     &tegochangestats::lost, &tegochangestats::kept, &tegochangestats::never}) {
                const tnodeset &a = listed.*group, &b = counted.*group;
                ASSERT_EQ(a.unlisted, 0);
                // Nodes that are counted but not listed still belong to size(), so the sizes agree
                // even for never, whose list is left uncompared below.
                ASSERT_EQ(a.size(), b.size()) << ego;
                if (group != &tegochangestats::never) {
                    ASSERT_EQ(a.dsl, b.dsl) << ego;
                }
                // Compared with no tolerance: both modes have to arrive at exactly the same
                // figures, for the absent group too.
                ASSERT_EQ(std::tie(a.numfofa, a.numfoft, a.foftdensity, a.fofabyNS),
                          std::tie(b.numfofa, b.numfoft, b.foftdensity, b.fofabyNS))
                    << ego;
            }
        }
    }
}

class EgonetChangeCommand : public CommandTest {
protected:
    EgonetChangeCommand() {
        // 1 sends to 2 and 3, then to 3 and 4; its cell to 5 is then missing. At first 2 sends to 4 and 3 to 2.
        const Rows first{{0, 1, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 1, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
        const Rows second{{0, 0, 1, 1, NA}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}};
        write_stack("waves", {first, second});
        write_stack("three", {first, second, first});
    }

    Transcript change(const std::string& input) {
        return play("command EgonetChange1Click\nset InputFn = " + input + "\nok");
    }
};

TEST_F(EgonetChangeCommand, TiesKeptLostNewAndAbsentWithTheirTiesToOldAlters) {
    const Transcript t = change("waves");
    EXPECT_THAT(t.log(), ContainsRegex("Summary of changes(.|\n)*Stats on ties ABSENT(.|\n)*"
                                       "Stats on NEVER ties saved as dataset waves-EC-Never"));
    const Rows summary = rows_of(read_dataset("waves-EC"));
    // Ego 1 has 2 alters each time: one kept, one new, one lost. Ego 5 has none in either period,
    // so the 4 other nodes count as never and its two ratios are missing.
    EXPECT_TRUE(
        has_cells(matrix_of({summary[0], summary[4]}), {{2, 2, 1, 1, 1, 0, 0.5, 0.5}, {0, 0, 0, 0, 0, 4, NA, NA}}));
    // The new alter 4 and the lost one 2 each hear from one of the two old alters; 5's missing cell puts it nowhere.
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-EC-New"))[0]}), {{1, 1, 1, 1, 0.5}}));
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-EC-Lost"))[0]}), {{1, 1, 1, 1, 0.5}}));
    // The kept alter 3 hears nothing from 2, the other old alter, hence the zeros.
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-EC-Kept"))[0]}), {{1, 0, 0, 0, 0}}));
    EXPECT_TRUE(has_cells(matrix_of({rows_of(read_dataset("waves-EC-Never"))[0]}), {{0, 0, 0, 0, 0}}));
    EXPECT_EQ(read_dataset("waves-EC").mdvn[1], "1 to 2");
}

TEST_F(EgonetChangeCommand, SeveralPeriodPairsAreSavedButNotPrinted) {
    EXPECT_THAT(change("three").log(), HasSubstr("Display suppressed due to multiple time periods."));
    // Three periods give two pairs, stored as levels; level 2 compares the second period with the
    // third.
    EXPECT_EQ(read_dataset("three-EC-Kept", 2).mdvn[2], "2 to 3");
    write_stack("once", {Rows(3, std::vector<double>(3))});
    EXPECT_THAT(change("once").log(), HasSubstr("ERROR: Must have 2 time periods."));
    EXPECT_FALSE(HeaderFileExists("once-EC"));
}

}  // namespace
}  // namespace kovalt::test
