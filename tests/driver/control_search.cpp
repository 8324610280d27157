/*
 * Finds the control, button or menu item that a script names among the live Qt widgets of a
 * window. An object name wins over a caption, and captions are compared in the reduced form that
 * plain_caption gives. Searching yields null when nothing matches, and may return a control that
 * is hidden or disabled. Whether it can be worked is settled by reach, which throws if not and
 * otherwise brings its tabs to the front.
 */
#include "driver/control_search.h"

#include <QtWidgets>

#include "driver/script.h"

namespace kovalt::test {
namespace {

// findChildren also descends into dialogs and popups that are children of the container; their
// widgets belong to another window and are dropped.
QList<QWidget*> widgets_in(const QWidget& container) {
    QList<QWidget*> all = container.findChildren<QWidget*>();
    all.removeIf([&](const QWidget* widget) { return widget->window() != container.window(); });
    return all;
}

// QTabWidget keeps its pages in an inner QStackedWidget, so the tabs are the page's grandparent. A
// stack used without tabs gives null.
QTabWidget* tabs_holding(const QWidget& page) {
    auto* stack = qobject_cast<QStackedWidget*>(page.parentWidget());
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

/// Visible, or merely on a tab that is not in front.
bool within_reach(const QWidget& control) {
    for (const QWidget* widget = &control; !widget->isWindow(); widget = widget->parentWidget()) {
        // A page behind another tab is itself hidden, while the controls on it are not. Hence a
        // hidden widget is tolerated on the way up only if it is such a page.
        if (widget->isHidden() && !tabs_holding(*widget)) return false;
    }
    return true;
}

template <class Widget>
Widget* most_usable(const QList<Widget*>& candidates) {
    const auto usability = [](const Widget* widget) {
        // Tuples compare from the left: an enabled control on a back tab (true, true, false) beats
        // a disabled one in front (true, false, true). Among equals the first found is taken.
        return std::tuple(within_reach(*widget), widget->isEnabled(), widget->isVisible());
    };
    return candidates.isEmpty() ? nullptr : *std::ranges::max_element(candidates, {}, usability);
}

bool holds_a_value(const QWidget* widget) {
    // Scroll areas take in text editors, lists and grids. Push buttons do not count, so a frame
    // with one field and a button still has a single control.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QAbstractScrollArea*>(widget) ||
           qobject_cast<const QCheckBox*>(widget) || radio_buttons_of(*widget);
}

/// A frame around a single control lends that control its caption.
QWidget* control_of_group(QGroupBox& box) {
    QList<QWidget*> inside = box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    inside.removeIf(std::not_fn(holds_a_value));
    // Radio buttons are not counted as values themselves, so a box with nothing but these has no
    // control inside and stands for the whole choice.
    return inside.size() == 1 ? inside.first() : radio_buttons_of(box) ? &box : nullptr;
}

/// The control that a widget's caption stands for, if that caption is the wanted one.
QWidget* control_captioned(QWidget* widget, const QString& wanted) {
    // A label without a buddy gives null even when its text matches, because the label itself
    // cannot be worked.
    if (auto* label = qobject_cast<QLabel*>(widget); label && plain_caption(label->text()) == wanted)
        return label->buddy();
    if (auto* box = qobject_cast<QGroupBox*>(widget); box && plain_caption(box->title()) == wanted) {
        return control_of_group(*box);
    }
    auto* button = qobject_cast<QAbstractButton*>(widget);
    return button && plain_caption(button->text()) == wanted ? button : nullptr;
}

bool is_named(const QObject& object, const QString& name) {
    return object.objectName().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
}

QString described(const QWidget& widget) {
    return widget.objectName().isEmpty() ? QString(widget.metaObject()->className()) : widget.objectName();
}

/// A caption that stands for two controls names neither, for the script would work one of them by chance.
void refuse_shared_caption(const QString& caption, const QList<QWidget*>& captioned) {
    for (const QWidget* other : captioned) {
        // The same control may be listed twice, say through its label and the frame around it;
        // that is no clash, so pointers are compared.
        if (other != captioned.first()) {
            throw ScriptError(QString("the caption \"%1\" is shared by %2 and %3")
                                  .arg(caption, described(*captioned.first()), described(*other))
                                  .toStdString());
        }
    }
}

template <class Widget>
Widget* find(const QWidget& window, const QString& name) {
    const QString caption = plain_caption(name);
    // Unnamed widgets have an empty object name, so an empty search would match them.
    if (caption.isEmpty()) return nullptr;
    QList<Widget*> named, captioned;
    for (QWidget* widget : widgets_in(window)) {
        if (auto* match = qobject_cast<Widget*>(widget); match && is_named(*match, name)) named.append(match);
        if (auto* match = qobject_cast<Widget*>(control_captioned(widget, caption))) captioned.append(match);
    }
    // A match by name ends the search before captions are checked, so an object name can still
    // pick a control whose caption is shared.
    if (!named.isEmpty()) return most_usable(named);
    refuse_shared_caption(name.trimmed(), {captioned.begin(), captioned.end()});
    return most_usable(captioned);
}

void collect_items(const QWidget& menu, QList<QAction*>& items) {
    for (QAction* action : menu.actions()) {
        if (!action->isVisible() || action->isSeparator()) continue;
        // Submenus are replaced by their own items, so the list holds nothing that merely opens a
        // menu. A hidden submenu is skipped with all it contains.
        action->menu() ? collect_items(*action->menu(), items) : items.append(action);
    }
}

/// By name, else by caption; an enabled one first.
QAction* item_named(QList<QAction*>& items, const QString& name) {
    // Reorders the caller's list: enabled items move to the front, and menu order is kept within
    // both groups. A disabled item is found by name if no enabled one bears that name.
    std::ranges::stable_partition(items, &QAction::isEnabled);
    auto found = std::ranges::find_if(items, [&](const QAction* item) { return is_named(*item, name); });
    if (found == items.end()) {
        found = std::ranges::find(items, plain_caption(name),
                                  [](const QAction* item) { return plain_caption(item->text()); });
    }
    return found == items.end() || name.isEmpty() ? nullptr : *found;
}

}  // namespace

QString plain_caption(QString caption) {
    // For example, " &Rows: " becomes "rows". The shortcut mark, the case and one closing colon do
    // not count.
    caption = caption.remove(u'&').trimmed().toCaseFolded();
    return caption.endsWith(u':') ? caption.chopped(1).trimmed() : caption;
}

QWidget* find_control(const QWidget& window, const QString& name) { return find<QWidget>(window, name); }
QAbstractButton* find_button(const QWidget& window, const QString& name) { return find<QAbstractButton>(window, name); }

QAbstractButton* find_accepting_button(const QWidget& window) {
    if (QAbstractButton* ok = find_button(window, "OKBtn")) return ok;
    for (QWidget* widget : widgets_in(window)) {
        auto* button = qobject_cast<QPushButton*>(widget);
        const auto* box = qobject_cast<QDialogButtonBox*>(widget->parentWidget());
        // Inside a button box the accepting role decides; elsewhere the default button is taken.
        if (button && (box ? box->buttonRole(button) == QDialogButtonBox::AcceptRole : button->isDefault()))
            return button;
    }
    return nullptr;
}

QAction* find_menu_item(const QWidget& window, const QString& name) {
    QList<QAction*> items;
    for (const QMenuBar* bar : window.findChildren<QMenuBar*>()) collect_items(*bar, items);
    for (const QMenu* popup : window.findChildren<QMenu*>()) {
        // A menu attached to a bar or to another menu is reached through its owner. Only
        // unattached popups are added here, which keeps items from being listed twice.
        if (popup->menuAction()->associatedObjects().isEmpty()) collect_items(*popup, items);
    }
    for (const QWidget* widget : widgets_in(window)) {
        if (widget->contextMenuPolicy() == Qt::ActionsContextMenu) collect_items(*widget, items);
    }
    return item_named(items, name);
}

QAction* find_popup_item(const QWidget& window, const QString& name) {
    // A cell being edited has the focus in its own editor, which is part of the grid.
    QWidget* control = window.focusWidget();
    for (QWidget* widget = control; widget && !widget->isWindow(); widget = widget->parentWidget()) {
        if (qobject_cast<QAbstractItemView*>(widget)) control = widget;
    }
    // A menu of the control's own actions is among the window's menu items; opening it would wait for a choice.
    if (!control || control->contextMenuPolicy() == Qt::ActionsContextMenu) return nullptr;
    // Acts like the menu key pressed at the text cursor or current cell. sendEvent returns after
    // the handler has run, so a popup shown without waiting is already active on the next line.
    const QPoint at = control->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent menu_key(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
    QApplication::sendEvent(control, &menu_key);
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!popup) return nullptr;
    QList<QAction*> items;
    collect_items(*popup, items);
    // Closed whether or not the item is found, so that no popup stays open over the window.
    popup->close();
    return item_named(items, name);
}

QButtonGroup* radio_buttons_of(const QWidget& widget) {
    // The button group must be a direct child of the box; one that belongs to a nested box is not
    // taken for the outer one.
    return qobject_cast<const QGroupBox*>(&widget) ? widget.findChild<QButtonGroup*>({}, Qt::FindDirectChildrenOnly)
                                                   : nullptr;
}

void reach(QWidget& control) {
    // Both checks come before any tab is switched, so a refused control leaves the window as it
    // was.
    if (!within_reach(control)) throw ScriptError("the control is hidden");
    if (!control.isEnabled()) throw ScriptError("the control is disabled");
    for (QWidget* widget = &control; !widget->isWindow(); widget = widget->parentWidget()) {
        // The climb goes on to the window, so with nested tabs the inner page is brought forward
        // first and then those around it.
        if (QTabWidget* tabs = tabs_holding(*widget)) tabs->setCurrentWidget(widget);
    }
}

}  // namespace kovalt::test
