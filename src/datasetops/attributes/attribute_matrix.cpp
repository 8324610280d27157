#include "datasetops/attributes/attribute_matrix.h"

#include <cmath>

#include "base/values.h"

namespace kovalt {
namespace {

double related(double a, double b, AttributeRelation relation) {
    switch (relation) {
        case AttributeRelation::exact_matches: return NearlyEqual(a, b) ? 1 : 0;
        case AttributeRelation::difference: return a - b;
        case AttributeRelation::absolute_difference: return std::abs(a - b);
        case AttributeRelation::squared_difference: return (a - b) * (a - b);
        case AttributeRelation::product: return a * b;
        case AttributeRelation::sum: return a + b;
        case AttributeRelation::identity_coefficient: {
            const double squares = a * a + b * b;
            return squares > 0 ? 2 * a * b / squares : missing;
        }
        case AttributeRelation::receiver: return b;
        case AttributeRelation::sender: return a;
    }
    return missing;
}

}  // namespace

tsmat attribute_matrix(const tsvec& x, AttributeRelation relation) {
    const int n = x.n();
    tsmat m(n, n);
    const bool copies = relation == AttributeRelation::receiver || relation == AttributeRelation::sender;
    for (int i = 1; i <= n; ++i) {
        const auto row = m.row(i);
        for (int j = 1; j <= n; ++j) {
            const bool valid = !is_missing(x[i]) && !is_missing(x[j]);
            if (copies) {
                row[j - 1] = relation == AttributeRelation::receiver ? x[j] : x[i];
            } else {
                row[j - 1] = valid ? to_cell<float>(related(x[i], x[j], relation)) : missing_as<float>;
            }
        }
    }
    return m;
}

void normalize_attribute(tsvec& x, AttributeNormalization normalization) {
    if (normalization == AttributeNormalization::none) return;
    double sum = 0, squares = 0;
    int valid = 0;
    for (const float v : x) {
        if (is_missing(v)) continue;
        sum += v;
        ++valid;
    }
    if (valid == 0) return;
    const double mean = sum / valid;
    for (const float v : x) {
        if (!is_missing(v)) squares += (v - mean) * (v - mean);
    }
    const double deviation = std::sqrt(squares / valid);
    const bool scales = normalization == AttributeNormalization::standardize;
    if (scales && deviation == 0) return;
    for (float& v : x) {
        if (!is_missing(v)) v = static_cast<float>((v - mean) / (scales ? deviation : 1));
    }
}

}  // namespace kovalt
