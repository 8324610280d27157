/*
 * Connects controls to their Qt widgets and turns Qt's events into the handlers that forms
 * register. Widgets owns the field and its optional label, filters the field's events and runs
 * handlers through fire, which a shared muted flag can silence. Control forwards captions,
 * visibility and the enabled state to it, and takes the companion buttons along. Companions have
 * to be attached before the control is placed on a form.
 */
#include "ui/control.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <optional>
#include <stdexcept>

#include "platform/user.h"
#include "ui/guarded.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

/// A message box or a drop-down list borrows the focus without the user leaving the control.
bool moves_within_form(const QEvent& focus_event) {
    const auto reason = static_cast<const QFocusEvent&>(focus_event).reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

/// As in native dialogs, an edit that the keyboard or the opening of its form brings the focus to has its text
/// selected, so that typing replaces a proposed name instead of lengthening it.
void select_on_entry(QWidget& field, const QEvent& focus_event) {
    const auto reason = static_cast<const QFocusEvent&>(focus_event).reason();
    // A mouse click sets the caret where the user wants it, and a closing popup should give back
    // the selection as it was.
    if (reason == Qt::MouseFocusReason || reason == Qt::PopupFocusReason) return;
    if (auto* edit = qobject_cast<QLineEdit*>(&field)) edit->selectAll();
}

void set_shown(QWidget& widget, bool shown) {
    // Showing a widget that no form has placed yet would open it as a window.
    if (widget.parentWidget() != nullptr) {
        widget.setVisible(shown);
    } else {
        // A new widget already counts as hidden. This flag tells Qt whether that was asked for: if
        // set, showing the parent later leaves the widget hidden; if cleared, the widget appears
        // with it.
        widget.setAttribute(Qt::WA_WState_ExplicitShowHide, !shown);
    }
}

}  // namespace

Widgets::Widgets(QWidget* widget, std::string_view name, std::string_view caption, Shape shape)
    : field(widget), label(shape == Shape::line || shape == Shape::block ? new QLabel : nullptr), shape(shape) {
    field->setObjectName(to_qt(name));
    field->installEventFilter(this);
    if (label) {
        // Plain text keeps a caption that looks like markup from being rendered as such.
        label->setTextFormat(Qt::PlainText);
        label->setBuddy(field);
    }
    set_caption(to_qt(caption));
}

Widgets::~Widgets() {
    // Muted first, so that events sent while the widgets are being destroyed run no handlers of a
    // control that is going away.
    muted = true;
    delete label.data();
    delete field.data();
}

QString Widgets::caption() const {
    if (label) return label->text();
    if (const auto* box = qobject_cast<QGroupBox*>(field)) return box->title();
    return field->property("text").toString();
}

void Widgets::set_caption(const QString& caption) {
    if (label) {
        label->setText(caption);
    } else if (auto* box = qobject_cast<QGroupBox*>(field)) {
        box->setTitle(caption);
    } else {
        // Going through the property serves buttons of different classes alike. On a widget that
        // declares no "text", Qt stores it as a dynamic property, which caption() reads back.
        field->setProperty("text", caption);
    }
}

void Widgets::fire(Event event) {
    if (muted) return;
    // During a change event the control is muted, so a handler that sets its own control does not
    // start another round. During other events it stays audible: a click handler that sets the
    // value still causes a change event.
    const QScopedValueRollback no_echo(muted, event == Event::change);
    // A form reacts to a name as it is typed or left; its run reads the dataset again and warns of it once.
    std::optional<WarningScope> reaction;
    if (event != Event::click && event != Event::double_click) reaction.emplace(WarningScope::Kind::filling_in);
    for (const Handler& handler : handlers[event]) guarded(handler);
}

void Widgets::change_at_once(const Handler& steps) {
    {
        // The old state comes back at the end of the block, before fire, which would otherwise
        // return at once. Inside an outer change_at_once that state is still muted, so nested
        // calls end in a single event. If a step throws, the flag is restored and no change is
        // announced.
        const QScopedValueRollback silence(muted, true);
        steps();
    }
    fire(Event::change);
}

