/*
 * Checks how pairs of nodes around an ego move between triad categories from one network to the
 * next when brokerage is split by attribute. The first test rebuilds each ego's transition table
 * from the definition, with rows for the first network and columns for the second. The second test
 * plays the command on two equal waves and reads the saved dataset.
 */
#include "analysis/ego/change/attribute_triads.h"

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

TEST(AttributeTriadChange, SplitsBrokerageByTheCategoriesAroundTheBroker) {
    const tsmat first = random_network(17, 0.3, Ties::undirected, 8),
                second = random_network(17, 0.3, Ties::undirected, 9);
    tivec attribute;
    for (int i = 1; i <= 17; ++i) attribute.append(i % 3 == 0 ? 10 : i % 3 == 1 ? 2 : 1);
    AttributeTriadChange change(first, second, attribute, TieDirection::either, AlterTie::any);
    const tstrvec& combos = change.combos();
    // Five categories carry no kinds, E0A0 to E1A1 and the closing E2A1. Each of 3 broker kinds
    // then has 6 unordered pairs of kinds around it, 23 in total.
    ASSERT_EQ(combos.n(), 5 + 3 * 6);
    EXPECT_EQ(combos[5], "2-2-2");
    const auto category = [&](const tsmat& m, int ego, int a, int b) {
        const int e = (m(ego, a) > 0) + (m(ego, b) > 0), tied = m(a, b) > 0;
        // One tie from ego and none between the two nodes gives 2 * 1 + 0 + 1 = 3, which is E1A0;
        // a closed triad takes the last place.
        if (e < 2 || tied) return e == 2 ? combos.n() : 2 * e + tied + 1;
        std::string x = std::to_string(attribute[a]), z = std::to_string(attribute[b]);
        // Ordered as text, not as numbers: kinds 2 and 10 around a broker of kind 1 give 10-1-2.
        if (x > z) std::swap(x, z);
        return combos.lookup(x + "-" + std::to_string(attribute[ego]) + "-" + z);
    };
    for (int ego = 1; ego <= 17; ++ego) {
        tdmat expected(combos.n(), combos.n());
        for (int a = 2; a <= 17; ++a) {
            for (int b = 1; b < a; ++b) {
                if (a != ego && b != ego) ++expected(category(first, ego, a, b), category(second, ego, a, b));
            }
        }
        ASSERT_EQ(rows_of(change.of(ego)), rows_of(expected)) << ego;
    }
}

class AttributeTriadCommand : public CommandTest {};

TEST_F(AttributeTriadCommand, CategoriesInOrderOfFirstAppearance) {
    const tsmat star = network(4, {{1, 2}, {1, 3}});
    write_stack("waves", {rows_of(star), rows_of(star)});
    write_dataset("kinds", {{2}, {1}, {2}, {1}}, {.columns = {"Kind"}});
    const Transcript t = play(
        "command EgonetUndirectedTriadChangewithattributes1Click\nset InputFn = waves\n"
        "set attribfn = kinds\nget ComboBox1\nok");
    EXPECT_EQ(t.values.at(0), "Kind");
    const tsmat whole = read_dataset("waves-CTTANet");
    EXPECT_THAT(texts_of(whole.rdvn), ElementsAre("E0A0", "E0A1", "E1A0", "E1A1", "2-2-2", "1-2-2", "1-2-1", "2-1-2",
                                                  "1-1-2", "1-1-1", "E2A1"));
    // The one broker, 1 of kind 2, stands between 2 of kind 1 and 3 of kind 2.
    EXPECT_EQ(whole(6, 6), 1);
}

}  // namespace
}  // namespace kovalt::test
