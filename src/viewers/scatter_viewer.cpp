/*
 * Passes each call on to the one window that ui::remembered hands out, so that callers share its
 * coordinates and need to know no window type.
 */
#include "viewers/scatter_viewer.h"

#include "ui/desktop.h"
#include "ui/remembered.h"
#include "viewers/scatter_window.h"

namespace kovalt {

void setcoord(const tsmat& coordinates, bool copy_labels, int layer) {
    ui::remembered<TScatterPlotViewerDlg>().setcoord(coordinates, copy_labels, layer);
}

void ShowScalingPlot(ScalingPlotOptions options) {
    ui::remembered<TScatterPlotViewerDlg>().show_scaling_plot(options.red_label);
}

void ShowScatterPlotViewer() { ui::bring_to_front(ui::remembered<TScatterPlotViewerDlg>()); }

}  // namespace kovalt
