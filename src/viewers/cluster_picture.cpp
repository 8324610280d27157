/*
 * Lays a diagram out in pixels and paints it. The constructor settles the fonts, the origin and
 * the scale once; the painting methods and both conversions between pixels and tree points read
 * them, so a click can be matched to what was painted at the same size. The layout depends on the
 * cluster drawn, so a new picture is needed once that changes.
 */
#include "viewers/cluster_picture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "ui/qt_text.h"

namespace kovalt {
namespace {

// In pixels.
constexpr double margin = 8;
constexpr double tick = 4;
constexpr int smallest_font = 10;
constexpr double line_spacing = 1.1;

/// Sized in pixels, so that the printer scales it with the lines.
QFont picture_font(int pixels) {
    QFont font = QApplication::font();
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

double width_of(const QString& text, const QFont& font) { return QFontMetricsF(font).horizontalAdvance(text); }

QPen pen_for(TreeLine::Style style) {
    switch (style) {
        case TreeLine::Style::highlighted: return {Qt::red, 1};
        case TreeLine::Style::guide: return {Qt::gray, 1, Qt::DotLine};
        case TreeLine::Style::plain: break;
    }
    return {Qt::black, 1};
}

}  // namespace

ClusterPicture::ClusterPicture(const ClusterDiagram& diagram, QSize size) : diagram_(diagram), size_(size) {
    const Branch& top = diagram.top();
    // Never below smallest_font, because the clamp for node_font_ needs a lower bound that is not
    // above its upper one.
    const int usual_font = std::max(QFontInfo(QApplication::font()).pixelSize(), smallest_font);
    level_font_ = picture_font(usual_font);
    origin_.ry() = margin + usual_font + 2 * tick;
    // The floors of 1 keep the scale above zero for a tiny picture or an empty tree; point_at()
    // divides by it.
    scale_.position = std::max(size.height() - origin_.y() - margin, 1.0) / std::max(top.last - top.first + 1, 1);
    // With rows of 6.63 pixels, 6.63 / 1.1 is cut to 6 and raised to 10, and paint_node_labels()
    // then leaves rows out.
    node_font_ = picture_font(std::clamp(static_cast<int>(scale_.position / line_spacing), smallest_font, usual_font));

    double number_width = 0;
    for (int p = top.first; p <= top.last; ++p) {
        label_width_ = std::max(label_width_, std::ceil(width_of(label_at(p), node_font_)));
        number_width = std::max(number_width, width_of(QString::number(diagram.tree().node_at(p)), node_font_));
    }
    label_width_ = std::min(label_width_, size.width() / 3.0);
    origin_.rx() = margin + label_width_ + margin + number_width + 2 * tick;
    // One level more than the depth, for the line that runs on from the root.
    scale_.level = std::max(size.width() - origin_.x() - margin, 1.0) / (diagram.depth() + 1);
}

QPointF ClusterPicture::pixel_of(TreePoint point) const {
    // The half puts a leaf in the middle of its row; point_at() takes it off again.
    const double rows_above = point.position - diagram_.top().first + 0.5;
    return origin_ + QPointF(point.level * scale_.level, rows_above * scale_.position);
}

TreePoint ClusterPicture::point_at(QPointF pixel) const {
    const QPointF offset = pixel - origin_;
    return {offset.x() / scale_.level, offset.y() / scale_.position + diagram_.top().first - 0.5};
}

QString ClusterPicture::label_at(int position) const {
    const ClusterTree& tree = diagram_.tree();
    return tree.node_labels().isempty() ? QString() : ui::to_qt(tree.node_labels().labelget(tree.node_at(position)));
}

void ClusterPicture::Display_Dendrogram(QPainter& painter) const {
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(Qt::white);
    // The outline reaches one pixel past the width and height given, hence the 1 less.
    painter.drawRect(0, 0, size_.width() - 1, size_.height() - 1);
    painter.setPen(Qt::black);
    paint_node_labels(painter);
    paint_level_labels(painter);
    paint_lines(painter);
}

void ClusterPicture::paint_node_labels(QPainter& painter) const {
    painter.setFont(node_font_);
    const QFontMetricsF metrics(node_font_);
    // Rows from one label to the next: a 10-pixel font needs 11 pixels, so rows of 6.63 give a
    // step of 2.
    const int step = static_cast<int>(std::ceil(node_font_.pixelSize() * line_spacing / scale_.position));
    for (int p = diagram_.top().first; p <= diagram_.top().last; p += step) {
        const QPoint leaf = pixel_of({0, static_cast<double>(p)}).toPoint();
        const auto write_up_to = [&](double right, const QString& text) {
            painter.drawText(QPointF(right - metrics.horizontalAdvance(text), leaf.y() + metrics.capHeight() / 2),
                             text);
        };
        // The extra pixel keeps rounding from eliding a label that just fills the column.
        write_up_to(margin + label_width_, metrics.elidedText(label_at(p), Qt::ElideRight, label_width_ + 1));
        write_up_to(leaf.x() - 2 * tick, QString::number(diagram_.tree().node_at(p)));
        // Where rows are left out, a tick shows which leaf the label belongs to.
        if (step > 1) painter.drawLine(leaf - QPointF(tick, 0), leaf);
    }
}

void ClusterPicture::paint_level_labels(QPainter& painter) const {
    painter.setFont(level_font_);
    const tstrvec& labels = diagram_.tree().level_labels();
    const double baseline = origin_.y() - 2 * tick;
    double free_from = 0;
    for (int level = 1; level <= std::min(diagram_.depth(), labels.n()); ++level) {
        const QString text = ui::to_qt(labels[level]);
        const double x = std::round(pixel_of({static_cast<double>(level), 0}).x());
        const double width = width_of(text, level_font_), left = x - width / 2;
        // With labels 40 wide and levels at 100, 130 and 160, the first ends at 120 and keeps the
        // room up to 128; the second would start at 110 and is left out, and the third starts at
        // 140 and is written.
        if (left < free_from || left + width > size_.width()) continue;
        painter.drawText(QPointF(left, baseline), text);
        painter.drawLine(QPointF(x, baseline + tick / 2), QPointF(x, baseline + tick + 1));
        free_from = left + width + margin;
    }
}

void ClusterPicture::paint_lines(QPainter& painter) const {
    for (const TreeLine& line : diagram_.lines()) {
        painter.setPen(pen_for(line.style));
        painter.drawLine(pixel_of(line.from).toPoint(), pixel_of(line.to).toPoint());
    }
}

}  // namespace kovalt
