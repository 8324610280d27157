#pragma once

#include <cmath>
#include <span>

#include "base/arithmetic.h"
#include "numeric/linear/row_operations.h"

namespace kovalt {

/// A plane rotation: one in the plane of two coordinates.
struct Rotation {
    double cosine = 1;
    double sine = 0;

    template <class T>
    void apply(T& x, T& y) const {
        const double old_x = x;
        x = static_cast<T>(old_x * cosine + y * sine);
        y = static_cast<T>(y * cosine - old_x * sine);
    }

    void apply_to_rows(tsmat& m, int a, int b) const {
        const std::span x = m.row(a), y = m.row(b);
        for (std::size_t k = 0; k < x.size(); ++k) apply(x[k], y[k]);
    }
};

/// The elementary reflector I - u u' / half_square that maps a vector onto one of the axes.
struct Reflection {
    /// What the vector was divided by against overflow; 0 for the zero vector, which needs no reflection.
    double scale = 0;
    /// The coordinate of the image.
    double image = 0;
    /// u'u / 2.
    double half_square = 0;

    bool exists() const { return scale != 0; }
};

/// Turns x into the normal u of the reflection that maps x onto the given axis. The image lies on the side opposite
/// to x, so that nothing cancels; this choice settles the signs of all singular vectors and eigenvectors.
inline Reflection reflect_onto_axis(std::span<float> x, std::size_t axis) {
    const double scale = sum_of_magnitudes(x);
    if (scale == 0) return {};
    divide_by(x, scale);
    const double square = dot(x, x);
    const double coordinate = x[axis];
    const double image = -TransferSign(std::sqrt(square), coordinate);
    x[axis] = static_cast<float>(coordinate - image);
    return {scale, scale * image, square - coordinate * image};
}

/// Whether x is lost in rounding when it is added to a magnitude.
inline bool negligible_beside(double x, double magnitude) { return std::abs(x) + magnitude == magnitude; }

}  // namespace kovalt
