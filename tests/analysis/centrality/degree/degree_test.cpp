/*
 * Checks the degree command, which saves a table of degrees and a second one of centralizations.
 * The first tests use small networks with results written out by hand. The broad test recomputes
 * the scores with by_definition() and centralization() for combinations of direction, edge weights
 * and diagonal, and compares them through column_is() without tolerance. The last test runs the
 * command on a large ring under a memory cap.
 */
#include <cmath>

#include "driver/command_test.h"
#include "storage/dataset_names.h"
#include "support/address_space_cap.h"
#include "support/datasets.h"
#include "support/stored_bytes.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class Degree : public CommandTest {
protected:
    // Options accumulate over the calls of a test, because the form keeps what was set before.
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
    // The centre has 3 and the leaves 1: (4 * 3 - 6) / (3 * 2) = 1, the most a network can have.
    EXPECT_TRUE(has_cells(read_dataset("star-degcz"), {{1}}));
}

TEST_F(Degree, OptionsDecideWhatCounts) {
    write_dataset("net", {{5, 2, NA}, {0, 0, 3}, {4, 0, 0}});
    // The order of the cases matters. The diagonal stays in from the second case on, so without
    // weights node 1 sends 2: its own tie and the one to node 2. Undirected, the missing cell from
    // 1 to 3 takes the 4 of its mirror, which gives node 1 a degree of 3 and, once the weights are
    // back, 5 + 2 + 4 = 11.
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

    // The table carries the columns of both kinds, and a matrix leaves those of the other kind
    // missing.
    EXPECT_THAT(read_dataset("net-deg").cdvn, ElementsAre("Degree", "nDegree", "Outdeg", "Indeg", "nOutdeg", "nIndeg"));
    EXPECT_THAT(read_stack("net-deg")[0][1], ElementsAre(2, 1, NA, NA, NA, NA));
    EXPECT_THAT(read_stack("net-deg")[1][1], ElementsAre(NA, NA, 0, 1, 0, 0.5));
    // In the centralizations, unlike the degrees, a column that does not apply holds 0. The
    // in-degrees 0, 1, 1 give (3 * 1 - 2) / (2 * 2) = 0.25.
    EXPECT_TRUE(has_cells(read_dataset("net-degcz"), {{1, 0, 0}, {0, 1, 0.25}}));
}

TEST_F(Degree, WithoutRawScoresThereIsNoCentralization) {
    write_dataset("path", network(3, {{1, 2}, {2, 3}}));
    EXPECT_THAT(degree_of("path", "set Raw = off").messages, ElementsAre());
    EXPECT_TRUE(has_cells(read_dataset("path-deg"), {{0.5}, {1}, {0.5}}));
    // The centralization dataset is still written, but with no columns, so its header is all there
    // is to check.
    EXPECT_EQ(load_header("path-degcz").nc(), 0);
}

TEST_F(Degree, SavesNothingForAnUnsuitableInput) {
    write_dataset("wide", {{0, 1, 1}, {1, 0, 1}});
    EXPECT_THAT(degree_of("wide").log(), HasSubstr("ERROR: Matrix is not square."));
    EXPECT_THAT(degree_of("absent").messages, ElementsAre(HasSubstr("absent")));
    EXPECT_FALSE(HeaderFileExists("wide-deg") || HeaderFileExists("absent-deg"));
}

// One matrix under one combination of options. When directed is false, out and in hold sums of the
// same symmetric cells, and the test reads only out.
struct Treated {
    std::string option;
    bool directed;
    std::vector<double> out, in;
};

