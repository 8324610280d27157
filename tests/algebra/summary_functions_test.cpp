/*
 * Checks the functions that boil datasets down to statistics: summaries by dimension, densities,
 * triples, correlations, permutation tests, regressions, word counts and concentration. Small
 * inputs give expected values that can be worked out by hand; for random methods the checks are
 * bounds, or compare one run with another. The result of value_of stays saved as dataset Y, and
 * several tests read that again for a further matrix or for its labels, so such a read must come
 * before the next call.
 */
#include <fstream>

#include "algebra/algebra_test.h"

namespace kovalt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using Summaries = AlgebraTest;

TEST_F(Summaries, SummarizeGroupsAndStatistics) {
    // The diagonal of x is left out because x is square without labels that tell rows from
    // columns. The dataset two is square as well, but its rows are a, b and its columns p, q, so
    // its diagonal counts.
    write_dataset("x", {{0, 1, 2}, {3, 0, 5}, {6, 7, 0}});
    write_dataset("c", {{1}, {2}, {3}});
    write_dataset("wide", {{1, NA, 3, 4}, {5, 6, 7, 8}, {NA, NA, NA, NA}});
    write_stack("two", {{{1, 2}, {3, 4}}, {{5, NA}, {7, 8}}}, {{"a", "b"}, {"p", "q"}});
    // The dimension words name what is kept, and the statistic runs over the rest. Missing cells
    // are skipped, so column 1 of wide sums to 1 + 5 = 6. The row without any value has sum 0 but
    // a missing mean and minimum. With rows, cols and levs all kept, a cell is its own group:
    // deviation 0, and sum of squares the square of the cell.
    const std::pair<const char*, Rows> cases[] = {
        {"summ(x)", {{4}}},  // the six cells off the diagonal of a one-mode matrix
        {"summ(x diagok)", {{24.0 / 9}}},
        {"wma(x rows min)", {{2}, {5}, {7}}},  // the appended keyword wins
        {"wssq(x)", {{7}}},
        {"std(c cols)", {{0.816497}}},
        {"wvar(c cols)", {{2.0 / 3}}},
        {"summ(c ssq)", {{14}}},
        {"wsum(wide cols no)", {{6, 6, 10, 12}}},
        {"wav(wide rows)", {{8.0 / 3}, {6.5}, {NA}}},  // no diagonal outside a square
        {"wmi(wide rows)", {{1}, {5}, {NA}}},
        {"wsum(wide rows)", {{8}, {26}, {0}}},
        {"summ(wide rows cols levs sd)", {{0, NA, 0, 0}, {0, 0, 0, 0}, {NA, NA, NA, NA}}},
        {"summ(wide rows cols levs ssq)", {{1, NA, 9, 16}, {25, 36, 49, 64}, {NA, NA, NA, NA}}},
        {"wsum(two rows cols)", {{6, 2}, {10, 12}}},  // across matrices, the diagonal too
        {"wma(two levs)", {{4}}},
    };
    for (const auto& [call, expected] : cases) EXPECT_TRUE(has_cells(value_of(call), expected)) << call;

    EXPECT_EQ(texts_of(value_of("summ(x)").rdvn), Texts{"Y"});
    // Keeping levs gives one result matrix for each input matrix. In the second, 5 and a missing
    // cell sum to 5, and 7 + 8 gives 15.
    const tsmat by_rows = value_of("wsum(two rows levs)");
    EXPECT_EQ(by_rows.nm(), 2);
    EXPECT_EQ(texts_of(by_rows.rdvn), (Texts{"a", "b"}));
    EXPECT_TRUE(has_cells(read_dataset("Y", 2), {{5}, {15}}));
    EXPECT_TRUE(has_cells(value_of("wsum(two cols levs)"), {{4, 6}}));
    EXPECT_TRUE(has_cells(read_dataset("Y", 2), {{12, 8}}));
    expect_failure("Y = summ(?)", "Syntax is -><outfile> = summarize(");
}