bool Widgets::eventFilter(QObject*, QEvent* event) {
    if (!field || !field->isEnabled()) return false;
    const auto type = event->type();
    // Ahead of the muted test, because selecting the text is part of entering the field and not an
    // event for handlers.
    if (type == QEvent::FocusIn) select_on_entry(*field, *event);
    if (muted) return false;
    if (type == QEvent::FocusIn && moves_within_form(*event)) fire(Event::enter);
    if (type == QEvent::FocusOut && moves_within_form(*event)) fire(Event::exit);
    // Raw mouse events count as clicks just for controls on a labelled line. Others relay a signal
    // of their own, as a radio group does with idClicked.
    if (type == QEvent::MouseButtonRelease && shape == Shape::line) fire(Event::click);
    // The event is consumed if there is a handler; without one, the widget keeps its usual
    // reaction, such as selecting a word.
    if (type == QEvent::MouseButtonDblClick && shape == Shape::line && handlers.contains(Event::double_click)) {
        fire(Event::double_click);
        return true;
    }
    return false;
}

void set_minimum_columns(QWidget& widget, int columns) {
    widget.setMinimumWidth(columns * widget.fontMetrics().horizontalAdvance(u'x'));
}

QFont fixed_font() {
    QFont font("monospace");
    font.setStyleHint(QFont::Monospace);
    return font;
}

Control::Control(std::unique_ptr<Widgets> widgets) : widgets_(std::move(widgets)) {}
Control::~Control() = default;

void Control::set_name(std::string_view name) { widgets_->field->setObjectName(to_qt(name)); }
std::string Control::caption() const { return from_qt(widgets_->caption()); }
void Control::set_caption(std::string_view caption) { widgets_->set_caption(to_qt(caption)); }

Control& Control::echoes(std::string_view caption) {
    echo_caption_ = std::string(caption);
    return *this;
}

// Looked up at the time of the echo, so without a label of its own the line follows later changes
// of the caption.
std::string Control::echo_caption() const { return echo_caption_.value_or(caption()); }

void Control::echo(Log&) const {
    throw std::logic_error("The control " + from_qt(widgets_->field->objectName()) + " has no value to echo.");
}

Control& Control::hint(std::string_view text) {
    widgets_->field->setToolTip(to_qt(text));
    return *this;
}

// Asks for the control's own setting. QWidget::isEnabled would also say no when just a parent is
// disabled.
bool Control::enabled() const { return !widgets_->field->testAttribute(Qt::WA_ForceDisabled); }

void Control::set_enabled(bool enabled) {
    widgets_->field->setEnabled(enabled);
    if (widgets_->label) widgets_->label->setEnabled(enabled);
    for (Control* companion : widgets_->companions) companion->set_enabled(enabled);
}

bool Control::visible() const {
    // Tells what was asked for, not what is on screen: on a form not yet shown the field is
    // hidden, but without the explicit flag, so it counts as visible. After set_visible(false)
    // both hold and the answer is no.
    return !widgets_->field->isHidden() || !widgets_->field->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

void Control::set_visible(bool visible) {
    set_shown(*widgets_->field, visible);
    if (widgets_->label) set_shown(*widgets_->label, visible);
    for (Control* companion : widgets_->companions) companion->set_visible(visible);
}

void Control::focus() { widgets_->field->setFocus(); }

void Control::on_change(Handler handler) { widgets_->handlers[Event::change].push_back(std::move(handler)); }
void Control::on_click(Handler handler) { widgets_->handlers[Event::click].push_back(std::move(handler)); }
void Control::on_double_click(Handler handler) {
    widgets_->handlers[Event::double_click].push_back(std::move(handler));
}
void Control::on_enter(Handler handler) { widgets_->handlers[Event::enter].push_back(std::move(handler)); }
void Control::on_exit(Handler handler) { widgets_->handlers[Event::exit].push_back(std::move(handler)); }
void Control::on_activate(Handler handler) { widgets_->handlers[Event::activate].push_back(std::move(handler)); }

void Control::attach(Control& companion) {
    if (widgets_->field->parentWidget()) throw std::logic_error("A button attached after add() would never be shown.");
    // The address is kept, so the companion must live as long as this control is used.
    widgets_->companions.push_back(&companion);
    if (widgets_->shape != Shape::line) return;
    QWidget& button = *companion.widgets().field;
    button.setFixedWidth(button.sizeHint().height() + 6);
    // Without focus of its own the button is skipped by Tab, and clicking it does not make the
    // edit beside it fire its exit event.
    button.setFocusPolicy(Qt::NoFocus);
}

}  // namespace kovalt::ui
