#include "ui/window_places.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kovalt::ui {
namespace {

constexpr const char* placed_property = "kovalt_placed";

QRect usable_area(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QApplication::primaryScreen();
    return screen->availableGeometry();
}

/// A window's frame is known only once the window manager has framed it, so one that is yet to be shown is given the
/// widest frame among those on the screen.
QMargins frame_of(const QWidget& window) {
    const auto margins_of = [](const QWidget& shown) {
        const QRect frame = shown.frameGeometry(), inside = shown.geometry();
        return QMargins(inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
                        frame.bottom() - inside.bottom());
    };
    if (window.isVisible() && window.frameGeometry() != window.geometry()) return margins_of(window);
    QMargins widest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (!other->isVisible()) continue;
        const QMargins margins = margins_of(*other);
        widest = QMargins(std::max(widest.left(), margins.left()), std::max(widest.top(), margins.top()),
                          std::max(widest.right(), margins.right()), std::max(widest.bottom(), margins.bottom()));
    }
    return widest;
}

QSize frame_size(const QSize& inside, const QMargins& frame) { return inside.grownBy(frame); }

/// A window's natural size, as its showing would give it. As when Qt sizes it, it is sized afresh at the next
/// showing.
void settle_size(QWidget& window) {
    window.ensurePolished();
    if (window.testAttribute(Qt::WA_Resized)) return;
    window.adjustSize();
    window.setAttribute(Qt::WA_Resized, false);
}

/// The size of the inside of the window, no larger than the area leaves room for and no smaller than its least.
QSize bounded_size(const QWidget& window, QSize wanted, const QRect& area, const QMargins& frame) {
    const QSize room = area.size().shrunkBy(frame);
    return wanted.boundedTo(room).expandedTo(window.minimumSize());
}

/// The top-left corner of the frame that puts the whole frame inside the area, moving it as little as it can.
QPoint within(QPoint corner, const QSize& frame, const QRect& area) {
    const int x = std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width()));
    const int y = std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height()));
    return {x, y};
}

/// For a top-level window, pos() is the corner of its frame.
void put(QWidget& window, QPoint corner, const QSize& inside) {
    window.resize(inside);
    window.move(corner);
    window.setProperty(placed_property, true);
}

}  // namespace

void place_on_screen(QWidget& window) {
    settle_size(window);
    const QRect area = usable_area(window);
    const QMargins frame = frame_of(window);
    const QSize inside = bounded_size(window, window.size(), area, frame);
    const QSize outside = frame_size(inside, frame);
    const bool placed = window.property(placed_property).toBool();
    const QPoint corner = placed ? window.pos() : area.center() - QPoint(outside.width() / 2, outside.height() / 2);
    put(window, within(corner, outside, area), inside);
}

void fit_size_to_screen(QWidget& window) {
    settle_size(window);
    if (const QSize fitting = bounded_size(window, window.size(), usable_area(window), frame_of(window));
        fitting != window.size())
        window.resize(fitting);
}

void place_side_by_side(QWidget& report, QWidget& viewer) {
    settle_size(report);
    settle_size(viewer);
    const QRect area = usable_area(report);
    const QMargins report_frame = frame_of(report), viewer_frame = frame_of(viewer);
    QSize report_size = bounded_size(report, report.size(), area, report_frame);
    QSize viewer_size = bounded_size(viewer, viewer.size(), area, viewer_frame);
    const auto outer_width = [](const QSize& inside, const QMargins& frame) {
        return inside.width() + frame.left() + frame.right();
    };
    const int wanted = outer_width(report_size, report_frame) + outer_width(viewer_size, viewer_frame);
    if (wanted > area.width()) {
        // Each gives up room in proportion to its width, but never below its least.
        const int report_share =
            static_cast<int>(static_cast<long long>(area.width()) * outer_width(report_size, report_frame) / wanted);
        report_size.setWidth(
            std::max(report.minimumWidth(), report_share - report_frame.left() - report_frame.right()));
        viewer_size.setWidth(std::max(viewer.minimumWidth(), area.width() - outer_width(report_size, report_frame) -
                                                                 viewer_frame.left() - viewer_frame.right()));
    }
    const QSize report_outside = frame_size(report_size, report_frame);
    const QSize viewer_outside = frame_size(viewer_size, viewer_frame);
    // The report stays where it is if the viewer fits at its right; else both move as little as they must.
    const QSize pair(report_outside.width() + viewer_outside.width(),
                     std::max(report_outside.height(), viewer_outside.height()));
    const QPoint start = report.property(placed_property).toBool() ? report.pos() : area.topLeft();
    const QPoint corner = within(start, pair, area);
    put(report, corner, report_size);
    put(viewer, within(corner + QPoint(report_outside.width(), 0), viewer_outside, area), viewer_size);
}

void place_in_corner(QWidget& window, int width, double height_share) {
    const QRect area = usable_area(window);
    const QMargins frame = frame_of(window);
    const int height = static_cast<int>(area.height() * height_share) - frame.top() - frame.bottom();
    put(window, area.topLeft(), bounded_size(window, QSize(width, height), area, frame));
}

}  // namespace kovalt::ui
