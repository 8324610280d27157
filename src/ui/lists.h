#pragma once

#include "ui/choices.h"

namespace kovalt::ui {

/// A list of which one item is chosen.
class ListBox final : public Choice {
public:
    ListBox(std::string_view name, std::string_view caption, const Texts& items = {}, int index = -1);

    Texts items() const override;
    int index() const override;
    void set_index(int index) override;

private:
    void fill(const Texts& items) override;
};

/// Any number of several items, which count from 0.
class MultipleChoice : public Control {
public:
    Texts items() const;
    int count() const;
    /// Replaces the items; none is chosen.
    void set_items(const Texts& items);

    /// False outside the items.
    bool checked(int index) const;
    void set_checked(int index, bool checked);
    void set_all_checked(bool checked);
    /// In ascending order.
    std::vector<int> checked_indices() const;
    Texts checked_items() const;

    Handler memento() final;

protected:
    enum class Mark { tick, highlight };
    MultipleChoice(std::string_view name, std::string_view caption, const Texts& items, Mark mark);

private:
    Mark mark_;
};

class CheckList final : public MultipleChoice {
public:
    CheckList(std::string_view name, std::string_view caption, const Texts& items = {},
              std::initializer_list<int> checked = {});
};

/// A list in which the user highlights several items.
class MultiListBox final : public MultipleChoice {
public:
    MultiListBox(std::string_view name, std::string_view caption, const Texts& items = {})
        : MultipleChoice(name, caption, items, Mark::highlight) {}
};

}  // namespace kovalt::ui
