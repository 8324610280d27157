#include "datasetops/cellwise/cellwise_transformations.h"

#include <cmath>
#include <limits>

#include "core/cell_conversion.h"
#include "core/reversal.h"

namespace kovalt {

double real_power(double x, double exponent) {
    if (exponent == 0) return 1;
    if (x == 0 && exponent > 0) return 0;
    if (std::trunc(exponent) == exponent && std::abs(exponent) <= std::numeric_limits<std::int32_t>::max()) {
        auto n = static_cast<std::int64_t>(std::abs(exponent));
        double result = 1, factor = x;
        for (; n > 0; n >>= 1, factor *= factor) {
            if (n & 1) result *= factor;
        }
        return exponent < 0 ? 1 / result : result;
    }
    return x < 0 ? std::numeric_limits<double>::quiet_NaN() : std::exp(exponent * std::log(x));
}

namespace {

double apply(CellTransformation t, double x, const CellTransformations& options, double reflection) {
    switch (t) {
        case CellTransformation::power: return real_power(x, options.exponent);
        case CellTransformation::square: return x * x;
        case CellTransformation::square_root: return x >= 0 ? std::sqrt(x) : x;
        case CellTransformation::log_e: return x > 0 ? std::log(x) : missing;
        case CellTransformation::log_10: {
            static const float inverse_ln10 = static_cast<float>(1 / std::log(10.0));
            return x > 0 ? static_cast<float>(std::log(x)) * inverse_ln10 : missing;
        }
        case CellTransformation::absolute: return std::abs(x);
        case CellTransformation::negative: return 0 - x;
        case CellTransformation::reciprocal: return x != 0 ? 1 / x : x;
        case CellTransformation::multiply: return x * options.multiplier;
        case CellTransformation::add: return x + options.addend;
        case CellTransformation::reverse: return reflection - x;
    }
    return x;
}

}  // namespace

void transform_cells(tsmat3& m, const CellTransformations& options) {
    double reflection = 0;
    if (options.has(CellTransformation::reverse)) {
        const ValueRange range = value_range(m);
        reflection = range.min <= range.max ? double{range.max} + range.min : 0;
    }
    const bool skip_diagonal = options.diagonal == Diagonal::excluded && m.nr() == m.nc();
    for (tsmat& level : m.levels()) {
        for (int i = 1; i <= level.nr(); ++i) {
            const auto row = level.row(i);
            for (int j = 1; j <= level.nc(); ++j) {
                if (skip_diagonal && i == j) continue;
                float& cell = row[j - 1];
                for (int t = 0; t < cell_transformation_count && cell < 1e37f; ++t) {
                    if (options.chosen.test(t))
                        cell = to_cell<float>(apply(static_cast<CellTransformation>(t), cell, options, reflection));
                }
            }
        }
    }
}

}  // namespace kovalt
