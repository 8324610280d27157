#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::HasSubstr;

class TwoModeCohesionCommand : public CommandTest {};

TEST_F(TwoModeCohesionCommand, SevenMeasuresForEachIncidenceMatrix) {
    // Complete 2 x 3: 12 ordered pairs at distance 1 and 8 at distance 2. Then row 1 tied to every column, row 2
    // alone: its missing cell is no tie and no cell of the density, 3 of 5; distances 1 and 2 within {r1, c1, c2, c3},
    // 8 of 20 pairs apart. Then none.
    write_stack("net", {{{1, 1, 1}, {1, 1, 1}}, {{1, 2, 1}, {NA, 0, 0}}, {{0, 0, 0}, {0, 0, 0}}},
                {.matrices = {"Full", "Star", ""}});
    const Transcript t = play("command N25Click\nset ifn = net\nok");
    const tsmat results = read_dataset("net-2coh");
    EXPECT_EQ(texts_of(results.cdvn),
              (Texts{"Density", "Avg Dist", "Radius", "Diameter", "Fragmentation", "Transitivity", "Norm Dist"}));
    EXPECT_EQ(results.title, "2-Mode Cohesion Measures for net dataset.");
    EXPECT_TRUE(
        has_cells(results, {{1, 1.4, 2, 2, 0, 1, 1}, {0.6, 1.5, 1, 2, 0.4, 1, 28.0 / 18}, {0, 0, 5, 0, 1, NA, NA}}));
    EXPECT_THAT(t.log(), HasSubstr("Matrix 3"));
    EXPECT_THAT(t.log(), HasSubstr("Norm Dist is Avg Dist divided into minimum possible"));

    // No rows: five column nodes and no cells; one row and no columns: one node and no pairs.
    write_matrices("rowless", {tsmat(0, 5)});
    play("command N25Click\nset ifn = rowless\nok");
    EXPECT_TRUE(has_cells(read_dataset("rowless-2coh"), {{NA, 0, 5, 0, 1, NA, NA}}));
    write_matrices("lone", {tsmat(1, 0)});
    play("command N25Click\nset ifn = lone\nok");
    EXPECT_TRUE(has_cells(read_dataset("lone-2coh"), {{NA, 0, 1, 0, NA, NA, NA}}));
}

}  // namespace
}  // namespace kovalt::test
