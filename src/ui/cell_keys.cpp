/*
 * Turns the left and right arrows into moves between cells when the caret of a cell editor stands
 * at either end of its text. A filter object, owned by the view, watches the viewport for new line
 * edits and installs itself on them, then makes the neighbouring cell current.
 */
#include "ui/cell_keys.h"

#include <QAbstractItemView>
#include <QChildEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kovalt::ui {
namespace {

/// Watches the viewport for new cell editors, and the editors for the arrows.
class ArrowsOut final : public QObject {
public:
    explicit ArrowsOut(QAbstractItemView& view) : QObject(&view), view_(view) {
        view.viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // ChildPolished comes once the editor is fully built; at ChildAdded the cast to QLineEdit
        // could still fail.
        if (event->type() == QEvent::ChildPolished && watched == view_.viewport()) {
            if (auto* editor = qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(event)->child()))
                editor->installEventFilter(this);
        }
        auto* editor = qobject_cast<QLineEdit*>(watched);
        if (!editor || event->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QModelIndex current = view_.currentIndex();
        int step = 0;
        if (key == Qt::Key_Left && editor->cursorPosition() == 0) step = -1;
        if (key == Qt::Key_Right && editor->cursorPosition() == editor->text().size()) step = 1;
        // In column 0 a left arrow asks for column -1, which is invalid, so the key goes on to the
        // editor.
        const QModelIndex next = current.siblingAtColumn(current.column() + step);
        if (step == 0 || !next.isValid()) return false;
        view_.setCurrentIndex(next);  // which takes the editor's text in and closes it
        return true;
    }

private:
    QAbstractItemView& view_;
};

}  // namespace

void leave_cells_by_arrows(QAbstractItemView& view) { new ArrowsOut(view); }

}  // namespace kovalt::ui
