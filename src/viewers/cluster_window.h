/*
 * Declares a Qt window that holds one cluster diagram with a zoom factor for each axis, both 1 at
 * the start. A caller hands it a diagram through present; saving, printing and zooming are the
 * window's own business.
 */
#pragma once

#include <QWidget>

#include "ui/buttons.h"
#include "ui/edits.h"
#include "viewers/cluster_diagram.h"
#include "viewers/picture_output.h"

class QScrollArea;

namespace kovalt {

/// The dendrogram window.
class TPlotCluster final : public QWidget {
public:
    TPlotCluster();

    /// Takes the place of what was shown, at zoom 1, and brings the window to the front.
    void present(ClusterDiagram diagram, std::string_view dataset);

private:
    void lay_out();
    void connect_zoom(ui::Edit& edit, double& factor);
    void change_zoom(ui::Edit& edit, double& factor);
    void FormResize();
    Paint painting() const;
    void save();
    void print();

    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    ClusterDiagram diagram_;
    double zoom_x_ = 1;
    double zoom_y_ = 1;

    QScrollArea* ScrollBox1;
    QWidget* Image1;
    // Held by value, so they are destroyed before the QWidget base and Qt does not delete them
    // again as children.
    ui::Button OKBtn{"OKBtn", "&OK"};
    ui::Button SaveBtn{"SaveBtn", "&Save"};
    ui::Button PrintBtn{"PrintBtn", "&Print"};
    ui::Edit ZoomX{"ZoomX", "Zoom Scale:   X", "1"};
    ui::Edit ZoomY{"ZoomY", "Y", "1"};
    ui::Edit InputFn{"InputFn", ""};
};

}  // namespace kovalt
