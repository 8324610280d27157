/*
 * Tests centrality for a people-by-events matrix, once as it stands and once transposed. The same
 * expected tables serve both runs with row and column datasets swapped, which shows that the
 * output follows the mode and not the larger side. Only positive cells are ties, so -1 and NA
 * leave a path from person 1 through event 1, person 2 and event 2 to person 3.
 */
#include <cmath>

#include "core/transpose.h"
#include "driver/command_test.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using TwoModeCommand = CommandTest;

TEST_F(TwoModeCommand, EachModeGoesToItsOwnDatasetWhicheverIsLarger) {
    // A path of three people and two events, and a person without ties, who lies at a distance of 6.
    const tsmat people = matrix_of({{1, NA}, {3, 0.5}, {-1, 1}, {0, 0}});
    // Eigenvector scores have unit length within their own mode: 1, 2, 1 over √6 for the people
    // and 1, 1 over √2 for the events.
    const double end = 1 / std::sqrt(6.0), event = 1 / std::sqrt(2.0);
    // Closeness divides the least possible sum of distances by the actual one. Person 2 could have
    // 2 · 1 + 3 · 2 = 8 and has 1 + 1 + 2 + 2 + 6 = 12.
    const Rows of_people{
        {0.5, 0.25, end, 0.5, 0}, {1, 0.5, 2 * end, 8.0 / 12, 8.0 / 12}, {0.5, 0.25, end, 0.5, 0}, {0, 0, 0, 0, 0}};
    // An event could have 4 · 1 + 2 = 6 and has 1 + 1 + 2 + 3 + 6 = 13.
    const Rows of_events(2, {0.5, 1.5 / 4, event, 6.0 / 13, 6.0 / 18});

    write_dataset("tall", people);
    play("command N2ModeCentrality1Click\nset ifn = tall\nok");
    EXPECT_TRUE(has_cells(read_dataset("tall-rowcent"), of_people));
    EXPECT_TRUE(has_cells(read_dataset("tall-colcent"), of_events));

    write_dataset("wide", transposeof(people), {.rows = {"Fair", "Ball"}});
    const std::string log = play("command N2ModeCentrality2Click\nset ifn = wide\nok").log();
    EXPECT_TRUE(has_cells(read_dataset("wide-rowcent"), of_events));
    EXPECT_TRUE(has_cells(read_dataset("wide-colcent"), of_people));
    EXPECT_EQ(texts_of(read_dataset("wide-rowcent").rdvn), (Texts{"Fair", "Ball"}));
    EXPECT_LT(log.find("for COLUMNS of wide"), log.find("for ROWS of wide"));
}

}  // namespace
}  // namespace kovalt::test
