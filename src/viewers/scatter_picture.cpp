/*
 * Lays out a scatter plot in a picture of fixed pixel size and paints it. The constructor settles
 * limits, fonts, plot area and ticks, in that order, since each step needs the ones before. The
 * const methods then work from that layout: pixel_of and value_at convert between values and
 * pixels, label_boxes finds room for the labels, and paint draws background, axes, markers and
 * labels from back to front. Boxes and points are matched by index alone, so both lists have to
 * keep the same order and length.
 */
#include "viewers/scatter_picture.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "ui/qt_text.h"

namespace kovalt {
namespace {

// In pixels.
constexpr double gap = 8;
constexpr double tick = 4;
// The least distance between ticks on an axis at least this long, as AxisTicks rounds its step up
// and never down.
constexpr double tick_spacing = 70;
constexpr int smallest_font = 10;

const QColor wall_frame(160, 160, 160);
const QColor point_fill(0, 0, 255);
const QColor point_edge(0, 0, 128);

/// Sized in pixels, so that the printer scales it with the lines.
QFont picture_font(int pixels) {
    QFont font = QApplication::font();
    // Qt accepts only pixel sizes above zero, and a small label size can round to 0.
    font.setPixelSize(std::max(pixels, 1));
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    return font;
}

/// An axis that spans nothing is given one unit either side, so that its points still have a place.
void widen_if_empty(double& low, double& high) {
    // Limits of 5 and 5 become 4 and 6, which keeps pixel_of from dividing by zero.
    if (high - low > 0) return;
    low -= 1;
    high += 1;
}

/// The rectangles already taken, found by the cells of a grid over the picture that they touch.
class TakenPlaces {
public:
    // A picture of 200 by 100 with cells of 32 gets 7 columns and 4 rows; the extra one holds the
    // remainder and the far edge.
    TakenPlaces(QSizeF size, double cell)
        : cell_(std::max(cell, 1.0)),
          columns_(static_cast<int>(size.width() / cell_) + 1),
          rows_(static_cast<int>(size.height() / cell_) + 1),
          cells_(static_cast<std::size_t>(columns_) * rows_) {}

    void take(const QRectF& place) {
        const int index = static_cast<int>(places_.size());
        places_.push_back(place);
        for_cells(place, [&](std::size_t cell) { cells_[cell].push_back(index); });
    }

    // Looking only at the cells that place touches is enough, because two rectangles that overlap
    // share at least one cell. Rectangles that merely touch along an edge do not intersect, so
    // labels may sit flush against each other.
    bool is_free(const QRectF& place) const {
        bool free = true;
        for_cells(place, [&](std::size_t cell) {
            free = free && std::ranges::none_of(cells_[cell], [&](int k) { return places_[k].intersects(place); });
        });
        return free;
    }

private:
    template <class Visit>
    void for_cells(const QRectF& place, Visit visit) const {
        // Parts outside the picture count towards the border cells. The cast needs a value that
        // fits an int, so callers drop points that are not paintable before taking their places.
        const auto column = [&](double x) { return std::clamp(static_cast<int>(x / cell_), 0, columns_ - 1); };
        const auto row = [&](double y) { return std::clamp(static_cast<int>(y / cell_), 0, rows_ - 1); };
        for (int r = row(place.top()); r <= row(place.bottom()); ++r) {
            for (int c = column(place.left()); c <= column(place.right()); ++c) {
                visit(static_cast<std::size_t>(r) * columns_ + c);
            }
        }
    }

    double cell_;
    int columns_;
    int rows_;
    std::vector<std::vector<int>> cells_;
    std::vector<QRectF> places_;
};

/// A point whose value is not finite, or that lies further out than a device's whole-number pixels reach, is not
/// painted.
bool paintable(QPointF at) {
    // Below the largest 32-bit int, 2147483647, with room to spare for adding marker and label
    // sizes.
    constexpr double reach = 1e9;
    return std::isfinite(at.x()) && std::isfinite(at.y()) && std::abs(at.x()) < reach && std::abs(at.y()) < reach;
}

}  // namespace

std::vector<AxisTick> AxisTicks(double low, double high, double length, double spacing) {
    std::vector<AxisTick> ticks;
    const double range = high - low;
    // Written as negations so that NaN is turned away too.
    if (!(range > 0) || !std::isfinite(range) || !(length > 0)) return ticks;
    const double wanted = std::max(std::floor(length / spacing), 1.0);
    const double rough = range / wanted;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = 10 * power;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (factor * power >= rough) {
            step = factor * power;
            break;
        }
    }
    // A step of 0.05 has a logarithm of about -1.3, floored to -2, so 2 decimals. The small addend
    // keeps a power of ten from losing a whole unit to rounding.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    const bool extreme = std::abs(step) >= 1e7 || step < 1e-6;
    // Each value is a whole multiple of the step, so that no error builds up along the axis. Values too large for
    // their step to tell apart get no ticks.
    const double first = std::ceil(low / step - 1e-9);
    if (first + 1 == first) return ticks;
    for (double k = first; k * step <= high + step * 1e-9 && ticks.size() <= wanted; ++k) {
        // Rounding up can yield negative zero, which would be printed with a minus sign.
        const double value = k == 0 ? 0.0 : k * step;
        const std::string text = extreme ? fmt::format("{:.3g}", value) : fmt::format("{:.{}f}", value, decimals);
        ticks.push_back({value, ui::to_qt(text)});
    }
    return ticks;
}

