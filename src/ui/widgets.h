#pragma once

#include <QLabel>
#include <QPointer>
#include <map>
#include <memory>
#include <vector>

#include "ui/control.h"
#include "ui/qt_text.h"

// The Qt side of a control. Only the forms layer and real windows include this.

namespace kovalt::ui {

enum class Event { change, click, double_click, enter, exit, activate };

enum class Shape {
    /// One line, with the label to its left.
    line,
    /// Takes any height, with the label above it.
    block,
    /// Shows its caption itself and fills the width.
    captioned,
    /// Shows its caption itself and keeps its size.
    button,
};

/// Properties that are true of the fields in which input datasets, or an output dataset, are named. They let a test
/// fill in a form that it knows nothing about.
inline constexpr char names_input_dataset[] = "namesInputDataset";
inline constexpr char names_output_dataset[] = "namesOutputDataset";

struct Widgets final : QObject {
    /// Takes ownership of `widget`.
    Widgets(QWidget* widget, std::string_view name, std::string_view caption, Shape shape);
    ~Widgets() override;

    QString caption() const;
    void set_caption(const QString& caption);

    void fire(Event event);
    /// Fires `event` whenever `sender` emits `signal`.
    template <class Sender, class Signal>
    void relay(const Sender& sender, Signal signal, Event event) {
        connect(&sender, signal, this, [this, event] { fire(event); });
    }
    /// Makes a change of several steps, with one change event at its end.
    void change_at_once(const Handler& steps);

    const QPointer<QWidget> field;
    const QPointer<QLabel> label;
    const Shape shape;
    std::vector<Control*> companions;
    std::map<Event, std::vector<Handler>> handlers;
    bool muted = false;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

template <class Field>
std::unique_ptr<Widgets> make_widgets(std::string_view name, std::string_view caption, Shape shape) {
    return std::make_unique<Widgets>(new Field, name, caption, shape);
}

template <class Field>
Field& field(const Control& control) {
    return static_cast<Field&>(*control.widgets().field);
}

/// Makes room for so many average characters.
void set_minimum_columns(QWidget& widget, int columns);
/// The font of reports.
QFont fixed_font();

}  // namespace kovalt::ui
