#pragma once

#include <QFont>
#include <QPointF>
#include <QSize>

#include "viewers/cluster_diagram.h"

class QPainter;

namespace kovalt {

/// A diagram laid out in a picture of a given size: labels at the left, levels along the top, the root at the right.
/// Labels never overlap. Where there is no room even for small ones, only some are written until the user zooms in.
class ClusterPicture {
public:
    /// The diagram must outlive this.
    ClusterPicture(const ClusterDiagram& diagram, QSize size);

    /// The one painting routine for the screen, a file and the printer.
    void Display_Dendrogram(QPainter& painter) const;

    TreeScale scale() const { return scale_; }
    QPointF pixel_of(TreePoint point) const;
    TreePoint point_at(QPointF pixel) const;

private:
    QString label_at(int position) const;
    void paint_node_labels(QPainter& painter) const;
    void paint_level_labels(QPainter& painter) const;
    void paint_lines(QPainter& painter) const;

    const ClusterDiagram& diagram_;
    QSize size_;
    QFont level_font_;
    QFont node_font_;
    double label_width_ = 0;
    /// Where the first leaf's row has its upper left corner.
    QPointF origin_;
    TreeScale scale_{};
};

}  // namespace kovalt
