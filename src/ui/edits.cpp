/*
 * Reads one-line controls as numbers and passes plain strings, numbers and lines to and from Qt's
 * edit, spin and memo widgets. The number readings go through the virtual text(), so a spin box is
 * parsed from its decimal text just as an edit is. Constructors put in the first value before they
 * relay the widget's change signal, so handlers hear only of later changes. A memento captures the
 * content when it is called, and the handler it returns puts that content back.
 */
#include "ui/edits.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <algorithm>
#include <limits>

#include "base/number_text.h"
#include "base/random.h"
#include "base/values.h"
#include "platform/error.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

// For "data/run.csv", bare gives "run", with_folder gives "data/run", and as_typed leaves the name
// whole.
std::string stem_of(const std::string& name, Stem stem) {
    if (stem == Stem::bare) return BaseFileName(name);
    return stem == Stem::with_folder ? StripExtension(name) : name;
}

}  // namespace

void TextControl::echo(Log& log) const { log.putstr(echo_caption(), text()); }

std::optional<int> TextControl::try_integer() const { return parse_integer(text()); }
std::optional<double> TextControl::try_real() const { return parse_real(text()); }

int TextControl::integer() const {
    if (const auto value = try_integer()) return *value;
    throw Error("Not a valid integer: " + text());
}

double TextControl::plain_real() const {
    if (const auto value = try_real()) return *value;
    throw Error("Not a valid floating point value: " + text());
}

// Missing is tested first, because plain_real throws on a text that is no plain number.
double TextControl::real() const { return IsMissingText(text()) ? missing : plain_real(); }

Edit::Edit(std::string_view name, std::string_view caption, std::string_view text)
    : TextControl(make_widgets<QLineEdit>(name, caption, Shape::line)) {
    auto& edit = field<QLineEdit>(*this);
    // This must come before set_text, as Qt cuts a text to the limit in force, by default 32767
    // characters.
    edit.setMaxLength(std::numeric_limits<int>::max());  // a selection may list many thousand positions
    // Four columns more than the text, within 8 to 44: an empty text gets 8, one of 10 gets 14,
    // one of 100 gets 44.
    set_minimum_columns(edit, std::clamp(static_cast<int>(text.size()) + 4, 8, 44));
    set_text(text);
    widgets().relay(edit, &QLineEdit::textChanged, Event::change);
}

std::string Edit::text() const { return from_qt(field<QLineEdit>(*this).text()); }
void Edit::set_text(std::string_view text) { field<QLineEdit>(*this).setText(to_qt(text)); }
void Edit::select_all() { field<QLineEdit>(*this).selectAll(); }
void Edit::set_read_only(bool read_only) { field<QLineEdit>(*this).setReadOnly(read_only); }

void Edit::follow(Edit& input, std::string_view suffix, Stem stem) {
    // The suffix is copied because the view may not outlive this call, but both edits are held by
    // address and must exist whenever the input changes. Text typed here is overwritten at the
    // input's next change.
    input.on_change(
        [this, &input, suffix = std::string(suffix), stem] { set_text(stem_of(input.text(), stem) + suffix); });
}

Handler Edit::memento() {
    return [this, was = text()] { set_text(was); };
}

SeedEdit::SeedEdit(std::string_view name, std::string_view caption, int highest) : Edit(name, caption) {
    on_activate([this, highest] {
        SystemRandomize();
        set_integer(SystemRandomInRange(1, highest));
    });
}

SpinEdit::SpinEdit(std::string_view name, std::string_view caption, int value, int lowest, int highest)
    : TextControl(make_widgets<QSpinBox>(name, caption, Shape::line)) {
    // The range goes first: a new QSpinBox allows 0 to 99, so a value of 500 set before it would
    // become 99.
    set_range(lowest, highest);
    set_value(value);
    widgets().relay(field<QSpinBox>(*this), &QSpinBox::valueChanged, Event::change);
}

int SpinEdit::value() const { return field<QSpinBox>(*this).value(); }
void SpinEdit::set_value(int value) { field<QSpinBox>(*this).setValue(value); }
void SpinEdit::set_range(int lowest, int highest) { field<QSpinBox>(*this).setRange(lowest, highest); }

Handler SpinEdit::memento() {
    return [this, was = value()] { set_value(was); };
}

Memo::Memo(std::string_view name, std::string_view caption, const Texts& lines)
    : Control(make_widgets<QPlainTextEdit>(name, caption, Shape::block)) {
    auto& memo = field<QPlainTextEdit>(*this);
    memo.setLineWrapMode(QPlainTextEdit::NoWrap);
    memo.setTabChangesFocus(true);
    set_minimum_columns(memo, 40);
    set_lines(lines);
    widgets().relay(memo, &QPlainTextEdit::textChanged, Event::change);
}

Texts Memo::lines() const {
    QStringList all = field<QPlainTextEdit>(*this).toPlainText().split(u'\n');
    // The split yields at least one string, so last() is valid. An empty memo gives no lines, and
    // "a\nb\n" gives two; only one empty string is dropped, so blank lines before it stay.
    if (all.last().isEmpty()) all.removeLast();
    return from_qt(all);
}

void Memo::set_lines(const Texts& lines) { field<QPlainTextEdit>(*this).setPlainText(to_qt(lines).join(u'\n')); }
void Memo::add_line(std::string_view line) { field<QPlainTextEdit>(*this).appendPlainText(to_qt(line)); }
void Memo::set_read_only(bool read_only) { field<QPlainTextEdit>(*this).setReadOnly(read_only); }
void Memo::use_fixed_font() { widgets().field->setFont(fixed_font()); }

Handler Memo::memento() {
    return [this, were = lines()] { set_lines(were); };
}

}  // namespace kovalt::ui
