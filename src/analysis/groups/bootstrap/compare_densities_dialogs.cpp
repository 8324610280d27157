/*
 * Tests densities by resampling nodes: one dialog compares two networks on the same nodes, the
 * other compares one network with an expected value. Each run computes the observed density, draws
 * the requested number of node samples, and gathers the resampled densities both in a running
 * summary and in a list. The list is needed because the proportions are taken around the bootstrap
 * mean, which is known only after the last sample. Classical standard errors are logged beside the
 * bootstrap ones.
 */
#include <cmath>

#include "analysis/groups/bootstrap/commands.h"
#include "analysis/groups/bootstrap/density_bootstrap.h"
#include "base/number_text.h"
#include "base/statistics.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// Both dialogs offer the number of samples last chosen in either.
struct BootstrapSamples {
    // Kept as text, so that a dialog shows again exactly what was typed.
    std::string text = "5000";
};

/// Four decimals, the missing-value text for a missing value.
std::string shown(double x) { return FloatToStrPad(x, 0, 4); }

// Remembers the text before it is interpreted. Text that is not an integer counts as 5000 samples,
// and a negative number as 0, which runs no resampling.
int samples_of(const ui::Edit& edit) {
    ui::remembered<BootstrapSamples>().text = edit.text();
    return std::max(edit.integer_or(5000), 0);
}

// With a single node there are no pairs, and the classical standard error would divide by n(n-1) =
// 0.
void require_two_nodes(const tsmat& m) {
    if (m.nr() < 2 || m.nc() < 2) throw Error("ERROR: A network of at least 2 nodes is needed.");
}

// Adding 1 above and below counts the observed arrangement as one more sample, so the result is
// never 0. For example, 49 of 999 samples give 50 / 1000 = 0.05. Without samples the proportion is
// missing.
double share(int count, int samples) { return samples > 0 ? (count + 1.0) / (samples + 1.0) : missing; }

double sample_variance(const tstatsrec& s) { return s.n > 0 ? s.estvar : missing; }

class Tcomparedensitiespaireddlg final : public ui::Dialog {
public:
    Tcomparedensitiespaireddlg() : Dialog("Compare densities (paired networks)", 3162) {
        add(Inputfn.button("SpeedButton1"), Inputfn2.button("SpeedButton2"), nsdlg);
        propose_except(Inputfn, "no filename given");
    }

private:
    void activate() override { nsdlg.set_text(ui::remembered<BootstrapSamples>().text); }

