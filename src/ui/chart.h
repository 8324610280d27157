#pragma once

#include <QPointF>
#include <QWidget>
#include <vector>

#include "ui/chart_points.h"

// What every chart of the suite tells about itself, so that its window, its tests and the test driver read the same
// numbers that it plots, and a drag lands where the user meant.

namespace kovalt::ui {

/// A widget that plots labelled points between axis limits. Dragging a point with the left button moves it.
class Chart : public QWidget {
public:
    using QWidget::QWidget;

    virtual ChartLimits limits() const = 0;
    /// As plotted, in the order of the series.
    virtual std::vector<ChartPoint> points() const = 0;
    /// Where the chart values `x`, `y` are drawn, in the widget's coordinates.
    virtual QPointF pixel_of(double x, double y) const = 0;
};

}  // namespace kovalt::ui
