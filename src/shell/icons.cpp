/*
 * Paints the small pictures shown on buttons and menu entries with vector strokes instead of
 * loading them. draw_icon prepares a transparent pixmap and a painter scaled so that one unit is a
 * 24th of the side, sets a dark pen, and passes the painter to the helper for the chosen picture.
 * The helpers share that painter: the pen set beforehand stays in force until a helper replaces
 * it, while brushes are set by the helper that needs them. Later shapes cover earlier ones, so the
 * order of drawing is part of each picture.
 */
#include "shell/icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QtMath>
#include <array>

namespace kovalt {
namespace {

// Each is drawn on a square of 24 units.
constexpr int units = 24;
constexpr QColor ink(0x44, 0x4e, 0x5a);
constexpr QColor blue(0x2f, 0x6f, 0xb5);
constexpr QColor green(0x2e, 0x8b, 0x57);
constexpr QColor red(0xc6, 0x3d, 0x32);
constexpr QColor amber(0xf2, 0xc1, 0x5b);

// The width is in units of the 24-unit square, so it grows with the painter's scale.
QPen stroke(QColor colour, double width = 1) { return {colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin}; }

void draw_exit(QPainter& painter) {
    painter.setPen(stroke(red, 2.4));
    // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock. The
    // arc starts at 125 degrees and sweeps 290, ending at 415, which is 55. That leaves a gap of
    // 70 degrees centred on the top, where the vertical line goes in.
    painter.drawArc(QRectF(4.5, 5.5, 15, 15), 125 * 16, 290 * 16);
    painter.drawLine(12, 3, 12, 12);
}

// The grid lines use the pen the painter arrives with and come after the fills, which would
// otherwise cover half their width. Coordinates end in .5 so that a line one unit wide fills whole
// pixels: at scale 1, a line at 2.5 covers 2 to 3.
void draw_table(QPainter& painter, QColor heading) {
    painter.fillRect(QRectF(2.5, 3.5, 18, 16), Qt::white);
    painter.fillRect(QRectF(2.5, 3.5, 18, 4), heading);
    for (const double x : {2.5, 8.5, 14.5, 20.5}) painter.drawLine(QLineF(x, 3.5, x, 19.5));
    for (const double y : {3.5, 7.5, 11.5, 15.5, 19.5}) painter.drawLine(QLineF(2.5, y, 20.5, y));
}

void draw_import(QPainter& painter) {
    draw_table(painter, amber);
    // The white outline sets the arrow off from the table beneath it.
    painter.setPen(stroke(Qt::white));
    painter.setBrush(blue);
    painter.drawPolygon(QPolygonF({{0, 12}, {8, 12}, {8, 7.5}, {16.5, 15}, {8, 22.5}, {8, 18}, {0, 18}}));
}

void draw_text(QPainter& painter) {
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({{4.5, 2.5}, {14.5, 2.5}, {19.5, 7.5}, {19.5, 21.5}, {4.5, 21.5}}));
    // The folded corner belongs to the outline of the page, so it is drawn before the pen turns
    // blue for the lines of text.
    painter.drawPolyline(QPolygonF({{14.5, 2.5}, {14.5, 7.5}, {19.5, 7.5}}));
    painter.setPen(stroke(blue));
    for (const double y : {11.5, 14.5, 17.5}) painter.drawLine(QLineF(7.5, y, 16.5, y));
}

void draw_network(QPainter& painter) {
    const std::array<QPointF, 4> nodes{{{11, 11}, {4, 4}, {20, 7}, {15, 20}}};
    // Links go first so that the discs cover their ends. The first pass joins the centre node to
    // itself, and its red disc hides that dot.
    for (const QPointF& node : nodes) painter.drawLine(nodes[0], node);
    painter.drawLine(nodes[2], nodes[3]);
    for (const QPointF& node : nodes) {
        painter.setBrush(node == nodes[0] ? red : blue);
        painter.drawEllipse(node, 2.8, 2.8);
    }
}

void draw_folder(QPainter& painter) {
    painter.setBrush(amber);
    painter.drawPolygon(QPolygonF({{2.5, 4.5}, {9.5, 4.5}, {11.5, 7.5}, {21.5, 7.5}, {21.5, 19.5}, {2.5, 19.5}}));
}

void draw_home(QPainter& painter) {
    painter.setBrush(Qt::white);
    painter.drawRect(QRectF(5.5, 11.5, 13, 9));
    painter.setBrush(blue);
    // The roof comes after the walls and covers their upper edge.
    painter.drawPolygon(QPolygonF({{2, 11.5}, {12, 3}, {22, 11.5}}));
    painter.drawRect(QRectF(10.5, 14.5, 3, 6));
}

}  // namespace

QIcon draw_icon(Icon icon) {
    if (icon == Icon::none) return {};
    // A fractional ratio is rounded up, so there are enough pixels: 1.25 gives a scale of 2 and a
    // pixmap of 48 by 48. The ratio comes from the application object, which must exist before an
    // icon is drawn.
    const int scale = qCeil(qGuiApp->devicePixelRatio());
    QPixmap picture(units * scale, units * scale);
    // A new pixmap has undefined contents, so it is cleared before anything is painted.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.setPen(stroke(ink));
    switch (icon) {
        case Icon::none: break;
        case Icon::exit: draw_exit(painter); break;
        case Icon::workbook: draw_table(painter, green); break;
        case Icon::grid: draw_table(painter, blue); break;
        case Icon::import: draw_import(painter); break;
        case Icon::text: draw_text(painter); break;
        case Icon::network: draw_network(painter); break;
        case Icon::folder: draw_folder(painter); break;
        case Icon::home: draw_home(painter); break;
    }
    // The icon is made from the pixmap before the local painter is destroyed, so painting has to
    // be ended here and not left to the destructor.
    painter.end();
    return picture;
}

}  // namespace kovalt
