/*
 * Times whole QAP, regression and eigenvalue commands against the plain computation behind them.
 * Each job saves its input as datasets under the names that its script uses, plays the script
 * through command_seconds, and returns that time beside the yardstick's. The QAP jobs share one
 * yardstick, bare_qap_seconds on two networks, whatever the number of predictors. The last two
 * jobs also build their input in memory, for a regression fit or an igraph routine.
 */
#include <cmath>
#include <random>

#include <fmt/format.h>

#include "commands.h"
#include "dataset/dataset.h"
#include "harness.h"
#include "networks.h"
#include "numeric/regression/logistic_regression.h"
#include "qap.h"

namespace kovalt::bench {
namespace {

/// The script finds the networks "net1" to "net4", and "{}" in it stands for the number of permutations.
Measurement against_bare_loop(std::string_view script) {
    // Saving comes before the timed part, so the ratio leaves it out. All four networks are saved
    // even for a script that reads two.
    for (const unsigned k : {1, 2, 3, 4}) save_dataset(fmt::format("net{}", k), qap_network(k));
    return {command_seconds(fmt::format(fmt::runtime(script), qap_permutations)),
            bare_qap_seconds(qap_network(1), qap_network(2))};
}

const Job correlation("QAP Correlation command, fast, 200 nodes", "bare multiply-adds", 3, [] {
    return against_bare_loop("command QAPCorrelation2Click\nset Memo1 = net1|net2\nset pNumPerm = {}\nok");
});

// The yardstick still covers net1 and net2 alone, so the limit of 8 has to absorb the work for the
// two further predictors.
const Job regression("MR-QAP command, three predictors, 200 nodes", "bare multiply-adds", 8, [] {
    return against_bare_loop(
        "command QAPRegressionwmissing1Click\nset InputDep = net1\nset InputInd = net2 net3 net4\nset NoPerms = "
        "{}\nok");
});

const Job double_dekker("Double Dekker MR-QAP command, three predictors, 200 nodes, T-statistics", "bare multiply-adds",
                        8, [] {
                            return against_bare_loop(
                                "command NewSemiPartiallingMRQAP1Click\nset inputdep = net1\nset InputInd = "
                                "net2|net3|net4\nset noperms = {}\nset pMethod = T-Statistics\nok");
                        });

const Job older_correlation("QAP Correlation (old) command, 200 nodes", "bare multiply-adds", 3, [] {
    return against_bare_loop(
        "command QAPCorrelation1Click\nset InputData = net1\nset InputStruct = net2\nset NoPerms = {}\nok");
});

const Job crosstabs("QAP Relational CrossTabs command, two 200-node networks of five values", "bare multiply-adds", 2,
                    [] {
                        for (const unsigned k : {1, 2}) {
                            tsmat m = qap_network(k);
                            // Merges neighbouring values in pairs, so that 6 and 7 both become 3.
                            // The yardstick runs on the unmerged networks.
                            for (float& cell : m.cells()) cell = std::floor(cell / 2);
                            save_dataset(fmt::format("five{}", k), m);
                        }
                        return Measurement{
                            command_seconds(fmt::format("command QAPRelationalCrosstabs1Click\nset Memo1 "
                                                        "= five1|five2\nset pNumPerm = {}\nok",
                                                        qap_permutations)),
                            bare_qap_seconds(qap_network(1), qap_network(2))};
                    });

/// A directed 0/1 network in which each tie is drawn with the given chance.
tsmat binary_network(int n, double density, unsigned seed) {
    std::mt19937 generator(seed);
    tsmat m(n, n);
    for (int i = 1; i <= n; ++i) {
        // The test of i != j comes first, so the diagonal stays 0 and takes no draw from the
        // generator.
        for (int j = 1; j <= n; ++j) m(i, j) = i != j && std::bernoulli_distribution(density)(generator) ? 1 : 0;
    }
    return m;
}

const Job logistic("LR-QAP command, 100 nodes, two 0/1 covariates, 1,000 permutations", "1,000 plain Newton fits", 1,
                   [] {
                       constexpr int n = 100, fits = 1000;
                       // The seeds must differ: a and b share a density, so one seed would make
                       // them the same network and their columns in x collinear.
                       const tsmat y = binary_network(n, 0.2, 1), a = binary_network(n, 0.3, 2),
                                   b = binary_network(n, 0.3, 3);
                       // The dependent leans on both covariates, so that the fits need their usual iterations.
                       tsmat leaning = y;
                       // Adds 1 to a third of the cells where both covariates have a tie. Where y
                       // has a tie too the sum is 2, as for y = a = b = 1 in cell (1, 2).
                       for (int i = 1; i <= n; ++i) {
                           for (int j = 1; j <= n; ++j)
                               leaning(i, j) = y(i, j) + (a(i, j) * b(i, j) > 0 && (i + j) % 3 == 0);
                       }
                       save_dataset("y", leaning);
                       save_dataset("a", a);
                       save_dataset("b", b);
                       // One row for each ordered pair of different nodes, 9,900 in all. Column 1
                       // keeps its 1s as the intercept, since the loop fills only columns 2 and 3.
                       tsmat x(n * (n - 1), 3, 1);
                       tsvec values(x.nr());
                       for (int i = 1, row = 0; i <= n; ++i) {
                           for (int j = 1; j <= n; ++j) {
                               if (i == j) continue;
                               ++row;
                               // Rows run on across the skipped diagonal: node 1 fills rows 1 to
                               // 99, and cell (2, 1) goes to row 100. The test against 0 turns a
                               // leaning cell of 2 back into 1.
                               x(row, 2) = a(i, j), x(row, 3) = b(i, j), values[row] = leaning(i, j) > 0 ? 1 : 0;
                           }
                       }
                       // Repeats the fit on unpermuted data, with x built beforehand so that only
                       // fitting is timed. The count in fits must match the script's noperms,
                       // which is written out separately.
                       const double plain = seconds([&] {
                           for (int t = 0; t < fits; ++t) keep(FitLogisticRegression(values, x).beta);
                       });
                       return Measurement{
                           command_seconds("command LRQAPLogisticRegression1Click\nset inputdep = y\nset InputInd = "
                                           "a|b\nset noperms = 1000\nset randomseed = 1\nok"),
                           plain};
                   });

const Job eigenvalues("Eigenvectors of nonsymmetric matrix command, 500 x 500 random, eigenvalues only",
                      "igraph_lapack_dgeev without vectors", 2.5, [] {
                          constexpr int n = 500;
                          std::mt19937 generator(5);
                          tsmat m(n, n);
                          for (float& cell : m.cells()) cell = std::uniform_real_distribution<float>(0, 1)(generator);
                          save_dataset("square", m);
                          IgraphMatrix a(igraph_matrix_init, n, n);
                          for (int i = 0; i < n; ++i) {
                              // igraph counts rows and columns from 0, tsmat from 1.
                              for (int j = 0; j < n; ++j) MATRIX(*a, i, j) = m(i + 1, j + 1);
                          }
                          const double theirs = seconds([&] {
                              IgraphVector real(igraph_vector_init, 0), imaginary(igraph_vector_init, 0);
                              int info = 0;
                              // The null pointers ask for no left or right vectors, to match the
                              // script's choice. The routine works on a copy, so each run finds
                              // the matrix a unchanged.
                              igraph_lapack_dgeev(a, real, imaginary, nullptr, nullptr, &info);
                          });
                          return Measurement{command_seconds("command EigenvectorsEigenvalues1Click\nset InputFn = "
                                                             "square\nset Extract = Eigenvalues only\nok"),
                                             theirs};
                      });

}  // namespace
}  // namespace kovalt::bench
