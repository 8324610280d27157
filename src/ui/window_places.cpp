#include "ui/window_places.h"

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace kovalt::ui {
namespace {

constexpr const char* placed_property = "kovalt_placed";
constexpr const char* scrolled_property = "kovalt_scrolled";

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

QScrollArea& scroll_area_for(QWidget& content) {
    auto* scroll = new QScrollArea;
    scroll->setObjectName("ScrollToFit");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(&content);
    return *scroll;
}

/// Where the least size of a window's controls is larger than the room that the screen leaves it, they are put in a
/// scroll area, as they are laid out, and the window is given the room. Only a screen too small for a window changes
/// it, and only once.
void scroll_if_too_large(QWidget& window, const QSize& room) {
    if (window.property(scrolled_property).toBool() || window.layout() == nullptr) return;
    window.layout()->activate();
    const QSize least = window.minimumSizeHint();
    if (least.width() <= room.width() && least.height() <= room.height()) return;
    window.setProperty(scrolled_property, true);
    const QSize natural = window.size().expandedTo(least);
    QScrollArea* scroll = nullptr;
    if (auto* main_window = qobject_cast<QMainWindow*>(&window)) {
        QWidget* central = main_window->centralWidget();
        if (central == nullptr) return;
        scroll = &scroll_area_for(*main_window->takeCentralWidget());
        main_window->setCentralWidget(scroll);
    } else {
        auto* content = new QWidget;
        content->setLayout(window.layout());  // takes the layout and its controls from the window
        scroll = &scroll_area_for(*content);
        auto* outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(scroll);
    }
    // Scroll bars only across the way that lacks room.
    const int bar = scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    if (least.width() + bar <= room.width()) scroll->setMinimumWidth(scroll->widget()->minimumSizeHint().width() + bar);
    if (least.height() + bar <= room.height())
        scroll->setMinimumHeight(scroll->widget()->minimumSizeHint().height() + bar);
    window.layout()->activate();
    window.resize(natural.boundedTo(room).expandedTo(window.minimumSizeHint()));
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

/// For a top-level window, pos() is the corner of its frame. But one that is shown and that the window manager is yet
/// to frame would have its inside moved there, and its frame would stick out above and left of the place; so it is
/// placed while hidden, where it is placed by its frame when shown.
void put(QWidget& window, QPoint corner, const QSize& inside, const QMargins& frame) {
    const bool unframed = window.isVisible() && !frame.isNull() && window.frameGeometry() == window.geometry();
    if (unframed) {
        window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), inside));
    } else {
        window.resize(inside);
        window.move(corner);
    }
    window.setProperty(placed_property, true);
}

}  // namespace

void place_on_screen(QWidget& window) {
    settle_size(window);
    const QRect area = usable_area(window);
    const QMargins frame = frame_of(window);
    scroll_if_too_large(window, area.size().shrunkBy(frame));
    const QSize inside = bounded_size(window, window.size(), area, frame);
    const QSize outside = frame_size(inside, frame);
    const bool placed = window.property(placed_property).toBool();
    const QPoint corner = placed ? window.pos() : area.center() - QPoint(outside.width() / 2, outside.height() / 2);
    put(window, within(corner, outside, area), inside, frame);
}

void fit_size_to_screen(QWidget& window) {
    settle_size(window);
    const QRect area = usable_area(window);
    const QMargins frame = frame_of(window);
    scroll_if_too_large(window, area.size().shrunkBy(frame));
    if (const QSize fitting = bounded_size(window, window.size(), area, frame); fitting != window.size())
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
    put(report, corner, report_size, report_frame);
    put(viewer, within(corner + QPoint(report_outside.width(), 0), viewer_outside, area), viewer_size, viewer_frame);
}

void place_in_corner(QWidget& window, int width, double height_share) {
    const QRect area = usable_area(window);
    const QMargins frame = frame_of(window);
    const int height = static_cast<int>(area.height() * height_share) - frame.top() - frame.bottom();
    put(window, area.topLeft(), bounded_size(window, QSize(width, height), area, frame), frame);
}

}  // namespace kovalt::ui
