/*
 * Creates the Qt widgets behind the display controls and reaches them again through field.
 * Progress bars enter a shared list when built and leave it when destroyed, so one static call can
 * move them without knowing their forms.
 */
#include "ui/displays.h"

#include <QGroupBox>
#include <QProgressBar>
#include <QTabWidget>
#include <algorithm>

#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

constexpr std::size_t longest_unwrapped = 60;
constexpr int bar_steps = 1000;

std::vector<ProgressBar*> bars;

}  // namespace

Label::Label(std::string_view name, std::string_view caption)
    : Control(make_widgets<QLabel>(name, caption, Shape::captioned)) {
    auto& label = field<QLabel>(*this);
    label.setTextFormat(Qt::PlainText);
    // The size counts bytes: a caption of 60 stays on one line, one of 61 wraps.
    label.setWordWrap(caption.size() > longest_unwrapped);
    if (label.wordWrap()) set_minimum_columns(label, 40);
}

ProgressBar::ProgressBar(std::string_view name) : Control(make_widgets<QProgressBar>(name, {}, Shape::line)) {
    auto& bar = field<QProgressBar>(*this);
    bar.setRange(0, bar_steps);
    bar.setValue(0);
    bar.setTextVisible(false);
    bars.push_back(this);
}

ProgressBar::~ProgressBar() { std::erase(bars, this); }

void ProgressBar::show_fraction(double fraction) {
    // The fraction is clamped, then cut down to a whole step: 0.2567 gives 256, and 1.7 gives
    // 1000.
    const int steps = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * bar_steps);
    for (const ProgressBar* control : bars) {
        auto& bar = field<QProgressBar>(*control);
        // A bar that is not visible is emptied, so progress from an earlier run does not linger in
        // it.
        bar.setValue(bar.isVisible() ? steps : 0);
    }
}

GroupBox::GroupBox(std::string_view name, std::string_view caption)
    : Control(make_widgets<QGroupBox>(name, caption, Shape::captioned)) {}

Tabs::Tabs(std::string_view name) : Control(make_widgets<QTabWidget>(name, {}, Shape::captioned)) {
    widgets().relay(field<QTabWidget>(*this), &QTabWidget::currentChanged, Event::change);
}

int Tabs::index() const { return field<QTabWidget>(*this).currentIndex(); }
void Tabs::set_index(int index) { field<QTabWidget>(*this).setCurrentIndex(index); }

}  // namespace kovalt::ui
