#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/text_sink.h"
#include "base/values.h"

namespace kovalt {

// What the QAP regressions find, and the two ways in which they report it.

/// What a permutation test of the coefficients compares.
enum class TrackedStatistic { betas, t_statistics };

/// What a method does not test stays missing, and is left blank.
struct MrqapCoefficient {
    double value = 0;
    double standardized = 0;
    double as_large = missing;
    double as_small = missing;
    /// Of the permuted coefficients.
    double sd = missing;
    /// The other independents determine it (collinearity.h): it is not tested.
    bool determined = false;

    /// The share of the tail in which the coefficient lies.
    double significance() const { return value < 0 ? as_small : as_large; }
};

struct MrqapResults {
    std::int64_t observations = 0;
    double rsquare = missing;
    double rsquare_probability = missing;
    /// Those performed.
    int permutations = 0;
    MrqapCoefficient intercept;
    std::vector<MrqapCoefficient> independents;
    /// Their rank (independent_rank in collinearity.h): fewer than there are where some are collinear.
    int rank = 0;

    /// Counts `rank` independents; missing without a degree of freedom.
    double adjusted_rsquare() const;
};

struct IndependentNames {
    std::vector<std::string> names;
    /// Of the tables' first column.
    int width = 12;
};

/// The line that names the independents that the others determine, if there are any.
void write_collinearity_note(TextSink& out, const MrqapResults& results, const IndependentNames& labels);
/// It has the column "Std Dev" if the intercept has been tested.
void writesignificances(TextSink& out, const MrqapResults& results, const IndependentNames& labels);
/// For too few permutations to test anything.
void writesimpleresults(TextSink& out, const MrqapResults& results, const IndependentNames& labels);

}  // namespace kovalt
