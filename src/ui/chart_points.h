#pragma once

#include <string>

// The numbers that a chart plots, apart from any widget: its scatter plot computes them, and its window, its tests and
// the test driver read the same ones.

namespace kovalt::ui {

struct ChartLimits {
    double x_low = 0;
    double x_high = 1;
    double y_low = 0;
    double y_high = 1;
};

struct ChartPoint {
    std::string label;
    double x = 0;
    double y = 0;
};

}  // namespace kovalt::ui
