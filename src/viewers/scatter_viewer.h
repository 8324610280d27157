#pragma once

#include "core/matrix.h"

// How commands reach the scatter-plot viewer, the one modeless window that plots coordinates. No Qt type shows here.

namespace kovalt {

/// Layer `layer` (from 1) of the viewer's coordinates becomes `coordinates` (rows are points, columns dimensions);
/// with `copy_labels`, which the first layer of a run passes, the labels of rows, columns and layers too. The choice
/// boxes are refilled; the points wait for the next redraw.
void setcoord(const tsmat& coordinates, bool copy_labels, int layer);

struct ScalingPlotOptions {
    /// A point (from 1) whose label is drawn in red until the next redraw; 0 for none.
    int red_label = 0;
};

/// What an analysis does after its last layer: uniform axes on, axis scales off, the points redrawn, and the viewer
/// shown beside the report without waiting for it.
void ShowScalingPlot(ScalingPlotOptions options = {});

/// The menus' way in: the viewer as it was left.
void ShowScatterPlotViewer();

}  // namespace kovalt