    void run() override {
        const int samples = samples_of(nsdlg);
        const std::string first_name = Inputfn.text(), second_name = Inputfn2.text();
        const tsmat first = load_dataset(first_name);
        const tsmat second = load_dataset(second_name);
        // One node sample is applied to both networks, so they must have the same number of nodes.
        // That row i stands for the same node in both is assumed, not checked.
        if (!first.IsSquare() || !second.IsSquare() || first.nr() != second.nr()) {
            throw Error("Both matrices must be square and the same size.");
        }
        require_two_nodes(first);
        logfile log("Bootstrap Paired Sample T-Test");
        const int n = first.nr();
        const DensityAndVariance one = DensityAndTieVariance(first), two = DensityAndTieVariance(second);
        const double difference = one.density - two.density;
        // Ordered pairs without the diagonal, for example 90 for 10 nodes; computed as a double so
        // that a large n cannot overflow an int.
        const double pairs = static_cast<double>(n) * (n - 1);

        tunivariate u1, u2, u;
        std::vector<float> differences;
        tsmat r1(n, n), r2(n, n);
        const std::array<const tsmat*, 2> networks{&first, &second};
        const std::array<tsmat*, 2> resamples{&r1, &r2};
        {
            const Waiting waiting("Calculating ...");
            for (int b = 0; b < samples; ++b) {
                checkpoint(b, samples);
                // A single node sample per round serves both networks. This keeps the rounds
                // paired, so that whatever the networks share shows up in the spread of e1 - e2.
                BootstrapResample(networks, resamples, BootstrapNodeSample(n));
                const double e1 = DensityAndTieVariance(r1).density, e2 = DensityAndTieVariance(r2).density;
                u1.addcase(e1);
                u2.addcase(e2);
                u.addcase(e1 - e2);
                differences.push_back(static_cast<float>(e1 - e2));
            }
        }
        const tstatsrec s1 = u1.calc(), s2 = u2.calc(), s = u.calc();
        int large = 0, small = 0, absolute = 0;
        // Subtracting the bootstrap mean centres the differences on 0, as if the densities were
        // equal. With mean 0.10 and observed difference 0.12, a resampled 0.25 becomes 0.15 and
        // counts as large and as absolute, but not as small.
        for (const float x : differences) {
            large += x - s.mean >= difference;
            small += x - s.mean <= difference;
            absolute += std::abs(x - s.mean) >= std::abs(difference);
        }

        log.put("Density of " + first_name + " is: " + shown(one.density));
        log.put("Density of " + second_name + " is: " + shown(two.density));
        log.put("Difference in density is: " + shown(difference));
        log.lf();
        log.put(fmt::format("Number of bootstrap samples: {}", samples));
        log.put("Variance of ties for " + first_name + ": " + shown(one.variance));
        log.put("Variance of ties for " + second_name + ": " + shown(two.variance));
        // Treats the ties as independent observations and the networks as independent samples, so
        // the two squared errors simply add.
        const double classical = std::sqrt(one.variance / pairs + two.variance / pairs);
        log.put("Classical standard error of difference: " + shown(classical));
        // Two networks without any variance in their ties give a standard error of 0, and the t
        // line is then left out.
        if (classical > 0) log.put("Classical t-test (indep samples): " + shown(difference / classical));
        const double sd1 = s1.n > 0 ? s1.estsd : missing, sd2 = s2.n > 0 ? s2.estsd : missing;
        log.put("Estimated bootstrap standard error for density of " + first_name + ": " + shown(sd1));
        log.put("Estimated bootstrap standard error for density of " + second_name + ": " + shown(sd2));
        // Combines the separate variances of the two densities and so ignores any covariance
        // between the networks. The guard keeps the missing value out of the sum when there are no
        // samples.
        const double independent = samples > 0 ? std::sqrt(sample_variance(s1) + sample_variance(s2)) : missing;
        // Uses the normal approximation around the observed difference, not percentiles of the
        // samples. A difference of 0.05 with error 0.02 gives 0.0108 to 0.0892. Without samples
        // both ends are shown as missing.
        const auto interval = [&](double se) {
            return samples > 0 ? "[" + shown(difference - 1.96 * se) + ", " + shown(difference + 1.96 * se) + "]"
                               : "[" + shown(missing) + ", " + shown(missing) + "]";
        };
        log.put("Bootstrap standard error of the difference (indep samples): " + shown(independent));
        log.put("95% confidence interval for the difference (indep samples): " + interval(independent));
        if (samples > 0 && independent > 0)
            log.put("bootstrap t-statistic (indep samples): " + shown(difference / independent));
        // Taken from the spread of the differences within each round, so covariance between the
        // two networks is already included, unlike in the independent version.
        const double paired = s.n > 0 ? s.estsd : missing;
        log.put("Bootstrap SE for the difference (paired samples): " + shown(paired));
        log.put("95% bootstrap CI for the difference (paired samples): " + interval(paired));
        if (samples > 0 && paired > 0) log.put("t-statistic: " + shown(difference / paired));
        log.put("Average bootstrap difference: " + shown(s.mean));
        log.put("Proportion of absolute differences as large as observed: " + shown(share(absolute, samples)));
        log.put("Proportion of differences as large as observed: " + shown(share(large, samples)));
        log.put("Proportion of differences as small as observed: " + shown(share(small, samples)));
        log.browse();
    }

    ui::InputDataset Inputfn{"Inputfn", "1st network:"};
    ui::InputDataset Inputfn2{"Inputfn2", "2nd network:"};
    ui::Edit nsdlg{"nsdlg", "Number of samples"};
};

class Tcomparedensitydlg final : public ui::Dialog {
public:
    Tcomparedensitydlg() : Dialog("Compare network density with theoretical parameter", 3165) {
        add(Inputfn.button("SpeedButton1"), paramdlg, nsdlg);
        propose_except(Inputfn, "no filename given");
    }

private:
    void activate() override {
        nsdlg.set_text(ui::remembered<BootstrapSamples>().text);
        // Only text that reads as a number is reformatted, and this rounds it: 0.1234 becomes
        // 0.123, and that is then the value tested.
        if (const auto value = paramdlg.try_real()) paramdlg.set_text(FloatToStrDecimals(*value, 3));
    }