TEST_F(Summaries, UnivariateTablesInEachMode) {
    write_dataset("four", {{1, 2}, {3, 4}}, {{"a", "b"}, {"c", "d"}});
    // For 1, 2, 3, 4 the squared deviations sum to 5. Rows 5 and 6 divide that by the 4 cells,
    // giving variance 1.25 and its root; rows 12 and 13 divide by 3, giving 1.666667 and its root.
    // Row 7 is the plain sum of squares, 30, and row 9 the root of it.
    const tsmat whole = value_of("uni(four)");
    EXPECT_TRUE(has_cells(whole,
                          {{1},
                           {2.5},
                           {4},
                           {10},
                           {1.118034},
                           {1.25},
                           {30},
                           {5},
                           {5.477226},
                           {4},
                           {0},
                           {1.290994},
                           {1.666667},
                           {0},
                           {0},
                           {1},
                           {4},
                           {0}},
                          1e-5));
    EXPECT_EQ(whole.rdvn[1], "Minimum");
    EXPECT_EQ(texts_of(whole.cdvn), Texts{"Stats"});
    EXPECT_THAT(shown_by("Y = uni(four)"), HasSubstr("Diagonal=YES"));

    // Without labels this square matrix counts as a network, so its diagonal of 9s is left out and
    // the maximum is 3. The word t brings the diagonal back, and the maximum of row 1 is then 9.
    write_dataset("net", {{9, 1}, {3, 9}});
    EXPECT_THAT(shown_by("Y = uni(net)"), HasSubstr("Diagonal=NO"));
    EXPECT_EQ(read_dataset("Y")(3, 1), 3);  // the maximum without the diagonal
    EXPECT_EQ(value_of("uni(net row t)")(1, 3), 9);
    // By columns the statistics run down the rows, as for the whole matrix, so row 2 holds the
    // means: 2 for 1 and 3, and 3 for 2 and 4. By rows the statistics stand in the columns.
    const tsmat columns = value_of("uni(four columns)");
    EXPECT_EQ(columns.nr(), 17);
    EXPECT_EQ(columns(2, 1), 2);
    EXPECT_EQ(columns(2, 2), 3);
    expect_failure("Y = uni(nosuch)", "Unable to open datafile");
    expect_failure("Y = uni()", "Syntax is <outfile> = UNIVARIATE(<infile> [Row|Col|Mat]\nExample: y = univariate(");
    expect_failure("Y = density()", "Syntax is <outfile> = density(<dataset> [<dataset>] [<dataset>]...)\n  <dataset>");
}

