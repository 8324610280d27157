/*
 * Reads and changes the values of Qt widgets as the text that scripts use. with_value_holder finds
 * the object that carries a control's value and casts it to the first fitting class in a fixed
 * list, so that overload resolution then picks the matching get or set. Changes run inside visit,
 * which brings the control forward and wraps them in focus events, while reads go without it. An
 * unknown item or a read-only control ends in a ScriptError.
 */
#include "driver/control_values.h"

#include <QtWidgets>

#include "driver/control_search.h"
#include "driver/script.h"

namespace kovalt::test {
namespace {

// Without the test for empty, split would give one empty part, and a list set to "" would look for
// an item without a caption instead of clearing its choice.
QStringList parts_of(const QString& value) { return value.isEmpty() ? QStringList() : value.split(u'|'); }

void require_writable(bool writable) {
    if (!writable) throw ScriptError("the control is read-only");
}

// Items

std::optional<int> find_item(const QStringList& items, const QString& value) {
    // An exact match wins over a looser one, and text wins over position, so an item captioned
    // "#1" is found before the second item is. Of duplicates the first is taken.
    auto found = std::ranges::find(items, value);
    if (found == items.end()) found = std::ranges::find(items, plain_caption(value), plain_caption);
    if (found != items.end()) return static_cast<int>(found - items.begin());
    bool is_number = false;
    // Positions count from 0: among three items "#2" gives the last, while "#3", "#" and "#x" give
    // nothing.
    const int index = value.trimmed().startsWith(u'#') ? value.trimmed().mid(1).toInt(&is_number) : 0;
    return is_number && index >= 0 && index < items.size() ? std::optional(index) : std::nullopt;
}

int item_index(const QStringList& items, const QString& value) {
    if (const auto index = find_item(items, value)) return *index;
    throw ScriptError("there is no item \"" + value.toStdString() + "\"");
}

QStringList items_of(const QAbstractItemModel& model, const QModelIndex& root = {}) {
    QStringList items;
    for (int row = 0; row < model.rowCount(root); ++row) items.append(model.index(row, 0, root).data().toString());
    return items;
}

// Texts

QString get(QLineEdit& edit) { return edit.text(); }

void set(QLineEdit& edit, const QString& value) {
    require_writable(!edit.isReadOnly());
    // Replacing the selection goes through the validator, which can bring the old text back, and
    // keeps the undo history, which setText would clear.
    edit.selectAll();
    edit.insert(value);
}

QString get(QAbstractSpinBox& spin) { return spin.text(); }

void set(QAbstractSpinBox& spin, const QString& value) {
    set(*spin.findChild<QLineEdit*>(), value);
    spin.interpretText();
}

template <class Memo>
concept IsMemo = std::same_as<Memo, QPlainTextEdit> || std::same_as<Memo, QTextEdit>;

QString get(IsMemo auto& memo) {
    const QString text = memo.toPlainText();
    return (text.endsWith(u'\n') ? text.chopped(1) : QString(text)).replace(u'\n', u'|');
}

void set(IsMemo auto& memo, const QString& value) {
    require_writable(!memo.isReadOnly());
    memo.selectAll();
    memo.insertPlainText(parts_of(value).join(u'\n'));
}

QString get(QLabel& label) { return label.text(); }
void set(QLabel&, const QString&) { require_writable(false); }

// Buttons

const QStringList state_names{"off", "grey", "on"};  // in the order of Qt::CheckState

QString get(QCheckBox& box) { return state_names[box.checkState()]; }

void set(QCheckBox& box, const QString& value) {
    const auto wanted = static_cast<Qt::CheckState>(item_index(state_names, value));
    if (wanted == Qt::PartiallyChecked && !box.isTristate()) throw ScriptError("the check box has no grey state");
    // A click moves a three-state box from off to grey to on and back to off, so two clicks are
    // enough: from on to grey it passes through off.
    for (int clicks = 0; clicks < 2 && box.checkState() != wanted; ++clicks) box.click();
}

QString get(QAbstractButton& button) {
    if (!button.isCheckable()) return button.text();
    return button.isChecked() ? "on" : "off";
}

void set(QAbstractButton& button, const QString& value) {
    require_writable(button.isCheckable());
    const bool wanted = item_index({"off", "on"}, value) == 1;
    if (button.isChecked() == wanted) return;
    const bool exclusive = button.autoExclusive();
    // An auto-exclusive button that is checked ignores a click meant to turn it off, so
    // exclusivity is lifted for that case. When turning on it stays in force, so that the sibling
    // buttons go off.
    button.setAutoExclusive(exclusive && wanted);
    button.click();
    button.setAutoExclusive(exclusive);
}

QString get(QButtonGroup& group) { return group.checkedButton() ? group.checkedButton()->text() : QString(); }

void set(QButtonGroup& group, const QString& value) {
    QStringList items;
    for (const QAbstractButton* button : group.buttons()) items.append(button->text());
    QAbstractButton& button = *group.buttons()[item_index(items, value)];
    // visit has reached the surrounding widget, not this button, which may be disabled by itself;
    // click would then do nothing and report nothing.
    reach(button);
    button.click();
}

// Choices

QString get(QComboBox& combo) { return combo.currentText(); }

void set(QComboBox& combo, const QString& value) {
    const QStringList items = items_of(*combo.model());
    // Text that matches no item is typed into an editable box, even a position past the end, such
    // as "#9" among three items. A fixed box goes on to item_index, which throws.
    if (combo.isEditable() && !find_item(items, value)) return set(*combo.lineEdit(), value);
    const int index = item_index(items, value);
    combo.setCurrentIndex(index);
    // setCurrentIndex does not emit these two signals, which Qt keeps for a choice made by a
    // person, so handlers connected to them would otherwise not run.
    emit combo.activated(index);
    emit combo.textActivated(items[index]);
}

QString get(QTabBar& tabs) { return tabs.tabText(tabs.currentIndex()); }

void set(QTabBar& tabs, const QString& value) {
    QStringList items;
    for (int i = 0; i < tabs.count(); ++i) items.append(tabs.tabText(i));
    tabs.setCurrentIndex(item_index(items, value));
}

QModelIndex item_at(const QAbstractItemView& list, int row) { return list.model()->index(row, 0, list.rootIndex()); }
bool has_check_box(const QModelIndex& item) { return item.data(Qt::CheckStateRole).isValid(); }

bool is_chosen(const QAbstractItemView& list, const QModelIndex& item) {
    return has_check_box(item) ? item.data(Qt::CheckStateRole).toInt() == Qt::Checked
                               : list.selectionModel()->isSelected(item);
}

QString get(QAbstractItemView& list) {
    QStringList chosen;
    for (int row = 0; item_at(list, row).isValid(); ++row) {
        if (is_chosen(list, item_at(list, row))) chosen.append(item_at(list, row).data().toString());
    }
    return chosen.join(u'|');
}

void toggle(QAbstractItemView& list, const QModelIndex& item) {
    if (has_check_box(item)) {
        list.model()->setData(item, is_chosen(list, item) ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
    } else {
        list.selectionModel()->select(item, QItemSelectionModel::Toggle);
    }
    emit list.clicked(item);
}

void set(QAbstractItemView& list, const QString& value) {
    const QStringList items = items_of(*list.model(), list.rootIndex());
    // Here the value is one whole item and is not split, so "A|B" has to be a single caption, and
    // an empty value does not clear the choice.
    if (list.selectionMode() == QAbstractItemView::SingleSelection && !has_check_box(item_at(list, 0))) {
        const QModelIndex item = item_at(list, item_index(items, value));
        list.setCurrentIndex(item);
        emit list.clicked(item);
        return;
    }
    QSet<int> wanted;
    // The parts are resolved before the first toggle, so an unknown name throws with the list
    // unchanged. With A and B chosen out of A, B and C, "B|C" gives rows 1 and 2: A and C are
    // toggled, B is left alone.
    for (const QString& part : parts_of(value)) wanted.insert(item_index(items, part));
    for (int row = 0; row < items.size(); ++row) {
        if (is_chosen(list, item_at(list, row)) != wanted.contains(row)) toggle(list, item_at(list, row));
    }
}

// Tables

bool holds_names_and_values(const QTableView& table) {
    return table.model()->columnCount() == 2 && table.verticalHeader()->isHidden() &&
           !table.horizontalHeader()->isHidden();
}

/// The rows beneath the heading; a tab separates the cells of an ordinary grid.
QString get(QTableView& table) {
    const QAbstractItemModel& model = *table.model();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data().toString());
        rows.append(cells.join(holds_names_and_values(table) ? u'=' : u'\t'));
    }
    return rows.join(u'|');
}

void type_into(QTableView& table, const QModelIndex& cell, const QString& text) {
    if (!cell.isValid()) throw ScriptError("there is no such cell");
    require_writable(table.editTriggers() != QTableView::NoEditTriggers && cell.flags().testFlag(Qt::ItemIsEditable));
    table.setCurrentIndex(cell);
    table.model()->setData(cell, text);
}

/// Names that the value does not mention keep their lines.
void set(QTableView& table, const QString& value) {
    if (!holds_names_and_values(table)) throw ScriptError("a grid is filled with \"cell\"");
    QAbstractItemModel& model = *table.model();
    for (const QString& line : parts_of(value)) {
        // The line is cut at its first "=": "a=b=c" gives the name a the value "b=c", and a line
        // without "=" empties the value.
        const QString name = line.section(u'=', 0, 0).trimmed();
        // An unknown name gets the row just past the end, which insertRow has to create; if the
        // model refuses, type_into finds no such cell and throws. The names are read anew for each
        // line, so a later line finds a row that an earlier one added.
        const int row = find_item(items_of(model), name).value_or(model.rowCount());
        if (row == model.rowCount() && model.insertRow(row)) type_into(table, model.index(row, 0), name);
        type_into(table, model.index(row, 1), line.section(u'=', 1).trimmed());
    }
}

// The first class that fits is taken, so a subclass has to stand before its base in the list, as
// QCheckBox does before QAbstractButton. The action must return the same type for each class,
// since the result type is deduced.
template <class Kind, class... Others>
auto with_first_kind(QObject& control, const auto& action) {
    if (auto* match = qobject_cast<Kind*>(&control)) return action(*match);
    if constexpr (sizeof...(Others) > 0) {
        return with_first_kind<Others...>(control, action);
    } else {
        throw ScriptError("the control has no value");
    }
}

/// Calls `action` with the part of the control that holds its value, as its own class.
auto with_value_holder(QWidget& control, const auto& action) {
    QObject* holder = &control;
    if (QButtonGroup* buttons = radio_buttons_of(control)) holder = buttons;
    if (const auto* tabs = qobject_cast<QTabWidget*>(&control)) holder = tabs->tabBar();
    return with_first_kind<QLineEdit, QAbstractSpinBox, QPlainTextEdit, QTextEdit, QLabel, QCheckBox, QAbstractButton,
                           QButtonGroup, QComboBox, QTabBar, QTableView, QAbstractItemView>(*holder, action);
}

/// Windows without a screen have no dependable focus, so the control is sent its events directly. One that holds
/// the cursor already, as the first field does when its form opens, is not entered again; once left, it holds it no
/// longer.
void visit(QWidget& control, const std::function<void()>& change) {
    reach(control);
    // The change may close the form and delete the control, and then nothing is left to receive
    // the leaving event.
    const QPointer<QWidget> alive(&control);
    QFocusEvent enter(QEvent::FocusIn, Qt::MouseFocusReason), leave(QEvent::FocusOut, Qt::MouseFocusReason);
    QWidget* cursor = control.window()->focusWidget();
    if (cursor == nullptr || (cursor != &control && !control.isAncestorOf(cursor))) {
        QApplication::sendEvent(&control, &enter);
    }
    change();
    if (!alive) return;
    QApplication::sendEvent(&control, &leave);
    if (QWidget* held = control.window()->focusWidget(); held == &control || control.isAncestorOf(held)) {
        held->clearFocus();
    }
}

}  // namespace

QString get_value(QWidget& control) {
    return with_value_holder(control, [](auto& holder) { return get(holder); });
}

void set_value(QWidget& control, const QString& value) {
    visit(control, [&] { with_value_holder(control, [&](auto& holder) { set(holder, value); }); });
}

void set_cell(QWidget& control, int row, int column, const QString& text) {
    auto* table = qobject_cast<QTableView*>(&control);
    if (!table) throw ScriptError("the control is no grid");
    // Turns the script's counting into the model's: with both headings shown, cell 1, 1 becomes 0,
    // 0, and row 0 becomes -1, which stands for the column heading.
    const int r = row - (table->horizontalHeader()->isHidden() ? 0 : 1);
    const int c = column - (table->verticalHeader()->isHidden() ? 0 : 1);
    visit(control, [&] {
        QAbstractItemModel& model = *table->model();
        if (r >= 0 && c >= 0) return type_into(*table, model.index(r, c), text);
        require_writable(r < 0 ? model.setHeaderData(c, Qt::Horizontal, text)
                               : model.setHeaderData(r, Qt::Vertical, text));
    });
}

}  // namespace kovalt::test
