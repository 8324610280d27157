#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using namespace testing;

class HomophilyCommand : public CommandTest {};

TEST_F(HomophilyCommand, TiesByCategoryAroundEachEgo) {
    // Ego 1 of category 1 is tied to 2 and 3 of its own and to 5 of another, not to 4 of its own nor to 6 to 11 of
    // others. 12 has no category, and its missing cell leaves it out of 1's counts too; it sends to everybody.
    Rows ties(12, std::vector<double>(12));
    for (const int j : {2, 3, 5}) ties[0][j - 1] = 1;
    ties[0][11] = NA;
    std::fill(ties[11].begin(), ties[11].end() - 1, 1);
    Rows category{{1}, {1}, {1}, {1}};
    for (int k = 5; k <= 11; ++k) category.push_back({2});
    category.push_back({NA});
    write_stack("club", {ties, Rows(12, std::vector<double>(12))}, {.matrices = {"Now", "Later"}});
    write_dataset("kind", category);

    const Transcript t = play("command EgonetHomophily1Click\nset InputNetFn = club\nset InputAttrFn = kind\nok");
    EXPECT_THAT(t.log(), ContainsRegex("Now(.|\n)*Ego Net Homophily(.|\n)*Later"));
    const double kappa = (0.8 - 0.58) / (1 - 0.58);
    const std::vector<double> none{NA, NA, NA, NA, NA, NA, 0, 0};
    const tsmat now = read_dataset("club-EgoHomoMeas");
    EXPECT_TRUE(has_cells(matrix_of({rows_of(now)[0], rows_of(now)[11]}),
                          {{2 / 3., -1 / 3., 0.8, 11 / 13., kappa, 11 / 21., 2, 1}, none}));
    const tsmat later = read_dataset("club-EgoHomoMeas", 2);
    EXPECT_EQ(later.mdvn[2], "Later");
    EXPECT_TRUE(has_cells(matrix_of({rows_of(later)[0]}), {none}));
    const tsmat table = read_dataset("club-EgoHomoTable");
    EXPECT_EQ(table.nm(), 12);
    EXPECT_TRUE(has_cells(table, {{2, 1}, {1, 6}}));
    EXPECT_THAT(texts_of(table.rdvn), ElementsAre("Tie", "No Tie"));
}

TEST_F(HomophilyCommand, ConcentrationOfTiesAmongAltersOnTargets) {
    // 1's alters 2 -> 3 -> 4, where 4 is a target and the missing cell 2 -> 4 no tie; 5's alters 2 and 6 are untied;
    // 6 has one alter; 7's alters 8 -> 9, where 9's value is missing.
    Rows ties(9, std::vector<double>(9));
    const auto tie = [&](int i, int j) { ties[i - 1][j - 1] = 1; };
    for (const auto& [i, j] : std::vector<std::pair<int, int>>{
             {1, 2}, {1, 3}, {1, 4}, {2, 3}, {3, 4}, {5, 2}, {5, 6}, {6, 1}, {7, 8}, {7, 9}, {8, 9}}) {
        tie(i, j);
    }
    ties[1][3] = NA;
    write_dataset("web", ties);
    write_dataset("target", {{0}, {0}, {0}, {1}, {0}, {0}, {0}, {0}, {NA}});
    play(
        "command Concentration1Click\nset InputNetFn = web\nset InputAttrFn = target\n"
        "set EgoNetType = Outgoing ties only\nok");
    const Rows rows = rows_of(read_dataset("web-Concentration"));
    EXPECT_TRUE(has_cells(matrix_of({rows[0], rows[4], rows[5], rows[6]}),
                          {{1, 2, 0.5}, {0, 0, NA}, {NA, NA, NA}, {NA, 1, NA}}));
}

}  // namespace
}  // namespace kovalt::test
