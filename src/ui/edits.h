#pragma once

#include <optional>

#include "ui/control.h"

namespace kovalt::ui {

/// A control that shows one line of text, and the ways of reading that as a number.
class TextControl : public Control {
public:
    virtual std::string text() const = 0;
    /// The echo caption and the text.
    void echo(Log& log) const override;
    bool empty() const { return text().empty(); }

    std::optional<int> try_integer() const;
    int integer_or(int otherwise) const { return try_integer().value_or(otherwise); }
    /// Throws Error "Not a valid integer: ...".
    int integer() const;

    /// Plain numbers only.
    std::optional<double> try_real() const;
    double real_or(double otherwise) const { return try_real().value_or(otherwise); }
    /// Throws Error "Not a valid floating point value: ...".
    double plain_real() const;
    /// The same, but a text that means missing (empty, "NA", "?") is 1E38.
    double real() const;

protected:
    using Control::Control;
};

/// How much of an input's name an output's name starts from.
enum class Stem {
    /// BaseFileName: no folder, no extension.
    bare,
    /// StripExtension: the folder stays.
    with_folder,
    as_typed,
};

class Edit : public TextControl {
public:
    Edit(std::string_view name, std::string_view caption, std::string_view text = {});

    std::string text() const final;
    /// The caret goes to the end.
    void set_text(std::string_view text);
    void set_integer(long long value) { set_text(std::to_string(value)); }
    void select_all();
    void set_read_only(bool read_only);

    /// From now on every change of `input` puts its name, followed by `suffix`, into this edit.
    void follow(Edit& input, std::string_view suffix, Stem stem = Stem::bare);

    Handler memento() override;
};

/// Proposes a new seed in 1..highest whenever its form is shown, reseeding the system generator from the clock.
class SeedEdit final : public Edit {
public:
    SeedEdit(std::string_view name, std::string_view caption, int highest = 1000);
};

class SpinEdit final : public TextControl {
public:
    SpinEdit(std::string_view name, std::string_view caption, int value, int lowest, int highest);

    std::string text() const override { return std::to_string(value()); }
    int value() const;
    void set_value(int value);
    void set_range(int lowest, int highest);

    Handler memento() override;
};

/// Several lines of text, unwrapped.
class Memo : public Control {
public:
    explicit Memo(std::string_view name, std::string_view caption = {}, const Texts& lines = {});

    Texts lines() const;
    void set_lines(const Texts& lines);
    void add_line(std::string_view line);
    void clear() { set_lines({}); }
    void set_read_only(bool read_only);
    /// For tables and reports.
    void use_fixed_font();

    Handler memento() override;
};

}  // namespace kovalt::ui
