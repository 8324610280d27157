/*
 * Measures how far each respondent's view of other persons agrees with those persons' own values.
 * The matrix of own values is picked out of the stack of views first, and both accuracy functions
 * compare the views with it through the same accumulator, so missing values are treated alike. The
 * dyadic measures start afresh for each respondent and person, the overall ones only for each
 * respondent.
 */
#include "analysis/hypotheses/perception/attribute_structures.h"

#include <cmath>

#include "base/statistics.h"

namespace kovalt {
namespace {

// Gathers both measures in one pass over the complete pairs; without such a pair both are missing.
// Euclid is a distance, where 0 is full agreement, and it grows with the number of pairs: (1, 2)
// and (4, 2) give sqrt(1 + 4), about 2.24.
struct Agreement {
    tcorr pairs;
    double squares = 0;
    bool any = false;

    void add(double x, double y) {
        if (is_missing(x) || is_missing(y)) return;
        pairs.addcase(x, y);
        squares += (x - y) * (x - y);
        any = true;
    }
    double pearson() const { return any ? pairs.calc().corr : missing; }
    double euclid() const { return any ? std::sqrt(squares) : missing; }
};

}  // namespace

tsmat true_values(const tsmat3& views, const OwnViews& own) {
    tsmat truth(views.nr(), views.nc());
    truth.rdvn = views.rdvn;
    truth.cdvn = views.cdvn;
    for (int j = 1; j <= views.nr(); ++j) {
        for (int k = 1; k <= views.nc(); ++k) truth(j, k) = own[j] > 0 ? views(own[j], j, k) : missing_as<float>;
    }
    return truth;
}

tsmat3 dyadic_accuracy(const tsmat3& views, const tsmat& truth) {
    tsmat3 result(views.nm(), views.nr(), 2, missing_as<float>);
    result.rdvn = views.mdvn;
    result.cdvn = views.rdvn;
    result.mdvn = {"Pearson", "Euclid"};
    result.title = "Measures of agreement between individual perceptions and respondents' own values";
    for (int i = 1; i <= views.nm(); ++i) {
        for (int j = 1; j <= views.nr(); ++j) {
            Agreement a;
            // A person without an own view has only missing values in truth, so nothing is added
            // and both cells become missing.
            for (int k = 1; k <= views.nc(); ++k) a.add(truth(j, k), views(i, j, k));
            result(1, i, j) = static_cast<float>(a.pearson());
            result(2, i, j) = static_cast<float>(a.euclid());
        }
    }
    return result;
}

tsmat overall_accuracy(const tsmat3& views, const tsmat& truth, const OwnViews& own) {
    tsmat result(views.nm(), 2, missing_as<float>);
    result.rdvn = views.mdvn;
    result.cdvn = {"Pearson", "Euclid"};
    result.title = "Measures of agreement between individual perceptions and the \"true\" matrix";
    for (int i = 1; i <= views.nm(); ++i) {
        Agreement a;
        for (int j = 1; j <= views.nr(); ++j) {
            // A respondent's view of himself is the truth itself and would raise the agreement. An
            // own view of 0 never equals i, but such a row is all missing and adds nothing.
            if (own[j] == i) continue;
            for (int k = 1; k <= views.nc(); ++k) a.add(truth(j, k), views(i, j, k));
        }
        result(i, 1) = static_cast<float>(a.pearson());
        result(i, 2) = static_cast<float>(a.euclid());
    }
    return result;
}

}  // namespace kovalt
