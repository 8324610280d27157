#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/datasets.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Degree : public CommandTest {
protected:
    Transcript degree_of(const std::string& name, const std::string& options = "") {
        return play(fmt::format("command Degree2Click\nset InputFn = {}\n{}\nok", name, options));
    }
};

TEST_F(Degree, ReportsAndSavesAStar) {
    write_dataset("star", network(4, {{1, 2}, {1, 3}, {1, 4}}), {{"Ida", "Jon", "Kim", "Lev"}});
    const Transcript t = degree_of("star");

    EXPECT_THAT(t.log(), HasSubstr("Treat data as:                          Auto-detect\n"));
    EXPECT_THAT(t.log(), HasSubstr("Network 1 is directed? NO\n\nDegree Measures\n"));
    EXPECT_THAT(t.log(), HasSubstr("    1 Ida  3.000 1.000 \n    2 Jon  1.000 0.333 \n"));
    const tsmat degrees = read_dataset("star-deg");
    EXPECT_THAT(degrees.rdvn, ElementsAre("Ida", "Jon", "Kim", "Lev"));
    EXPECT_THAT(degrees.cdvn, ElementsAre("Degree", "nDegree"));
    EXPECT_TRUE(has_cells(degrees, {{3, 1}, {1, 1 / 3.}, {1, 1 / 3.}, {1, 1 / 3.}}));
    EXPECT_TRUE(has_cells(read_dataset("star-degcz"), {{1}}));
}

TEST_F(Degree, OptionsDecideWhatCounts) {
    write_dataset("net", {{5, 2, NA}, {0, 0, 3}, {4, 0, 0}});
    const std::pair<std::string, Rows> cases[] = {
        {"", {{2, 4}, {3, 2}, {4, 3}}},
        {"set ExcludeDiagonal = off", {{7, 9}, {3, 2}, {4, 3}}},
        {"set EdgeWeights = off", {{2, 2}, {1, 1}, {1, 1}}},
        {"set GraphType = Undirected", {{3}, {2}, {2}}},
        {"set EdgeWeights = on", {{11}, {5}, {7}}},
    };
    for (const auto& [further_option, expected] : cases) {  // the form keeps the earlier ones
        degree_of("net", "set Normalized = off\n" + further_option);
        EXPECT_TRUE(has_cells(read_dataset("net-deg"), expected)) << further_option;
    }
}

TEST_F(Degree, MatricesOfBothKindsShareOneTable) {
    write_stack("net", {{{0, 1, 0}, {1, 0, 1}, {0, 1, 0}}, {{0, 1, 1}, {0, 0, 0}, {0, 0, 0}}},
                {.matrices = {"Talks", "Asks"}});
    EXPECT_THAT(degree_of("net").log(), HasSubstr("Network Asks is directed? YES"));

    EXPECT_THAT(read_dataset("net-deg").cdvn, ElementsAre("Degree", "nDegree", "Outdeg", "Indeg", "nOutdeg", "nIndeg"));
    EXPECT_THAT(read_stack("net-deg")[0][1], ElementsAre(2, 1, NA, NA, NA, NA));
    EXPECT_THAT(read_stack("net-deg")[1][1], ElementsAre(NA, NA, 0, 1, 0, 0.5));
    EXPECT_TRUE(has_cells(read_dataset("net-degcz"), {{1, 0, 0}, {0, 1, 0.25}}));
}

TEST_F(Degree, WithoutRawScoresThereIsNoCentralization) {
    write_dataset("path", network(3, {{1, 2}, {2, 3}}));
    EXPECT_THAT(degree_of("path", "set Raw = off").messages, ElementsAre());
    EXPECT_TRUE(has_cells(read_dataset("path-deg"), {{0.5}, {1}, {0.5}}));
    EXPECT_EQ(load_header("path-degcz").nc(), 0);
}

TEST_F(Degree, SavesNothingForAnUnsuitableInput) {
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(degree_of("wide").log(), HasSubstr("ERROR: Matrix is not square."));
    EXPECT_THAT(degree_of("absent").messages, ElementsAre(HasSubstr("absent")));
    EXPECT_FALSE(HeaderFileExists("wide-deg") || HeaderFileExists("absent-deg"));
}

}  // namespace
}  // namespace kovalt::test
