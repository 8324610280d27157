/*
 * Collects named variables and correlates them pair by pair. add extends names and values
 * together, so that the same index means the same variable in both, and correlation_matrix relies
 * on this for its labels.
 */
#include "analysis/hypotheses/similarity/correlations_across_datasets.h"

#include <algorithm>

#include "base/statistics.h"
#include "platform/progress.h"

namespace kovalt {

void Variables::add(std::string name, const std::string& suffix, std::vector<float> cases) {
    const auto taken = [&](const std::string& n) { return std::ranges::find(names, n) != names.end(); };
    if (taken(name)) {
        name += "-" + suffix;
        // If "x" is taken and the suffix is "net", the name becomes "x-net", and after that
        // "x-net-2".
        const std::string stem = name;
        for (int k = 2; taken(name); ++k) name = stem + "-" + std::to_string(k);
    }
    names.push_back(std::move(name));
    values.push_back(std::move(cases));
}

tsmat correlation_matrix(const Variables& variables) {
    const int n = static_cast<int>(variables.names.size());
    tsmat r(n, n);
    r.title = "Correlation Matrix";
    for (const std::string& name : variables.names) r.rdvn.append(name);
    r.cdvn = r.rdvn;
    for (int a = 1; a <= n; ++a) {
        checkpoint(a - 1, n);
        r(a, a) = 1;
        // Each pair is computed once, below the diagonal, and written to both halves.
        for (int b = 1; b < a; ++b) {
            tcorr pairs;
            const auto& x = variables.values[a - 1];
            const auto& y = variables.values[b - 1];
            for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) pairs.addrcase(x[i], y[i]);
            r(a, b) = r(b, a) = static_cast<float>(pairs.calc().corr);
        }
    }
    return r;
}

}  // namespace kovalt
