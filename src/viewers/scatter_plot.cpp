/*
 * Holds the coordinate layers and derives from two of their columns the points and axis limits
 * that are drawn. setcoord writes one layer at a time and open replaces the whole set, yet both
 * leave the plotted points alone until redraw builds them from a ScatterChoice. Flips and moves
 * alter only those points, so the layers remain the source from which the next redraw restores
 * them.
 */
#include "viewers/scatter_plot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kovalt {
namespace {

// The margin is a share of the value itself, so the sign decides the direction: at 0.15 a low end
// of -2 becomes -2.3 and one of 4 becomes 3.4. An end at 0 gets no margin.
double low_end(double value, double margin) { return value < 0 ? value * (1 + margin) : value * (1 - margin); }
double high_end(double value, double margin) { return value < 0 ? value * (1 - margin) : value * (1 + margin); }

// Reflects each value about the middle of the range: 1, 2 and 5 have the sum 6 and become 5, 4 and
// 1. The range stays the same, so the axis limits need no change.
void flip(std::vector<ScatterPoint>& points, double ScatterPoint::*axis) {
    if (points.empty()) return;
    const auto [low, high] = std::ranges::minmax(points, {}, axis);
    const double sum = low.*axis + high.*axis;
    for (ScatterPoint& point : points) point.*axis = sum - point.*axis;
}

}  // namespace

ScatterLimits MarginLimits(double margin, double min_x, double min_y, double max_x, double max_y) {
    // A negative end moves outwards by the margin as a positive one does, so no point falls outside the axes.
    return {low_end(min_x, margin), high_end(max_x, margin), low_end(min_y, margin), high_end(max_y, margin)};
}

void ScatterPlot::setcoord(const tsmat& coordinates, bool copy_labels, int layer) {
    const bool same_shape =
        !layers_.empty() && layers_.front().nr() == coordinates.nr() && layers_.front().nc() == coordinates.nc();
    // The layer that brings the labels begins a new set, so that no layer of an earlier one is shown under them.
    const bool kept = same_shape && !copy_labels;
    // A kept set does not shrink: with 3 layers, writing layer 2 leaves 3. A new set gets room at
    // once for nm() layers, or for `layer` of them if that is more.
    const int count = std::max({layer, coordinates.nm(), kept ? layer_count() : 0});
    if (!kept) layers_.clear();
    layers_.resize(static_cast<std::size_t>(count), tsmat(coordinates.nr(), coordinates.nc()));
    tsmat& target = layers_[static_cast<std::size_t>(layer - 1)];
    std::ranges::copy(coordinates.cells(), target.cells().begin());
    if (copy_labels) {
        for (tsmat& m : layers_) {
            m.rdvn = coordinates.rdvn;
            m.cdvn = coordinates.cdvn;
        }
        layer_labels_ = coordinates.mdvn;
    } else {
        target.rdvn = layers_.front().rdvn;
        target.cdvn = layers_.front().cdvn;
    }
}

void ScatterPlot::open(std::vector<tsmat> layers, tstrvec layer_labels) {
    layers_ = std::move(layers);
    layer_labels_ = std::move(layer_labels);
    if (layers_.empty()) return;
    const tsmat& first = layers_.front();
    std::vector<int> kept;
    for (int i = 1; i <= first.nr(); ++i) {
        const auto row = first.row(i);
        if (std::ranges::none_of(row, [](float x) { return is_missing(x); })) kept.push_back(i);
    }
    // Every layer loses the same rows, so that each point keeps its label in all of them.
    const tstrvec labels = first.rdvn;
    // The first pass replaces layer 1, to which `first` refers, so the row numbers and labels are
    // taken beforehand. They index the other layers too, which must have at least as many rows.
    for (tsmat& m : layers_) {
        tsmat shortened(static_cast<int>(kept.size()), m.nc());
        shortened.cdvn = m.cdvn;
        shortened.rdvn = tstrvec(static_cast<int>(kept.size()));
        for (std::size_t r = 0; r < kept.size(); ++r) {
            const int from = kept[r], to = static_cast<int>(r) + 1;
            std::ranges::copy(m.row(from), shortened.row(to).begin());
            shortened.rdvn[to] = labels.labelget(from);
        }
        m = std::move(shortened);
    }
}