ScatterPicture::ScatterPicture(const ScatterPlot& plot, const ScatterLook& look, QSize size)
    : plot_(plot), look_(look), size_(size), limits_(plot.limits()) {
    const int usual_font = std::max(QFontInfo(QApplication::font()).pixelSize(), smallest_font);
    scale_font_ = picture_font(usual_font);
    label_font_ = picture_font(static_cast<int>(std::lround(look.label_size * 4.0 / 3.0)));
    widen_if_empty(limits_.x_low, limits_.x_high);
    widen_if_empty(limits_.y_low, limits_.y_high);

    double left = gap, bottom = gap;
    if (look.axis_scales) {
        const QFontMetricsF metrics(scale_font_);
        bottom += metrics.height() + tick + 2;
        // These ticks serve to measure the widest text, which sets the left margin. They are
        // worked out again below, once the area has its final height.
        y_ticks_ = AxisTicks(limits_.y_low, limits_.y_high, size.height() - gap - bottom, tick_spacing);
        double widest = 0;
        for (const AxisTick& t : y_ticks_) widest = std::max(widest, metrics.horizontalAdvance(t.text));
        left += std::ceil(widest) + tick + 3;
    }
    area_ = QRectF(left, gap, std::max(size.width() - left - gap, 1.0), std::max(size.height() - gap - bottom, 1.0));
    if (look.equal_scales) {
        // The axis with more pixels per unit shrinks to match the other: 400 by 300 pixels for 10
        // by 10 units gives 40 and 30, so the width becomes 300.
        const double x_scale = area_.width() / (limits_.x_high - limits_.x_low);
        const double y_scale = area_.height() / (limits_.y_high - limits_.y_low);
        const QPointF centre = area_.center();
        if (x_scale > y_scale) {
            area_.setWidth(area_.width() * y_scale / x_scale);
        } else {
            area_.setHeight(area_.height() * x_scale / y_scale);
        }
        area_.moveCenter(centre);
    }
    if (look.axis_scales) {
        x_ticks_ = AxisTicks(limits_.x_low, limits_.x_high, area_.width(), tick_spacing);
        y_ticks_ = AxisTicks(limits_.y_low, limits_.y_high, area_.height(), tick_spacing);
    }
}

// Values grow upwards but pixels downwards, hence the subtraction from the bottom. Values beyond
// the limits are not clamped and land outside the area. value_at is the inverse and has to change
// with it.
QPointF ScatterPicture::pixel_of(double x, double y) const {
    return {area_.left() + (x - limits_.x_low) / (limits_.x_high - limits_.x_low) * area_.width(),
            area_.bottom() - (y - limits_.y_low) / (limits_.y_high - limits_.y_low) * area_.height()};
}

std::pair<double, double> ScatterPicture::value_at(QPointF pixel) const {
    return {limits_.x_low + (pixel.x() - area_.left()) / area_.width() * (limits_.x_high - limits_.x_low),
            limits_.y_low + (area_.bottom() - pixel.y()) / area_.height() * (limits_.y_high - limits_.y_low)};
}

// Places labels greedily in the plot's order, so earlier points choose first and nothing is moved
// later. All markers are taken beforehand, so no label covers one. With labels on, there is one
// box for each point, empty where the point is not paintable, the label has no width or no place
// is free; paint_labels relies on that.
std::vector<QRectF> ScatterPicture::label_boxes() const {
    std::vector<QRectF> boxes;
    if (!look_.point_labels) return boxes;
    const QFontMetricsF metrics(label_font_);
    const double height = metrics.height();
    const QRectF picture(QPointF(0, 0), QSizeF(size_));
    TakenPlaces taken(picture.size(), std::max(height * 2, 16.0));
    if (look_.point_markers) {
        for (const ScatterPoint& point : plot_.points()) {
            const QPointF at = pixel_of(point.x, point.y);
            if (!paintable(at)) continue;
            taken.take(QRectF(at - QPointF(marker, marker), at + QPointF(marker, marker)));
        }
    }
    // Above the point first, as a reader looks for it; then beside, below and at the corners.
    const double d = marker + look_.label_distance;
    for (const ScatterPoint& point : plot_.points()) {
        const QPointF at = pixel_of(point.x, point.y);
        const double width = std::ceil(metrics.horizontalAdvance(ui::to_qt(point.label)));
        if (!paintable(at)) {
            boxes.emplace_back();
            continue;
        }
        const QSizeF box(width, height);
        // The factor 0.7 is close to 1/√2, so a corner box starts about d away along the diagonal:
        // d = 10 gives 7 across and 7 down, or 9.9 pixels.
        const QRectF places[] = {
            QRectF(QPointF(at.x() - width / 2, at.y() - d - height), box),
            QRectF(QPointF(at.x() + d, at.y() - height / 2), box),
            QRectF(QPointF(at.x() - d - width, at.y() - height / 2), box),
            QRectF(QPointF(at.x() - width / 2, at.y() + d), box),
            QRectF(QPointF(at.x() + d * 0.7, at.y() - d * 0.7 - height), box),
            QRectF(QPointF(at.x() - d * 0.7 - width, at.y() - d * 0.7 - height), box),
            QRectF(QPointF(at.x() + d * 0.7, at.y() + d * 0.7), box),
            QRectF(QPointF(at.x() - d * 0.7 - width, at.y() + d * 0.7), box),
        };
        const auto free = std::ranges::find_if(
            places, [&](const QRectF& place) { return picture.contains(place) && taken.is_free(place); });
        if (free == std::end(places) || width == 0) {
            boxes.emplace_back();
            continue;
        }
        taken.take(*free);
        boxes.push_back(*free);
    }
    return boxes;
}

