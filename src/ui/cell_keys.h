#pragma once

class QAbstractItemView;

namespace kovalt::ui {

/// In the view's cell editors, the left arrow with the caret before the first character moves to the previous
/// column, and the right arrow with the caret after the last character to the next one, taking the text in.
void leave_cells_by_arrows(QAbstractItemView& view);

}  // namespace kovalt::ui