/// The degrees by their definition. A cell is its single-precision value, or without edge weights 1 if it is positive
/// and 0 if not; undirected, the two cells of a pair both take the larger, or the present one if the other is missing.
/// Missing cells, and excluded ties to self, add nothing; the sums run in double over ascending nodes.
Treated by_definition(const Rows& cells, const std::string& treatment, bool weights, bool diagonal) {
    const auto n = cells.size();
    std::vector<std::vector<float>> x(n, std::vector<float>(n));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            // Narrowed to single precision before any sum, so that 0.1 enters as the value the
            // dataset stores and the totals can be compared exactly.
            const auto cell = static_cast<float>(cells[i][j]);
            x[i][j] = weights || is_missing(cell) ? cell : cell > 0 ? 1 : 0;
        }
    }
    bool asymmetric = false;
    for (std::size_t i = 0; i < n; ++i) {
        // Symmetry is judged on the cells after the weights are dropped but before pairs are
        // merged. 0.5 against 0.50005 differs by less than 0.0001 and passes as equal. The negated
        // comparison makes a NaN difference count as asymmetric, which a plain >= would not.
        for (std::size_t j = 0; j < n; ++j) asymmetric |= !(std::abs(double{x[i][j]} - x[j][i]) < 0.0001);
    }
    // The merge reads from x and writes to y, so both cells of a pair see the original values. A
    // pair that is missing both ways stays missing, and a present cell with a missing mirror is
    // kept as copied.
    std::vector<std::vector<float>> y = x;
    if (treatment == "Undirected") {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                const float a = x[i][j], b = x[j][i];
                if (!is_missing(a) && !is_missing(b)) {
                    y[i][j] = std::max(a, b);
                } else if (!is_missing(b)) {
                    y[i][j] = b;
                }
            }
        }
    }
    Treated sums{"set GraphType = " + treatment, treatment == "Directed" || (treatment == "Auto-detect" && asymmetric),
                 std::vector<double>(n), std::vector<double>(n)};
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            if (is_missing(y[i][j]) || (i == j && !diagonal)) continue;
            // The order of addition shows in the result. In the second matrix the last column runs
            // 3e30, 1, -3e30, 0.1: the 1 is lost beside 3e30 and the sum is 0.1, where another
            // order could give 1.1.
            sums.out[i] += y[i][j];
            sums.in[j] += y[i][j];
        }
    }
    return sums;
}

// Sum of the gaps to the largest degree, over the sum a star would have. The largest starts from
// 0, so negative degrees alone leave it at 0. For 4 nodes the divisor is 3 * 2 = 6 undirected and
// 3 * 3 = 9 directed.
double centralization(const std::vector<double>& degrees, bool directed) {
    const double n = degrees.size();
    double largest = 0, sum = 0;
    for (const double degree : degrees) {
        largest = std::max(largest, degree);
        sum += degree;
    }
    // A network with no room for a star's spread, of one node or of two undirected, has none.
    const double star = (n - 1) * (directed ? n - 1 : n - 2);
    return star > 0 ? (n * largest - sum) / star : missing;
}

/// The degree measures keep an infinite score as missing, the centralizations as it is.
testing::AssertionResult column_is(const tsmat& table, const std::string& name, const std::vector<double>& values,
                                   bool infinity_missing = true) {
    const auto found = std::ranges::find(table.cdvn, name);
    if (found == table.cdvn.end()) return testing::AssertionFailure() << "no column " << name;
    const int j = static_cast<int>(found - table.cdvn.begin()) + 1;
    // Rows of the table count from 1 and values from 0; values must have at least as many entries
    // as the table has rows.
    for (int i = 1; i <= table.nr(); ++i) {
        const auto expected =
            static_cast<float>(infinity_missing && std::isinf(values[i - 1]) ? missing : values[i - 1]);
        // Equality is exact, so a sum taken in another order or precision fails. The NaN test is
        // needed because NaN never equals itself.
        if (!(table(i, j) == expected || (std::isnan(table(i, j)) && std::isnan(expected))))
            return testing::AssertionFailure()
                   << name << " of node " << i << ": " << table(i, j) << " against " << expected;
    }
    return testing::AssertionSuccess();
}