std::vector<std::string> ScatterPlot::layer_items() const {
    std::vector<std::string> items;
    for (int k = 1; k <= layer_count(); ++k) items.push_back(layer_labels_.labelget(k));
    return items;
}

std::vector<std::string> ScatterPlot::dimension_items() const {
    std::vector<std::string> items;
    for (int j = 1; j <= dimension_count(); ++j) items.push_back(layers_.front().cdvn.labelget(j));
    return items;
}

ScatterChoice ScatterPlot::first_choice() const {
    ScatterChoice choice;
    choice.y = dimension_count() >= 2 ? 2 : 1;
    return choice;
}

void ScatterPlot::redraw(const ScatterChoice& choice) {
    points_.clear();
    // A selection box with nothing chosen arrives as 0 and ends here, with the plot already
    // emptied.
    if (choice.layer < 1 || choice.layer > layer_count()) return;
    const tsmat& m = layer(choice.layer);
    if (choice.x < 1 || choice.x > m.nc() || choice.y < 1 || choice.y > m.nc()) return;
    // Centring takes each dimension's mean over all its values, a row that misses the other one included.
    const auto mean = [&](int j) {
        double sum = 0;
        int count = 0;
        for (int i = 1; i <= m.nr(); ++i) {
            if (m.isna(i, j)) continue;
            sum += m(i, j);
            ++count;
        }
        // Without centring, or in a column without values, 0 is subtracted, which also avoids a
        // division by zero.
        return choice.centred && count > 0 ? sum / count : 0.0;
    };
    const double x_mean = mean(choice.x), y_mean = mean(choice.y);
    for (int i = 1; i <= m.nr(); ++i) {
        if (m.isna(i, choice.x) || m.isna(i, choice.y)) continue;
        points_.push_back({m.rdvn.labelget(i), m(i, choice.x) - x_mean, m(i, choice.y) - y_mean});
    }
    if (points_.empty()) return;
    const auto [xlow, xhigh] = std::ranges::minmax(points_, {}, &ScatterPoint::x);
    const auto [ylow, yhigh] = std::ranges::minmax(points_, {}, &ScatterPoint::y);
    // With x from 1 to 3 and y from -2 to 8, both axes span -2 to 8, then -2.3 to 9.2 at a margin
    // of 0.15.
    if (choice.uniform_axes) {
        const double lo = std::min(xlow.x, ylow.y), hi = std::max(xhigh.x, yhigh.y);
        limits_ = MarginLimits(choice.margin, lo, lo, hi, hi);
    } else {
        limits_ = MarginLimits(choice.margin, xlow.x, ylow.y, xhigh.x, yhigh.y);
    }
}

void ScatterPlot::flip_horizontal() { flip(points_, &ScatterPoint::x); }
void ScatterPlot::flip_vertical() { flip(points_, &ScatterPoint::y); }

int ScatterPlot::point_at(double px, double py,
                          const std::function<std::pair<double, double>(double, double)>& pixel_of,
                          double radius) const {
    int found = 0;
    double nearest = radius;
    for (std::size_t k = 0; k < points_.size(); ++k) {
        const auto [x, y] = pixel_of(points_[k].x, points_[k].y);
        const double distance = std::hypot(x - px, y - py);
        // The bound tightens with each hit, so the last one stored is the nearest; at equal
        // distance the later point wins.
        if (distance <= nearest) {
            nearest = distance;
            found = static_cast<int>(k) + 1;
        }
    }
    return found;
}

// The limits stay put, so the axes hold still during a drag. An index of 0 or past the last point
// makes at() throw std::out_of_range.
void ScatterPlot::move_point(int index, double x, double y) {
    ScatterPoint& point = points_.at(static_cast<std::size_t>(index - 1));
    point.x = x;
    point.y = y;
}

}  // namespace kovalt