// The white rectangle covers the whole picture, which matters for a device that starts with
// undefined pixels. Labels come last, so they stay on top.
void ScatterPicture::paint(QPainter& painter) const {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(QPointF(0, 0), QSizeF(size_)));
    painter.setPen(wall_frame);
    painter.drawRect(area_);
    if (look_.axis_scales) paint_axes(painter);
    if (look_.point_markers) paint_points(painter);
    if (look_.point_labels) paint_labels(painter, label_boxes());
    painter.restore();
}

void ScatterPicture::paint_axes(QPainter& painter) const {
    painter.setPen(Qt::black);
    painter.setFont(scale_font_);
    const QFontMetricsF metrics(scale_font_);
    painter.drawLine(area_.bottomLeft(), area_.topLeft());
    painter.drawLine(area_.bottomLeft(), area_.bottomRight());
    for (const AxisTick& t : y_ticks_) {
        const double y = std::round(pixel_of(limits_.x_low, t.value).y());
        painter.drawLine(QPointF(area_.left() - tick, y), QPointF(area_.left(), y));
        const double width = metrics.horizontalAdvance(t.text);
        const double baseline =
            std::clamp(y + metrics.capHeight() / 2, metrics.ascent(), size_.height() - metrics.descent());
        painter.drawText(QPointF(area_.left() - tick - 2 - width, baseline), t.text);
    }
    // Where the next text may start. After a text from 100 to 130 with an average character of 6,
    // one starting before 136 is left out, though its tick mark is still drawn.
    double free_from = 0;
    for (const AxisTick& t : x_ticks_) {
        const double x = std::round(pixel_of(t.value, limits_.y_low).x());
        painter.drawLine(QPointF(x, area_.bottom()), QPointF(x, area_.bottom() + tick));
        // The ends' values stay whole within the picture.
        const double width = metrics.horizontalAdvance(t.text);
        const double left = std::clamp(x - width / 2, 0.0, std::max(size_.width() - width, 0.0));
        if (left < free_from) continue;
        painter.drawText(QPointF(left, area_.bottom() + tick + 1 + metrics.ascent()), t.text);
        free_from = left + width + metrics.averageCharWidth();
    }
}

void ScatterPicture::paint_points(QPainter& painter) const {
    painter.save();
    // The margin lets a marker on the area's edge reach past the frame. The restore below lifts
    // the clip, as labels may lie outside the area.
    painter.setClipRect(area_.adjusted(-marker, -marker, marker, marker));
    painter.setPen(point_edge);
    painter.setBrush(point_fill);
    for (const ScatterPoint& point : plot_.points()) {
        const QPointF exact = pixel_of(point.x, point.y);
        if (!paintable(exact)) continue;
        // Whole pixels give the markers one uniform shape; the label boxes use the exact position,
        // up to half a pixel away.
        const QPointF at = exact.toPoint();
        painter.drawRect(QRectF(at - QPointF(marker, marker), QSizeF(2 * marker, 2 * marker)));
    }
    painter.restore();
}

// Expects the boxes from label_boxes with labels switched on, one for each point. The red label is
// counted from 1, so 0 marks none.
void ScatterPicture::paint_labels(QPainter& painter, const std::vector<QRectF>& boxes) const {
    painter.setFont(label_font_);
    const QFontMetricsF metrics(label_font_);
    const std::vector<ScatterPoint>& points = plot_.points();
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (boxes[k].isEmpty()) continue;
        painter.setPen(static_cast<int>(k) + 1 == look_.red_label ? Qt::red : Qt::black);
        painter.drawText(QPointF(boxes[k].left(), boxes[k].top() + metrics.ascent()), ui::to_qt(points[k].label));
    }
}

}  // namespace kovalt