TEST_F(Summaries, DensitiesTriplesAndGeary) {
    // The one tie of r1 fills one of two cells off the diagonal: 0.5. The missing dataset is
    // passed over, and the rows of the others still come out. Row labels carry the dataset name
    // when several are asked for, and the bare matrix label when there is one.
    write_stack("a", {{{0, 1}, {0, 0}}, {{0, 1}, {1, 0}}}, {.matrices = {"r1", "r2"}});
    write_dataset("b", {{0, 0}, {0, 0}});
    // Three ties in 3 x 5 cells give 0.2, since a matrix that is not square counts its diagonal
    // too.
    write_dataset("r", {{1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}, {0, 0, 0, 0, 0}});
    EXPECT_TRUE(has_cells(value_of("density(a b nosuch)"), {{0.5}, {1}, {0}}));
    EXPECT_EQ(texts_of(read_dataset("Y").rdvn), (Texts{"A-r1", "A-r2", "B"}));
    EXPECT_THAT(shown_by("Y = density(nosuch a)"), HasSubstr("NOSUCH left out"));
    EXPECT_EQ(texts_of(value_of("density(a)").rdvn), (Texts{"r1", "r2"}));
    EXPECT_THAT(shown_by("Y = density(r)"), HasSubstr("Dataset R treated as 2-mode because it is not square"));
    EXPECT_TRUE(has_cells(read_dataset("Y"), {{0.2}}));

    // The three results are the closed two-step paths, all two-step paths between different ends,
    // and their ratio. The cycle has 3 such paths and closes none; the full triad has 6 and closes
    // all. Two nodes have no such path, so the ratio is missing rather than 0.
    write_dataset("cycle", {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
    write_dataset("full", {{0, 1, 1}, {1, 0, 1}, {1, 1, 0}});
    write_dataset("gap", {{0, 1, NA}, {0, 0, 1}, {0, 0, 0}});  // a missing cell is no tie
    EXPECT_TRUE(has_cells(value_of("transit(cycle)"), {{0, 3, 0}}));
    EXPECT_TRUE(has_cells(value_of("transit(full)"), {{6, 6, 1}}));
    EXPECT_TRUE(has_cells(value_of("transit(b)"), {{0, 0, NA}}));
    EXPECT_TRUE(has_cells(value_of("transit(gap)"), {{0, 1, 0}}));

    // A path 1 - 2 - 3 with the values 1, 2, 4: N = 10, W = 4, S = 42/9; node 4 has no value and takes no part.
    write_dataset("path", {{0, 1, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {0, 0, NA, 0}});
    // N adds the squared difference of each tie in both directions, 1 + 1 + 4 + 4 = 10. S is the
    // squared deviations from the mean 7/3. The factor 2 is the three nodes with a value, less
    // one.
    write_dataset("values", {{1}, {2}, {4}, {NA}});
    EXPECT_TRUE(has_cells(value_of("geary(path values)"), {{2 * 10 / (2 * 4 * 42.0 / 9)}}));
    write_dataset("short", {{1}, {2}});
    expect_failure("Y = geary(path short)", "The attribute has 2 values for a network of 4 nodes.");
    expect_failure("Y = geary(nosuch values)", "Unable to open network file");
}

TEST_F(Summaries, LabelFrequenciesAndDimensions) {
    // The labels are counted, not the values: a stands on two of the three rows, a share of 2/3.
    write_dataset("x", {{1}, {2}, {3}}, {{"a", "b", "a"}});
    EXPECT_TRUE(has_cells(value_of("test(x)"), {{2, 2.0 / 3}, {1, 1.0 / 3}}));
    EXPECT_EQ(texts_of(read_dataset("Y").rdvn), (Texts{"a", "b"}));

    write_stack("s", {{{1, 2, 3}}, {{4, 5, 6}}});
    // No dataset c is written here, and the call must report it as left out, though another test
    // writes one. The tests therefore rely on not seeing each other's datasets.
    const std::string shown = shown_by("Y = dim(x s nosuch c)");
    EXPECT_THAT(shown, HasSubstr("NOSUCH left out"));
    EXPECT_THAT(shown, HasSubstr("C left out"));
    EXPECT_TRUE(has_cells(read_dataset("Y"), {{3, 1, 1}, {1, 3, 2}}));
    EXPECT_EQ(texts_of(read_dataset("Y").cdvn), (Texts{"Rows", "Columns", "Levels"}));
}

TEST_F(Summaries, CorrelationsOfColumnsAndRows) {
    // Row 4 is incomplete and takes no part in the first pair: 1, 2, 3 against 2, 4, 7 gives 5 /
    // sqrt(2 * 12.667) = 0.9934. Column 3 is constant, so even its correlation with itself is
    // missing.
    write_dataset("x", {{1, 2, 5}, {2, 4, 5}, {3, 7, 5}, {NA, 1, 5}});
    const tsmat r = value_of("corr(x)");
    EXPECT_NEAR(r(1, 1), 1, 1e-6);
    EXPECT_NEAR(r(1, 2), 0.993399, 1e-5);
    EXPECT_TRUE(is_missing(r(3, 3)));
    write_stack("rows", {{{1, 2, 3}, {3, 2, 1}}, {{1, 2, 4}, {2, 4, 8}}});
    EXPECT_TRUE(has_cells(value_of("rowcorr(rows)"), {{1, -1}, {-1, 1}}));
    EXPECT_TRUE(has_cells(read_dataset("Y", 2), {{1, 1}, {1, 1}}));
}

TEST_F(Summaries, QapPairsEveryDatasetWithTheEarlierOnes) {
    // a and b are the same network, so their correlation is 1 and a random renumbering should
    // practically never match it. The seeds 1 and 2 keep the networks the same from run to run.
    const tsmat a = random_network(12, 0.4, Ties::directed, 1);
    write_dataset("a", a);
    write_dataset("b", a);
    write_dataset("c", random_network(12, 0.4, Ties::directed, 2));
    write_dataset("wide", {{1, 2}});
    // A dataset is paired with those before it, giving B-A, C-A and C-B, one matrix for each pair.
    const tsmat first = value_of("qap(a b c)");
    EXPECT_EQ(first.nm(), 3);
    EXPECT_EQ(texts_of(first.mdvn), (Texts{"B-A", "C-A", "C-B"}));
    EXPECT_EQ(texts_of(first.cdvn), (Texts{"Observed", "Significance", "Average", "Std Dev"}));
    EXPECT_NEAR(first(1, 1), 1, 1e-6);
    EXPECT_LT(first(1, 2), 0.001);
    EXPECT_NEAR(first(1, 3), 0, 0.05);
    EXPECT_THAT(shown_by("Y = qap(a b)"), testing::Not(HasSubstr("QAP results")));

    // Typed as a command without an output name, qap prints its report and saves to qapout; as a
    // function it leaves the report out.
    const std::string printed = shown_by("qap a b");
    EXPECT_THAT(printed, HasSubstr("QAP results for B * A (10000 permutations)"));
    EXPECT_TRUE(exists("qapout"));
    EXPECT_THAT(shown_by("qap"), HasSubstr("Syntax is QAP <dataset1> <dataset2> ... etc"));
    expect_failure("Y = qap(a wide)", "Matrix should be square");

    write_dataset("groups", {{1}, {1}, {1}, {1}, {1}, {1}, {2}, {2}, {2}, {2}, {2}, {2}});
    EXPECT_THAT(shown_by("Y = rqap(a b groups)"), HasSubstr("QAP results for x * y"));
    write_dataset("few", {{1}, {2}});
    expect_failure("Y = rqap(a b few)", "with a group for each node in FEW");
    // The column number 1e10 is held at the largest 32-bit integer, so the message names
    // 2147483647 and no wrapped number reaches the lookup.
    expect_failure("Y = rqap(a b groups c 1e10)", "Dataset GROUPS has no column 2147483647.");
}

TEST_F(Summaries, RegressionsLeaveOutIncompleteCases) {
    // Case 2 has no predictor, which leaves x = 1, 2, 3, 4 and y = 1, 3, 2, 4. The products of
    // deviations sum to 4 and the squares of x to 5: slope 0.8, intercept 2.5 - 0.8 * 2.5 = 0.5,
    // R-square 16 / 25 = 0.64.
    write_dataset("resp", {{1}, {5}, {3}, {2}, {4}});
    write_dataset("x", {{1}, {NA}, {2}, {3}, {4}}, {.columns = {"size"}});
    write_dataset("short", {{1}, {2}});
    const tsmat b = value_of("regr(resp x)");
    EXPECT_EQ(texts_of(b.rdvn), (Texts{"Intercept", "size"}));
    EXPECT_NEAR(b(1, 1), 0.5, 1e-5);
    EXPECT_NEAR(b(2, 1), 0.8, 1e-5);
    EXPECT_THAT(shown_by("Y = regr(resp x)"), HasSubstr("R-Square = 0.64000"));
    expect_failure("Y = regr(resp short)", "ERROR: matrices must be the same size.");
    expect_failure("Y = regr(resp)", "ERROR: syntax is <beta> = regress(<y-vector> <x-matrix>)");

    const std::string shown = shown_by("regr resp x");
    EXPECT_THAT(shown, HasSubstr("R-Square = 0.64"));
    EXPECT_THAT(shown, HasSubstr("Adj R-Square =  4.6E-0001"));
    EXPECT_THAT(shown, HasSubstr("is based on permutations and is 1-tailed"));
    // The residual variance is 1.8 / 2 = 0.9, so the squared standard errors are 0.9 / 5 = 0.18
    // for the slope and 0.9 * (1/4 + 6.25/5) = 1.35 for the intercept. The significances come from
    // random permutations, so those cells are compared with themselves.
    const tsmat permuted = read_dataset("regressout");
    EXPECT_EQ(texts_of(permuted.cdvn), (Texts{"Coef", "T", "Sig"}));
    EXPECT_TRUE(has_cells(
        permuted, {{0.5, 0.5 / std::sqrt(1.35), permuted(1, 3)}, {0.8, 0.8 / std::sqrt(0.18), permuted(2, 3)}}));
    EXPECT_GT(permuted(2, 3), 0);  // the observed arrangement counts
    expect_failure("regr resp short", "ERROR: matrices must be the same size.");

    // Predictor q equals the response in all six cases, so the likelihood has no finite maximum.
    // The fit is therefore compared with a second fit of the same cases, not with fixed
    // coefficients.
    write_dataset("chosen", {{0}, {1}, {0}, {1}, {1}, {0}});
    write_dataset("traits", {{1, 0, 2}, {2, 1, 1}, {3, 0, 3}, {1, 1, 5}, {4, 1, 1}, {2, 0, 2}},
                  {.columns = {"p", "q", "r"}});
    const tsmat logistic = value_of("logistic(chosen traits)");
    EXPECT_EQ(logistic.nr(), 4);
    // Cases with a missing response or predictor take no part.
    write_dataset("chosen2", {{0}, {1}, {NA}, {0}, {1}, {1}, {0}, {1}});
    // Dropping case 3, without a response, and case 8, without p, leaves exactly the six cases of
    // chosen and traits in their order.
    write_dataset("traits2", {{1, 0, 2}, {2, 1, 1}, {1, 1, 1}, {3, 0, 3}, {1, 1, 5}, {4, 1, 1}, {2, 0, 2}, {NA, 0, 0}},
                  {.columns = {"p", "q", "r"}});
    const Rows fitted = {{logistic(1, 1)}, {logistic(2, 1)}, {logistic(3, 1)}, {logistic(4, 1)}};
    EXPECT_TRUE(has_cells(value_of("logistic(chosen2 traits2)"), fitted, 1e-4));
    EXPECT_EQ(texts_of(logistic.rdvn), (Texts{"Intercept", "p", "q", "r"}));
    EXPECT_EQ(texts_of(logistic.cdvn), Texts{"Logistic Coefs"});
}

TEST_F(Summaries, CountWordsOfAText) {
    // The blank line is not counted, and six is the number of different words. Capitals do not
    // separate words: The and the are one, kept in its first spelling. The quoted a b stays a
    // single word, shown with a comma for its space. The most frequent word comes first.
    std::ofstream("notes.txt") << "The cat, the dog!\n\n\"a b\";x?x x,,y\n";
    const std::string shown = shown_by("Y = countw(\"notes.txt\")");
    EXPECT_THAT(shown, HasSubstr("Number of lines read: 2"));
    EXPECT_THAT(shown, HasSubstr("Number of words found: 6"));
    const tsmat words = read_dataset("Y");
    EXPECT_EQ(words.rdvn[1], "x");
    EXPECT_EQ(words(1, 1), 3);
    EXPECT_EQ(words.rdvn[2], "The");
    EXPECT_EQ(words(2, 1), 2);
    EXPECT_THAT(texts_of(words.rdvn), testing::Contains("a,b"));
}

TEST_F(Summaries, ConcentrationOfACorenessColumn) {
    write_dataset("k", {{9, 1}, {8, 1}, {1, 1}, {0, 1}});
    const std::string shown = shown_by("Y = concent(k)");
    EXPECT_THAT(shown, HasSubstr("Gini coefficient: "));
    EXPECT_EQ(read_dataset("Y").nr(), 3);
    expect_failure("Y = concent(k 3)", "K has no column 3.");

    // Each missing code, in single cells and in double ones beyond the single range, gives what the column without
    // those cells gives. The Gini coefficient of 1, 2, 3, 4 is the mean difference over all 16 ordered pairs, 20 / 16,
    // over twice the mean: 0.25.
    write_dataset("present", {{4}, {1}, {3}, {2}});
    const tsmat without = value_of("conc(present)");
    const std::pair<double, datatype> codes[] = {{NA, datatype::nodt},        {2e37, datatype::nodt},
                                                 {1.1e38, datatype::nodt},    {3e38, datatype::nodt},
                                                 {1e300, datatype::doubledt}, {1.7e308, datatype::doubledt}};
    for (const auto& [code, dt] : codes) {
        // The code stands twice among the values, which are in the order of present. The
        // heterogeneity agrees with the squared shares, 0.3, rescaled from their least value for
        // four cells: (0.3 - 0.25) / 0.75 = 0.067.
        write_dataset("k", matrix_of<tdmat>({{4}, {code}, {1}, {3}, {code}, {2}}), {}, dt);
        EXPECT_THAT(shown_by("Y = conc(k)"), HasSubstr("Gini coefficient: 0.250\nHeterogeneity: 0.067\n")) << code;
        EXPECT_EQ(rows_of(read_dataset("Y")), rows_of(without)) << code;
    }
}

TEST_F(Summaries, MarchLearnsOnlyWhenTheCodeMay) {
    // The arguments are persons, dimensions, p1, p2 and runs, while the result puts the average
    // and deviation first and the sizes last. With p2 at 0 both statistics are exactly 0 whatever
    // random numbers are drawn, so exact cells can be expected.
    EXPECT_TRUE(has_cells(value_of("march(10 5 0.5 0 20)"), {{0, 0, 0.5, 0, 20, 10, 5}}));
    const tsmat learning = value_of("march(20 10 0.3 0.9 30)");
    EXPECT_GT(learning(1, 1), 0.5);
    EXPECT_EQ(learning(1, 5), 30);
    EXPECT_EQ(texts_of(learning.cdvn), (Texts{"Avg", "SD", "p1", "p2", "Runs", "Persons", "Dims"}));
    expect_failure("Y = march(?)", "Syntax is <outfile> = march(");
    // The later arguments may be left out: the refusal concerns the number given, not the form of
    // the call.
    expect_failure("Y = march(10 -5)", "ERROR: The number of dimensions cannot be negative: -5");
    expect_failure("Y = march(0)", "ERROR: The number of persons must be at least 1.");
}

}  // namespace
}  // namespace kovalt::test