TEST_F(Degree, EveryOptionSumsAsTheDefinitionDoes) {
    // Valued, negative and missing cells, ties to self, a pair missing both ways and one nearly symmetric, and sums
    // that come out otherwise in another order.
    const std::vector<std::pair<std::string, std::vector<Rows>>> datasets = {
        {"stack",
         {{{2, 1, 0, 0, 0}, {1, 0, 3, 0, 0}, {0, 3, 0, 0.5, 0}, {0, 0, 0.5, 0, 7}, {0, 0, 0, 7, 0}},
          {{0, -2, NA, 1, 3e30}, {4, 0, 0, 0, 1}, {NA, 0, 5, 2, -3e30}, {0, 0.25, 0, 0, 0.1}, {3e30, 1, -3e30, 0.1, 0}},
          {{0, 0.5, NA, 0, 0}, {0.50005, 0, 1, 0, 0}, {NA, 1, 0, -1, 0}, {0, 0, -1, 3, 0}, {0, 0, 0, 0, NA}},
          {{0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 1}, {1, 0, 0, 0, 0}}}},
        {"pair", {{{1, 2}, {NA, 0}}}},
        {"lone", {{{4}}}},
    };
    for (const auto& [name, matrices] : datasets) {
        write_stack(name, matrices);
        for (const std::string treatment : {"Directed", "Undirected", "Auto-detect"}) {
            for (const bool weights : {true, false}) {
                for (const bool diagonal : {false, true}) {
                    // All three options are set in each play, so nothing lingers from the previous
                    // combination. ExcludeDiagonal is the opposite of diagonal, hence the swapped
                    // on and off.
                    degree_of(name, fmt::format("set GraphType = {}\nset EdgeWeights = {}\nset ExcludeDiagonal = {}",
                                                treatment, weights ? "on" : "off", diagonal ? "off" : "on"));
                    const tsmat centralizations = read_dataset(name + "-degcz");
                    for (int k = 1; k <= std::ssize(matrices); ++k) {
                        const Treated sums = by_definition(matrices[k - 1], treatment, weights, diagonal);
                        const tsmat degrees = read_dataset(name + "-deg", k);
                        const double n = sums.out.size();
                        const auto normalized = [n](std::vector<double> raw) {
                            // A lone node has no partners.
                            for (double& degree : raw) degree = n > 1 ? degree / (n - 1) : missing;
                            return raw;
                        };
                        // Decides which columns must be there: under Auto-detect the same stack
                        // has symmetric matrices with one column and asymmetric ones with two.
                        const auto kinds = sums.directed
                                               ? std::vector{std::pair{"Outdeg", sums.out}, {"Indeg", sums.in}}
                                               : std::vector{std::pair{"Degree", sums.out}};
                        for (const auto& [kind, raw] : kinds) {
                            SCOPED_TRACE(fmt::format("{} {} {} {} {} {}", name, k, treatment, weights, diagonal, kind));
                            EXPECT_TRUE(column_is(degrees, kind, raw));
                            EXPECT_TRUE(column_is(degrees, std::string("n") + kind, normalized(raw)));
                            // The centralizations have a row per matrix, while column_is()
                            // compares a whole column. Row k is therefore copied into a table of
                            // its own, with the titles that the lookup by name needs.
                            tsmat row(1, centralizations.nc());
                            row.cdvn = centralizations.cdvn;
                            for (int j = 1; j <= row.nc(); ++j) row(1, j) = centralizations(k, j);
                            EXPECT_TRUE(column_is(row, kind, {centralization(raw, sums.directed)}, false));
                        }
                    }
                }
            }
        }
    }
}

// A network of 4,000 nodes in a ring, stored as bytes: its cells as singles would take 64 MB.
TEST_F(Degree, HoldsTheTiesAndNotTheCells) {
    constexpr int n = 4000;
    // Written before the cap is set, so that only the command has to live within it.
    write_byte_ring("ring", n);
    Transcript t;
    {
        // 24 << 20 is about 25 million bytes, well below the 64 million that the cells would take
        // as singles. The inner scope ends the cap before the result is read back, and the
        // transcript is declared outside it to remain available.
        const AddressSpaceCap cap(std::size_t{24} << 20);
        t = degree_of("ring");
    }
    EXPECT_THAT(t.messages, ElementsAre());
    const tsmat degrees = read_dataset("ring-deg");
    // In a ring each node is tied to the two beside it.
    EXPECT_TRUE(column_is(degrees, "Degree", std::vector<double>(n, 2)));
}

}  // namespace
}  // namespace kovalt::test
