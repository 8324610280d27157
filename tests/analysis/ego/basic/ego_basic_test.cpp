/*
 * Runs the basic ego network command on two small datasets whose measures can be worked out by
 * hand, and compares the saved EgoNet dataset cell by cell. The fixture writes an undirected
 * network, kite, and a directed one, path. A test plays a command script through measure, looks at
 * the log or messages that come back, and then reads EgoNet. A second run saves under the same
 * name, so results must be read before the next call.
 */
#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class EgoBasicCommand : public CommandTest {
protected:
    EgoBasicCommand() {
        // 1 has alters 2, 3 and 4; 2 and 3 are tied, and 4 leads on to 5; 6 is alone. The tie 1-2 has the value 3.
        tsmat kite = network(6, {{1, 2}, {1, 3}, {2, 3}, {1, 4}, {4, 5}});
        kite(1, 2) = kite(2, 1) = 3;
        write_dataset("kite", kite);
        // 1 sends to 2, 3 and 4, which form the path 2 -> 3 -> 4; the cell of 1.4 is a tie too.
        tsmat path = network(4, {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {3, 4}}, Ties::directed);
        path(3, 4) = 1.4f;
        write_dataset("path", path);
    }

    Transcript measure(const std::string& input, const std::string& lines = "") {
        return play("command Density2Click\nset InputFn = " + input + "\n" + lines + "\nok");
    }
};

TEST_F(EgoBasicCommand, MeasuresByHandOnUndirectedData) {
    const Transcript t = measure("kite");
    EXPECT_THAT(t.log(), ContainsRegex("WARNING: Data matrix was dichotomized.(.|\n)*Density Measures(.|\n)*"
                                       "15. Normalized Ego Betweenness(.|\n)*Ego network measures saved as dataset"));
    const double third = 100 / 3.;
    // Row 1: the tie 2-3 counts both ways, giving 2 of 6 ordered pairs, and the alters form 2
    // components. Within two steps 1 reaches 4 of 5 others, 80 percent, and 4 over its alters' 2 +
    // 2 + 2 ties gives 66.7. Node 6 has no alters, so ratios such as density are missing.
    EXPECT_TRUE(has_cells(read_dataset("EgoNet"),
                          {{3, 2, 6, third, NA, NA, 2, 2 * third, 4, 80, 2 * third, 2, 2 / 3., 2, 2 * third},
                           {2, 2, 2, 100, 1, 1, 1, 50, 3, 60, 60, 0, 0, 0, 0},
                           {2, 2, 2, 100, 1, 1, 1, 50, 3, 60, 60, 0, 0, 0, 0},
                           {2, 0, 2, 0, NA, NA, 2, 100, 4, 80, 100, 1, 1, 1, 100},
                           {1, 0, 0, NA, 0, 0, 1, 100, 2, 40, 100, 0, NA, 0, NA},
                           {0, 0, NA, NA, NA, NA, NA, NA, 0, 0, NA, 0, NA, 0, 0}}));
}

TEST_F(EgoBasicCommand, DirectedNeighbourhoodsFollowTheFirstLetter) {
    EXPECT_THAT(measure("path", "set EgoType = out-neighborhood").log(), Not(HasSubstr("WARNING")));
    // Weakly connected, the path leaves its start unreached from its end; no alter reaches ego.
    const tsmat out = read_dataset("EgoNet");
    EXPECT_TRUE(has_cells(matrix_of({rows_of(out)[0]}),
                          {{3, 2, 6, 100 / 3., NA, NA, 1, 100 / 3., 3, 100, 300 / 7., 2, 2 / 3., 0, 0}}));
    measure("path", "set EgoType = IN");
    // Nobody sends to 1, while 4 hears from 1 and 3. The capitals in IN make no difference.
    EXPECT_EQ(read_dataset("EgoNet")(1, 1), 0);
    EXPECT_EQ(read_dataset("EgoNet")(4, 1), 2);
}

TEST_F(EgoBasicCommand, RefusesATypeOrANetworkItCannotRead) {
    EXPECT_THAT(measure("path", "set EgoType = X").messages,
                ElementsAre("The type of ego neighborhood must begin with I, O or U."));
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    const Transcript t = measure("wide", "set EgoType = U");
    EXPECT_THAT(t.messages, ElementsAre("ERROR: Matrix wide is not square."));
    EXPECT_THAT(t.logs, IsEmpty());
}

}  // namespace
}  // namespace kovalt::test
