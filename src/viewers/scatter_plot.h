#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/matrix.h"
#include "ui/chart_points.h"

namespace kovalt {

// What the scatter-plot window shows, apart from the window: the coordinate layers, the points plotted from two of
// their dimensions, the axis limits, and the flips and drags that move points until the next redraw.

/// The plot's limits and points are those that its chart reports.
using ScatterLimits = ui::ChartLimits;
using ScatterPoint = ui::ChartPoint;

/// The limits that leave a margin (a share of each end's magnitude) around the data on both axes.
ScatterLimits MarginLimits(double margin, double min_x, double min_y, double max_x, double max_y);

struct ScatterChoice {
    /// 1-based: the layer and its two dimensions.
    int layer = 1;
    int x = 1;
    int y = 2;
    /// A share: 0.15 for 15 per cent.
    double margin = 0.15;
    bool uniform_axes = false;
    /// Each of the two dimensions about its mean.
    bool centred = false;
};

class ScatterPlot {
public:
    /// Layer `layer` takes the points' coordinates; the other layers keep theirs unless the shape changes or the
    /// labels are copied, either of which clears them. With `copy_labels` the row, column and layer labels become
    /// those of `coordinates`.
    void setcoord(const tsmat& coordinates, bool copy_labels, int layer);
    /// Every layer of a dataset, less the rows that miss a value in any dimension of the first layer.
    void open(std::vector<tsmat> layers, tstrvec layer_labels);

    int layer_count() const { return static_cast<int>(layers_.size()); }
    int dimension_count() const { return layers_.empty() ? 0 : layers_.front().nc(); }
    /// The layers' labels; a layer without one is offered by its number.
    std::vector<std::string> layer_items() const;
    std::vector<std::string> dimension_items() const;
    /// The choice that a new set of coordinates starts from: the first two dimensions, or the one twice.
    ScatterChoice first_choice() const;
    const tsmat& layer(int k) const { return layers_.at(static_cast<std::size_t>(k - 1)); }

    /// Plots the rows whose two values are present. Without any such row the limits stay as they were.
    void redraw(const ScatterChoice& choice);
    /// Empties the plot; the coordinates stay.
    void clear_points() { points_.clear(); }

    const std::vector<ScatterPoint>& points() const { return points_; }
    const ScatterLimits& limits() const { return limits_; }

    /// Mirrors the plotted points within their own range; twice puts them back.
    void flip_horizontal();
    void flip_vertical();

    /// The point drawn nearest to a pixel, within `radius` pixels, or 0. `pixel_of` maps chart values to pixels.
    int point_at(double px, double py, const std::function<std::pair<double, double>(double, double)>& pixel_of,
                 double radius) const;
    /// Moves plotted point `index` (1-based) until the next redraw.
    void move_point(int index, double x, double y);

private:
    std::vector<tsmat> layers_;
    tstrvec layer_labels_;
    std::vector<ScatterPoint> points_;
    ScatterLimits limits_;
};

}  // namespace kovalt
