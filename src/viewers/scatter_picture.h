#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QString>
#include <utility>
#include <vector>

#include "viewers/scatter_plot.h"

class QPainter;

namespace kovalt {

/// How the scatter plot is drawn, apart from its points.
struct ScatterLook {
    bool axis_scales = true;
    bool point_labels = true;
    bool point_markers = true;
    /// One unit takes as many pixels across as up, so that distances look as they are.
    bool equal_scales = false;
    /// In pixels, from the edge of a point's marker to its label.
    int label_distance = 5;
    /// In points.
    int label_size = 8;
    /// A point (1-based) whose label is red; 0 for none.
    int red_label = 0;
};

struct AxisTick {
    double value = 0;
    QString text;
};

/// Round values between `low` and `high` (steps of 1, 2 or 5 times a power of ten), about one for every
/// `spacing` of `length`, each written with as many decimals as the step needs.
std::vector<AxisTick> AxisTicks(double low, double high, double length, double spacing);

/// A scatter plot laid out in a picture of a given size: the axes' scales at the left and bottom, a white plot area,
/// the points as squares and each label beside its point. A label covers no other label or point: one that finds no
/// such place beside its point is left out, as in a crowd it could not be read, until the picture grows, the labels
/// shrink or the points move apart. Costs what the points cost.
class ScatterPicture {
public:
    /// Half the side of a point's square, in pixels.
    static constexpr double marker = 3;

    /// The plot must outlive this.
    ScatterPicture(const ScatterPlot& plot, const ScatterLook& look, QSize size);

    /// The one painting routine for the screen, the clipboard, a file and the printer.
    void paint(QPainter& painter) const;

    QRectF plot_area() const { return area_; }
    QPointF pixel_of(double x, double y) const;
    std::pair<double, double> value_at(QPointF pixel) const;
    /// Where each point's label is written, in the order of the points; an empty box for one left out, and none at
    /// all without labels.
    std::vector<QRectF> label_boxes() const;

private:
    void paint_axes(QPainter& painter) const;
    void paint_points(QPainter& painter) const;
    void paint_labels(QPainter& painter, const std::vector<QRectF>& boxes) const;

    const ScatterPlot& plot_;
    ScatterLook look_;
    QSize size_;
    QFont scale_font_;
    QFont label_font_;
    /// The plot's limits, widened where they span nothing.
    ScatterLimits limits_;
    QRectF area_;
    std::vector<AxisTick> x_ticks_;
    std::vector<AxisTick> y_ticks_;
};

}  // namespace kovalt
