#include "numeric/scaling/factor_rotation.h"

#include <algorithm>
#include <numbers>
#include <optional>
#include <vector>

#include "core/transpose.h"
#include "numeric/linear/orthogonal_maps.h"
#include "platform/progress.h"

namespace kovalt {
namespace {

constexpr double root_half = std::numbers::sqrt2 / 2;

/// The criterion for a pair of factors is best at a quarter of this direction's angle.
struct Direction {
    double x;
    double y;
};

Direction best_direction(std::span<const float> first, std::span<const float> second, RotationCriterion criterion) {
    double sum_u = 0, sum_v = 0;
    Direction direction{0, 0};
    for (std::size_t i = 0; i < first.size(); ++i) {
        const double p = first[i], q = second[i];
        const double u = p * p - q * q, v = 2 * p * q;
        sum_u += u;
        sum_v += v;
        direction.x += u * u - v * v;
        direction.y += 2 * u * v;
    }
    if (criterion == RotationCriterion::varimax && !first.empty()) {
        direction.x -= (sum_u * sum_u - sum_v * sum_v) / first.size();
        direction.y -= 2 * sum_u * sum_v / first.size();
    }
    return direction;
}

/// A direction whose slope against an axis is less than this counts as lying on the axis.
constexpr double least_slope = 0.009;

/// The angle of a direction in the first quadrant.
double acute_angle(double x, double y) {
    if (std::abs(y - x) < 1e-7) return std::numbers::pi / 4;
    if (x < least_slope * y) return std::numbers::pi / 2;
    return y < least_slope * x ? 0 : std::atan2(y, x);
}

/// Nothing if the pair is as good as it gets.
std::optional<Rotation> quarter_turn(Direction direction) {
    if (!(std::abs(direction.x) + std::abs(direction.y) > 0)) return std::nullopt;
    const double acute = acute_angle(std::abs(direction.x), std::abs(direction.y));
    if (acute == 0) return direction.x < 0 ? std::optional(Rotation{root_half, root_half}) : std::nullopt;
    const double angle = (direction.x < 0 ? std::numbers::pi - acute : acute) / 4;
    return Rotation{std::cos(angle), direction.y < 0 ? -std::sin(angle) : std::sin(angle)};
}

/// Turns each pair among the first `count` rows. False if none needed it.
bool sweep(tsmat& factors, int count, RotationCriterion criterion) {
    bool turned = false;
    for (int p = 1; p < count; ++p) {
        for (int q = p + 1; q <= count; ++q) {
            // A pair costs a pass over its rows, which may be long, so each one polls.
            checkpoint();
            if (const auto rotation = quarter_turn(best_direction(factors.row(p), factors.row(q), criterion))) {
                rotation->apply_to_rows(factors, p, q);
                turned = true;
            }
        }
    }
    return turned;
}

void rotate_rows(tsmat& loadings, Stretch rotated, RotationCriterion criterion) {
    constexpr int sweep_limit = 1000;
    tevec lengths(loadings.nr());
    for (int i = 1; i <= loadings.nr(); ++i) {
        lengths[i] = euclidean_length(row_part(loadings, i, rotated));
        if (lengths[i] != 0) divide_by(row_part(loadings, i, rotated), lengths[i]);
    }
    transpose(loadings);
    for (int sweeps = 0; sweeps < sweep_limit; ++sweeps) {
        if (!sweep(loadings, rotated.last, criterion)) break;
    }
    transpose(loadings);
    for (int i = 1; i <= loadings.nr(); ++i) multiply_by(row_part(loadings, i, rotated), lengths[i]);
}

}  // namespace

void VarimaxRotate(tsmat& loadings, int factors, RotationCriterion criterion) {
    const Stretch rotated{1, std::clamp(factors, 0, loadings.nc())};
    std::vector<int> whole_rows;
    for (int i = 1; i <= loadings.nr(); ++i) {
        if (std::ranges::none_of(row_part(loadings, i, rotated), [](float x) { return is_missing(x); })) {
            whole_rows.push_back(i);
        }
    }
    if (std::ssize(whole_rows) == loadings.nr()) return rotate_rows(loadings, rotated, criterion);
    // A variable with a missing loading takes no part in the criterion, and has no rotated loadings.
    tsmat whole(static_cast<int>(whole_rows.size()), loadings.nc());
    for (int k = 1; k <= whole.nr(); ++k) std::ranges::copy(loadings.row(whole_rows[k - 1]), whole.row(k).begin());
    rotate_rows(whole, rotated, criterion);
    for (int i = 1; i <= loadings.nr(); ++i) std::ranges::fill(row_part(loadings, i, rotated), missing_as<float>);
    for (int k = 1; k <= whole.nr(); ++k) std::ranges::copy(whole.row(k), loadings.row(whole_rows[k - 1]).begin());
}

}  // namespace kovalt
