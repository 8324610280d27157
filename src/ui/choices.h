#pragma once

#include <initializer_list>

#include "base/enum_count.h"
#include "base/keywords.h"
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

    /// The choice as an enum class whose values are in the order of the items, or as its index. Throws Error if none
    /// is chosen, and std::logic_error, whatever is chosen, if the enum has another number of values than the items.
    template <class Enum>
    Enum as() const {
        if constexpr (std::is_enum_v<Enum>) {
            static_assert(ScopedEnum<Enum> && enum_count<Enum> > 0,
                          "A choice reads as an enum class whose values count up from 0, one for each item.");
            require_count(enum_count<Enum>);
        } else {
            static_assert(std::is_integral_v<Enum>, "A choice reads as an enum class or as its index.");
        }
        return static_cast<Enum>(required_index());
    }

    /// The value given for the chosen item, when the items stand for some values of a larger enum or for values of
    /// another kind. Throws as as() does.
    template <class Value>
    Value as_one_of(std::initializer_list<Value> values) const {
        require_count(static_cast<int>(values.size()));
        return values.begin()[required_index()];
    }

    Handler memento() override;

protected:
    using TextControl::TextControl;
    virtual void fill(const Texts& items) = 0;
    int find(std::string_view text) const;

private:
    int required_index() const;
    void require_count(int values) const;
};

/// The items of a choice that reads as `Enum`: a list that has too few or too many does not compile.
template <ScopedEnum Enum>
Texts items_for(std::convertible_to<std::string_view> auto... texts) {
    static_assert(sizeof...(texts) == enum_count<Enum>, "There is one item for each value of the enum.");
    return {std::string(texts)...};
}

class RadioGroup : public Choice {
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

/// An editable combo box whose text is read as the older dialogs read what users type: by the first row of a keyword
/// table whose patterns match it, so that "k" or "KATZ" is as good as the item "Katz".
template <class Value>
class KeywordCombo final : public EditableComboBox {
public:
    /// The patterns are in the table's own order, which need not be that of the items.
    KeywordCombo(std::string_view name, std::string_view caption, const Texts& items, std::string_view text,
                 std::vector<Keyword<Value>> keywords)
        : EditableComboBox(name, caption, items, text), keywords_(std::move(keywords)) {}

    /// Nothing for a text that no pattern matches.
    std::optional<Value> read() const { return find_keyword<Value>(text(), keywords_); }

private:
    std::vector<Keyword<Value>> keywords_;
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
