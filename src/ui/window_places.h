#pragma once

class QWidget;

// Where top-level windows open. Every place counts the window's frame and keeps clear of the desktop's panels, so
// nothing opens past the edge of the usable screen.

namespace kovalt::ui {

/// Shrinks the window, if need be, to the usable screen. One that has never been placed is centred on it; one that
/// has, keeps its place as far as the screen allows.
void place_on_screen(QWidget& window);
/// Shrinks a window to the usable screen and leaves its place to the dialog's own centring.
void fit_size_to_screen(QWidget& window);
/// Puts `viewer` beside `report`, moving the report along or narrowing both where the screen has not room for both
/// as they are. Neither covers the other unless even their least widths do not fit.
void place_side_by_side(QWidget& report, QWidget& viewer);
/// Puts the window at the usable screen's top-left corner, `width` wide and, with its frame, `height_share` of the
/// usable height tall.
void place_in_corner(QWidget& window, int width, double height_share);

}  // namespace kovalt::ui
