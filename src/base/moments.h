#pragma once

namespace kovalt {

/// The running weighted mean and sum of squared deviations under every accumulator, updated one value at a time
/// ("Note on a method for calculating corrected sums of squares and products", Technometrics 4, 1962; "Updating mean
/// and variance estimates: an improved method", Communications of the ACM 22, 1979).
struct Moments {
    double weight = 0;
    double mean = 0;
    double mcssq = 0;

    /// Returns the weighted deviation of x from the former mean.
    double add(double x, double wt = 1) {
        weight += wt;
        const double deviation = wt * (x - mean);
        if (weight != 0) mean += deviation / weight;
        mcssq += (x - mean) * deviation;
        return deviation;
    }

    /// Takes in at once cases of weight wt in all, whose mean is x and whose own sum of squared deviations is
    /// spread; equal, up to rounding, to adding them one by one.
    void merge(double x, double wt, double spread = 0) {
        const double total = weight + wt;
        if (total == 0) return;
        const double deviation = x - mean;
        mean += deviation * (wt / total);
        mcssq += spread + deviation * deviation * (weight * wt / total);
        weight = total;
    }

    /// The population form.
    double variance() const { return mcssq / weight; }
};

/// The moments of paired series.
struct CoMoments {
    Moments x;
    Moments y;
    double codeviation = 0;

    void add(double x_value, double y_value, double wt = 1) {
        const double dx = x.add(x_value, wt);
        y.add(y_value, wt);
        codeviation += dx * (y_value - y.mean);
    }
};

}  // namespace kovalt
