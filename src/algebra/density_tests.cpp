/*
 * Tests the density of one network against a value, or the densities of two networks against each
 * other, by resampling nodes. Each command loads and checks its input, takes the observed mean and
 * variance of the ties, then rebuilds the networks from random node samples and collects the
 * density of each. The spread of those densities gives the standard errors, and their shifted
 * values give a one-sided proportion. Cells on the diagonal count in neither the observed nor the
 * resampled statistics. Everything is printed through the call's log.
 */
#include "algebra/density_tests.h"

#include <cmath>

#include <fmt/format.h>

#include "analysis/groups/bootstrap/density_bootstrap.h"
#include "core/matrix_statistics.h"
#include "platform/progress.h"

namespace kovalt::algebra {
namespace {

/// The present cells, the diagonal of a square matrix left out.
tstatsrec tie_statistics(const tsmat& m) { return getstats(m, Diagonal::excluded); }

/// Four decimals, the missing-value text for a missing value.
std::string four(double x) { return FloatToStrPad(x, 0, 4); }

/// A mistyped or absent count gives the fallback.
int sample_count(Call& call, int fallback) { return StrToIntDefault(call.word(), fallback); }

// With one node there are no pairs, and the classical standard error would divide by n * (n - 1) =
// 0.
void require_nodes(const tsmat& m) {
    if (m.nr() < 2) throw Refusal("ERROR: The test needs at least two nodes.");
}

}  // namespace

void DensityOneSample(Call& call) {
    const std::string name = call.word();
    if (name.empty()) throw Refusal("Syntax is DENSITY1 <filename> <parameter> <iterations>");
    const double parameter = call.checked_number_or(missing);
    const int samples = sample_count(call, 1000);
    const tsmat network = load_dataset(name);
    if (!network.IsSquare()) throw Refusal("ERROR: The network must be square.");
    require_nodes(network);

    const tstatsrec observed = tie_statistics(network);
    const double d = observed.mean, v = observed.estvar;
    const double difference = d - parameter;
    const int n = network.nr();
    // Ordered pairs, so 5 nodes give 20. The cast comes first so that the product is formed in
    // double and can't overflow an int.
    const double pairs = static_cast<double>(n) * (n - 1);

    // One buffer of the network's size is reused for all samples; its density must be read before
    // the next pass overwrites it.
    tsmat resample(n, n);
    const tsmat* networks[] = {&network};
    tsmat* resamples[] = {&resample};
    tunivariate bootstrap;
    std::vector<double> densities;
    for (int s = 1; s <= samples; ++s) {
        checkpoint(s, samples);
        BootstrapResample(networks, resamples, BootstrapNodeSample(n));
        densities.push_back(tie_statistics(resample).mean);
        bootstrap.addcase(densities.back());
    }
    const tstatsrec e = bootstrap.calc();
    // Starts at 1 so that the observed density counts as one of the outcomes and the proportion
    // can't be 0.
    double as_large = 1;
    // Shifts the bootstrap densities so that their mean equals the parameter, then counts those
    // that reach the observed density. With parameter 0.3, d 0.5 and mean 0.48, a density of 0.70
    // becomes 0.52 and counts, while 0.60 becomes 0.42 and doesn't.
    for (const double density : densities) as_large += density - e.mean + parameter >= d ? 1 : 0;
    // If 99 of 1000 samples count, this is 100 / 1001, about 0.1. Without samples it is 1 / 1.
    const double p = as_large / (static_cast<double>(densities.size()) + 1);

    call.log.put("Parameter value is: " + four(parameter));
    call.log.put(fmt::format("Density of {} is: {}", name, four(d)));
    call.log.put("Difference is: " + four(difference));
    call.log.put(fmt::format("Variance of ties for {}: {}", name, four(v)));
    // A variance of 0.2 among 5 nodes gives the square root of 0.2 / 20, which is 0.1.
    call.log.put("Classical estimate of SE: " + four(std::sqrt(v / pairs)));
    call.log.put("");
    call.log.put(fmt::format("Number of bootstrap samples: {}", densities.size()));
    call.log.put(fmt::format("Estimated standard error for density of {}: {}", name, four(e.estsd)));
    // The line is left out when the resampled densities don't vary, as the score would divide by
    // zero.
    if (e.estsd > 0) call.log.put("z-score: " + four(difference / e.estsd));
    call.log.put("Average bootstrap density: " + four(e.mean));
    call.log.put("Proportion of differences as large as observed: " + four(p));
}

void DensityPaired(Call& call) {
    const std::string first = call.word(), second = call.word();
    if (first.empty() || second.empty()) throw Refusal("Missing filename.");
    const tsmat x = load_dataset(first), y = load_dataset(second);
    if (!x.IsSquare() || !y.IsSquare() || x.nr() != y.nr())
        throw Error("Both matrices must be square and the same size.");
    // Testing x is enough, because y has just been found to be the same size.
    require_nodes(x);
    const int samples = sample_count(call, 5000);

    const tstatsrec observed1 = tie_statistics(x), observed2 = tie_statistics(y);
    const double d1 = observed1.mean, d2 = observed2.mean, v1 = observed1.estvar, v2 = observed2.estvar;
    const double difference = d1 - d2;
    const int n = x.nr();
    const double pairs = static_cast<double>(n) * (n - 1);

    tsmat resample1(n, n), resample2(n, n);
    const tsmat* networks[] = {&x, &y};
    tsmat* resamples[] = {&resample1, &resample2};
    tunivariate bootstrap1, bootstrap2, paired;
    std::vector<double> differences;
    for (int s = 1; s <= samples; ++s) {
        checkpoint(s, samples);
        // Both networks are rebuilt from the same node sample in each pass. That is what makes e1
        // - e2 a paired difference; separate samples would lose the dependence between the
        // networks.
        BootstrapResample(networks, resamples, BootstrapNodeSample(n), RedrawnPair::one_cell);
        const double e1 = tie_statistics(resample1).mean, e2 = tie_statistics(resample2).mean;
        bootstrap1.addcase(e1);
        bootstrap2.addcase(e2);
        paired.addcase(e1 - e2);
        differences.push_back(e1 - e2);
    }
    const tstatsrec e1 = bootstrap1.calc(), e2 = bootstrap2.calc(), ed = paired.calc();
    // Stays missing when no samples were drawn, and is then printed as the missing-value text.
    double p = missing;
    if (!differences.empty()) {
        double as_large = 0;
        // Centres the differences on 0 and counts those at least as large as the observed one.
        // With a difference of 0.10 and a mean of 0.08, a value of 0.19 becomes 0.11 and counts.
        // The sign matters: a negative observed difference gives a large proportion.
        for (const double value : differences) as_large += value - ed.mean >= difference ? 1 : 0;
        p = (as_large + 1) / (static_cast<double>(differences.size()) + 1);
    }
    const double classical = std::sqrt(v1 / pairs + v2 / pairs);
    // Adds the two variances as if the networks were independent. The paired error, ed.estsd,
    // comes from the differences themselves and so includes their covariance.
    const double independent = std::sqrt(e1.estvar + e2.estvar);
    const auto interval = [&](double se) {
        // The normal 95% interval: a difference of 0.10 with an error of 0.05 gives [0.0020,
        // 0.1980].
        return fmt::format("[{}, {}]", four(difference - 1.96 * se), four(difference + 1.96 * se));
    };

    call.log.put(fmt::format("Density of {} is: {}", first, four(d1)));
    call.log.put(fmt::format("Density of {} is: {}", second, four(d2)));
    call.log.put("Difference in density is: " + four(difference));
    call.log.put("");
    call.log.put(fmt::format("Number of bootstrap samples: {}", differences.size()));
    call.log.put(fmt::format("Variance of ties for {}: {}", first, four(v1)));
    call.log.put(fmt::format("Variance of ties for {}: {}", second, four(v2)));
    call.log.put("Classical standard error of difference: " + four(classical));
    if (classical > 0) call.log.put("Classical t-test (indep samples): " + four(difference / classical));
    call.log.put(fmt::format("Estimated bootstrap standard error for density of {}: {}", first, four(e1.estsd)));
    call.log.put(fmt::format("Estimated bootstrap standard error for density of {}: {}", second, four(e2.estsd)));
    call.log.put("Bootstrap standard error of the difference (indep samples): " + four(independent));
    call.log.put("95% confidence interval for the difference (indep samples): " + interval(independent));
    if (independent > 0) call.log.put("bootstrap t-statistic (indep samples): " + four(difference / independent));
    call.log.put("Bootstrap SE for the difference (paired samples): " + four(ed.estsd));
    call.log.put("95% bootstrap CI for the difference (paired samples): " + interval(ed.estsd));
    if (ed.estsd > 0) call.log.put("t-statistic: " + four(difference / ed.estsd));
    call.log.put("Average bootstrap difference: " + four(ed.mean));
    call.log.put("Proportion of differences as large as observed: " + four(p));
}

}  // namespace kovalt::algebra
