#include "ui/window_places.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace kovalt::ui {
namespace {

constexpr const char* placed_property = "kovalt_placed";
constexpr const char* scrolled_property = "kovalt_scrolled";
constexpr const char* waiting_place_name = "WaitingPlace";

QRect usable_area(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QApplication::primaryScreen();
    return screen->availableGeometry();
}

/// The frame that the window manager gave a shown window, as it told it; none for one that it is yet to frame. The
/// widget's own frame geometry is not used: Qt may hold a stale one, even an empty one, for a window shown and placed
/// again before it was framed.
QMargins known_frame(const QWidget& shown) {
    const QWindow* handle = shown.windowHandle();
    return shown.isVisible() && handle != nullptr ? handle->frameMargins() : QMargins();
}

/// A window's frame is known only once the window manager has framed it, so one whose frame is not known is given
/// the widest frame among those on the screen whose frames are.
QMargins frame_of(const QWidget& window) {
    if (const QMargins known = known_frame(window); !known.isNull()) return known;
    QMargins widest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QMargins margins = known_frame(*other);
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

/// A window that is hidden is placed by its frame when it is shown. One that is shown is placed by its inside, which
/// is where the frame that the window manager gives it, or is expected to give it, puts the inside: moving it by its
/// frame would count the frame that the widget holds, which may be stale.
void put_now(QWidget& window, QPoint corner, const QSize& inside, const QMargins& frame) {
    if (window.isVisible()) {
        window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), inside));
    } else {
        window.resize(inside);
        window.move(corner);
    }
}

/// A window that is shown but that the window manager is yet to frame is placed once it has been framed, for until
/// then Qt would take its place as that of its frame or of its inside as it sees fit; it is placed by the frame it is
/// expected to get if that takes longer than a second. A later placing replaces one that is waiting.
void put(QWidget& window, QPoint corner, const QSize& inside, const QMargins& frame) {
    window.setProperty(placed_property, true);
    delete window.findChild<QTimer*>(waiting_place_name, Qt::FindDirectChildrenOnly);
    const bool framing = window.isVisible() && !frame.isNull() && known_frame(window).isNull();
    if (!framing) {
        put_now(window, corner, inside, frame);
        return;
    }
    auto* waiting = new QTimer(&window);
    waiting->setObjectName(waiting_place_name);
    waiting->setInterval(10);
    QObject::connect(waiting, &QTimer::timeout, &window,
                     [&window, waiting, corner, inside, expected = frame, since = QDeadlineTimer(1000)] {
                         const QMargins known = known_frame(window);
                         if (known.isNull() && window.isVisible() && !since.hasExpired()) return;
                         waiting->stop();
                         waiting->deleteLater();
                         if (window.isVisible()) put_now(window, corner, inside, known.isNull() ? expected : known);
                     });
    waiting->start();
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
