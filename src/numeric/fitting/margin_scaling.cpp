#include "numeric/fitting/margin_scaling.h"

#include <cmath>

namespace kovalt {
namespace {

double add(double sum, float cell, SumPrecision precision) {
    return precision == SumPrecision::single ? static_cast<float>(static_cast<float>(sum) + cell) : sum + cell;
}

}  // namespace

std::vector<double> row_sums(const tsmat& m, SumPrecision precision) {
    std::vector<double> sums(m.nr());
    for (int i = 1; i <= m.nr(); ++i) {
        double sum = 0;
        for (const float cell : m.row(i)) {
            if (!is_missing(cell)) sum = add(sum, cell, precision);
        }
        sums[i - 1] = sum;
    }
    return sums;
}

std::vector<double> column_sums(const tsmat& m, SumPrecision precision) {
    std::vector<double> sums(m.nc());
    for (int i = 1; i <= m.nr(); ++i) {
        const auto row = m.row(i);
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (!is_missing(row[j])) sums[j] = add(sums[j], row[j], precision);
        }
    }
    return sums;
}

void scale_rows(tsmat& m, std::span<const double> factors) {
    for (int i = 1; i <= m.nr(); ++i) {
        for (float& cell : m.row(i)) {
            if (!is_missing(cell)) cell = static_cast<float>(cell * factors[i - 1]);
        }
    }
}

void scale_columns(tsmat& m, std::span<const double> factors) {
    for (int i = 1; i <= m.nr(); ++i) {
        const auto row = m.row(i);
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (!is_missing(row[j])) row[j] = static_cast<float>(row[j] * factors[j]);
        }
    }
}

bool sums_meet(std::span<const double> sums, std::span<const double> targets, double tolerance, bool inclusive) {
    for (std::size_t k = 0; k < sums.size(); ++k) {
        const double difference = std::abs(sums[k] - targets[k]);
        if (inclusive ? difference > tolerance : difference >= tolerance) return false;
    }
    return true;
}

}  // namespace kovalt