    // Text that is not a number raises a message but does not stop the run: the field is read once
    // more, and if that fails too the expected density is 0.
    double expected_density() const {
        if (const auto value = paramdlg.try_real()) return *value;
        ErrorMessage("Value of theoretical density parameter is not a number.");
        try {
            return paramdlg.real();
        } catch (const Error&) {
            return 0;
        }
    }

    void run() override {
        const int samples = samples_of(nsdlg);
        const double expected = expected_density();
        const std::string name = Inputfn.text();
        const tsmat network = load_dataset(name);
        if (!network.IsSquare()) throw Error("ERROR: Matrix is not square.");
        require_two_nodes(network);
        logfile log("Compare Density w/ Hypothesized Value");
        const int n = network.nr();
        const DensityAndVariance observed = DensityAndTieVariance(network);
        const double difference = observed.density - expected;

        tunivariate u;
        std::vector<float> densities;
        tsmat resample(n, n);
        const std::array<const tsmat*, 1> networks{&network};
        const std::array<tsmat*, 1> resamples{&resample};
        {
            const Waiting waiting("Calculating ...");
            for (int b = 0; b < samples; ++b) {
                checkpoint(b, samples);
                BootstrapResample(networks, resamples, BootstrapNodeSample(n));
                const double e = DensityAndTieVariance(resample).density;
                // The summary takes the full double, while the list keeps a float for the later
                // counting.
                u.addcase(e);
                densities.push_back(static_cast<float>(e));
            }
        }
        const tstatsrec s = u.calc();
        // The observed arrangement counts as one sample.
        int large = 1, small = 1, absolute = 1;
        for (const float e : densities) {
            // Shifts the samples so that their mean equals the expected density. With e = 0.30,
            // mean 0.25 and expected 0.20, moved is 0.25; an observed 0.24 makes it count as
            // large. The absolute test gives the same answer without the shift, as 0.05 is at
            // least 0.04.
            const double moved = e - s.mean + expected;
            large += moved >= observed.density;
            small += moved <= observed.density;
            absolute += std::abs(e - s.mean) >= std::abs(difference);
        }
        // The counters already start at 1, so only the divisor needs the extra sample here. With
        // no samples each proportion is 1 / 1 = 1, whereas the paired dialog shows missing.
        const auto proportion = [&](int count) { return count / (samples + 1.0); };

        log.put("Parameter value is: " + shown(expected));
        log.put("Density of " + name + " is: " + shown(observed.density));
        log.put("Difference is: " + shown(difference));
        log.put("Variance of ties for " + name + ": " + shown(observed.variance));
        log.put("Classical estimate of SE: " +
                shown(std::sqrt(observed.variance / (static_cast<double>(n) * (n - 1)))));
        log.lf();
        log.put(fmt::format("Number of bootstrap samples: {}", samples));
        const double se = s.n > 0 ? s.estsd : missing;
        log.put("Estimated standard error for density of " + name + ": " + shown(se));
        // Left out when there are no samples or when the resampled densities do not vary, as the
        // division would have no meaning.
        if (s.n > 0 && se > 0) log.put("z-score: " + shown(difference / se));
        log.put("Average bootstrap density: " + shown(s.mean));
        log.put("Proportion of absolute differences as large as observed: " + shown(proportion(absolute)));
        log.put("Proportion of differences as large as observed: " + shown(proportion(large)));
        log.put("Proportion of differences as small as observed: " + shown(proportion(small)));
        log.browse();
    }

    ui::InputDataset Inputfn{"Inputfn", "1st network:"};
    ui::Edit paramdlg{"paramdlg", "Expected density:", "0.000"};
    ui::Edit nsdlg{"nsdlg", "Number of samples:"};
};

}  // namespace

void RunCompareDensitiesPaired() { ui::show<Tcomparedensitiespaireddlg>(); }
void RunCompareDensityToValue() { ui::show<Tcomparedensitydlg>(); }

}  // namespace kovalt
