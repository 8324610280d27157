#pragma once

#include <string>
#include <vector>

#include "base/random.h"
#include "core/matrix.h"

namespace kovalt {

/// Dyadic models of a categorical attribute with groups 1..k; the core is group 1.
enum class DensityModel {
    constant_homophily,
    variable_homophily,
    structural_blockmodel,
    core_periphery_1,
    core_periphery_2
};

/// Every dyad of one block of groups (r, s) has the same row of the model, so a model is one row per block.
struct DensityModelDesign {
    /// Row (r - 1) k + s for block (r, s); the last column is the intercept.
    tdmat rows;
    /// One for each column, the intercept's last.
    std::vector<std::string> labels;
};

[[nodiscard]] DensityModelDesign density_model_design(DensityModel model, int k);

struct AnovaDensityOptions {
    /// The cells (i, i) are dyads.
    bool diagonal = false;
    /// Arrangements counted, the observed one first; each further one relabels the nodes by ShuffleDslvector. The
    /// caller seeds.
    int arrangements = 1;
};

/// The least-squares fit of the network's present cells on the model, observed and under relabellings of the
/// nodes. Missing cells leave their dyads out of every fit.
struct AnovaDensityTest {
    /// The model's coefficients, the intercept's last.
    std::vector<double> coefficients;
    /// Missing when the dyads' values are all equal.
    double r_square = 0;
    double adjusted_r_square = 0;
    /// The dyads with a value.
    double observations = 0;
    /// Of each coefficient; the intercept's is 0.
    std::vector<double> standardized;
    /// Arrangements, the observed one included, with an R-square as large, and with each coefficient as large and
    /// as small as observed.
    int r_square_count = 0;
    std::vector<int> as_large;
    std::vector<int> as_small;
    /// The fitted value of each dyad; 0 for the cells that are no dyads.
    tsmat expected;
};

/// Throws Error when the model cannot be fitted: a model column without a dyad or equal to others. Each arrangement
/// costs the number of ties and a solve of the model's size; the model's cross products are factored once, or
/// again for an arrangement that moves missing cells to other blocks. The arrangements are drawn from `generator`,
/// which the caller seeds; while it is unseeded each is the observed one.
[[nodiscard]] AnovaDensityTest anova_density_test(const tsmat& network, const tivec& groups, int k,
                                                  const DensityModelDesign& design, const AnovaDensityOptions& options,
                                                  SystemGenerator& generator = system_generator);

}  // namespace kovalt
