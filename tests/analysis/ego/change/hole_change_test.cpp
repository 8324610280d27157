/*
 * Recounts the open triads of two random directed networks by brute force and compares the table
 * with the one HoleChange gives, then plays the form on a four-node network. The recount takes
 * each broker with each unordered pair of other nodes, finds the row through the labels that
 * HoleChange itself lists, and turns counts into shares only once all triads are in. The command
 * test needs its datasets written before the script is played.
 */
#include "analysis/ego/change/hole_change.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(HoleChange, CountsEachHoleByItsCategoriesAndFate) {
    tsmat first = random_network(16, 0.3, Ties::directed, 11), second = random_network(16, 0.3, Ties::directed, 12);
    first(2, 5) = second(5, 2) = NA;
    tvec<std::string> texts;
    tivec category;
    const char* kinds[] = {"2", "10", "NA"};
    for (int i = 1; i <= 16; ++i) {
        texts.append(kinds[i % 3]);
        category.append(i % 3 == 1 ? 1 : i % 3 == 2 ? 2 : 3);  // in order of first appearance
    }
    const HoleChange holes(first, second, texts, TieDirection::out, AlterTie::any);
    const tstrvec& combos = holes.combos();
    const auto tie = [](const tsmat& m, int a, int b) { return m(a, b) > 0 && !is_missing(m(a, b)); };
    tdmat expected(combos.n(), 4);
    for (int broker = 1; broker <= 16; ++broker) {
        for (int a = 1; a <= 16; ++a) {
            for (int b = a + 1; b <= 16; ++b) {
                if (a == broker || b == broker || !tie(first, broker, a) || !tie(first, broker, b)) continue;
                if (tie(first, a, b) || tie(first, b, a)) continue;
                // Closure is asked first, so a hole whose alters become tied goes to column 4 even
                // when the broker lost a tie; otherwise column 2 takes the holes with both broker
                // ties kept and column 3 the rest.
                const int fate = tie(second, a, b) || tie(second, b, a)             ? 4
                                 : tie(second, broker, a) && tie(second, broker, b) ? 2
                                                                                    : 3;
                std::string x = texts[a], z = texts[b];
                if (x > z) std::swap(x, z);
                // A triple counts twice, once under its three kinds and once under the row that
                // leaves both alters open, so the kinds 2, 10 and NA add three such rows.
                for (const std::string& row : {x + "-" + texts[broker] + "-" + z, "?-" + texts[broker] + "-?"}) {
                    const int r = combos.lookup(row);
                    ASSERT_GT(r, 0) << row;
                    expected(r, 1) += 1;
                    expected(r, fate) += 1;
                }
            }
        }
    }
    // Column 1 stays a count since the other three are divided by it; a row without holes gets 0
    // rather than 0 / 0.
    for (int r = 1; r <= expected.nr(); ++r) {
        for (int c = 2; c <= 4; ++c) expected(r, c) = expected(r, 1) > 0 ? expected(r, c) / expected(r, 1) : 0;
    }
    EXPECT_EQ(rows_of(holes.count(category)), rows_of(expected));
    // 27 triples, less the two of "10-y-2" listed as "2-y-10"; the triples with "NA" stay in both orders.
    EXPECT_EQ(combos.n(), 27 - 2 + 3);
}

class HoleChangeCommand : public CommandTest {};

TEST_F(HoleChangeCommand, IdenticalTablesAreAsLargeAndAsSmallAsTheObserved) {
    // 1 brokers between 2 and 3, who become tied; everyone is of one kind, so every shuffle gives the same table.
    const tsmat before = network(4, {{1, 2}, {1, 3}});
    const tsmat after = network(4, {{1, 2}, {1, 3}, {2, 3}});
    write_stack("waves", {rows_of(before), rows_of(after)});
    write_dataset("kinds", {{7}, {7}, {7}, {7}}, {.columns = {"Kind"}});
    const Transcript t = play(
        "clock 5\ncommand OhZorvane1Click\nset InputFn = waves\nset attribfn = kinds\n"
        "set NumPermDesired = 10\nok");
    const std::string& log = t.log();
    EXPECT_THAT(log, ContainsRegex("HOLE CHANGE(.|\n)*7-7-7 +1 +0 +0 +1(.|\n)*Significance -- P-Values(.|\n)*"
                                   "7-7-7 +-1 +-1 +-1 +-1(.|\n)*HOLE FORMATION"));
    EXPECT_THAT(play("command OhZorvane1Click\nset NumPermDesired = many\nok").log(), Not(HasSubstr("HOLE CHANGE")));
}

}  // namespace
}  // namespace kovalt::test
