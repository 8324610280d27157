#pragma once

#include "ui/edits.h"

namespace kovalt::ui {

/// One of several items. Items count from 0; -1 is none.
class Choice : public TextControl {
public:
    virtual Texts items() const = 0;
    int count() const { return static_cast<int>(items().size()); }
    /// Replaces the items and chooses one.
    void set_items(const Texts& items, int index = -1);

    virtual int index() const = 0;
    /// An index outside the items chooses none.
    virtual void set_index(int index) = 0;
    /// The text of the chosen item, or empty.
    std::string text() const override;
    /// Chooses the item with this text, case ignored, or none.
    void select(std::string_view text) { set_index(find(text)); }

    /// The choice as an enumeration whose values are in the order of the items. Throws Error if there is none.
    template <class Enum>
    Enum as() const {
        return static_cast<Enum>(required_index());
    }

    Handler memento() override;

protected:
    using TextControl::TextControl;
    virtual void fill(const Texts& items) = 0;
    int find(std::string_view text) const;

private:
    int required_index() const;
};

class RadioGroup final : public Choice {
public:
    RadioGroup(std::string_view name, std::string_view caption, const Texts& items, int index = 0);

    Texts items() const override;
    int index() const override;
    void set_index(int index) override;
    void set_item_enabled(int index, bool enabled);
    /// Renames one item, keeping the choice.
    void set_item_caption(int index, std::string_view caption);
    /// Lays the items out in several columns, down the first and then the next.
    RadioGroup& columns(int count);

private:
    void fill(const Texts& items) override;

    int columns_ = 1;
};

/// A drop-down list.
class ComboBox : public Choice {
public:
    ComboBox(std::string_view name, std::string_view caption, const Texts& items = {}, int index = 0);

    Texts items() const final;
    int index() const override;
    void set_index(int index) override;

private:
    void fill(const Texts& items) final;
};

/// A drop-down list that also takes any text. Its index is that of the item which the text spells, case ignored.
class EditableComboBox : public ComboBox {
public:
    EditableComboBox(std::string_view name, std::string_view caption, const Texts& items = {},
                     std::string_view text = {});

    int index() const final;
    void set_index(int index) final;
    std::string text() const final;
    void set_text(std::string_view text);

    Handler memento() final;
};

enum class FirstItem { yes, no };
/// "YES" and "NO", or the list's own item.
enum class AnswerShown { in_capitals, as_item };

/// Offers "Yes" and "No". `text` is what it shows at first, such as "NO".
class YesNoCombo final : public EditableComboBox {
public:
    YesNoCombo(std::string_view name, std::string_view caption, std::string_view text,
               FirstItem first = FirstItem::yes);

    /// Whether the text is a word for yes.
    bool yes() const;
    /// The same, with a warning for a text that is neither yes nor no. The list is left showing the answer.
    bool settle(AnswerShown shown = AnswerShown::in_capitals);
};

}  // namespace kovalt::ui
