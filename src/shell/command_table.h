#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"

namespace kovalt {

// The one table of commands. Its rows are in menus/; the menu bar, the buttons, Repeat and the test driver read it.

using Action = void (*)();

enum class Icon { none, exit, workbook, grid, import, text, network, folder, home };

/// What becomes of `settings.LastDataset` once a command has returned.
enum class DatasetStep {
    none,
    /// The command leaves the name of its input there: see `ui::Dialog::hand_back`.
    keep,
    clear,
};

/// One row: a menu item, a button, or a handler that is only reached by its name.
struct Command {
    std::string_view caption;
    /// The name by which it is run from the Recent Commands box and by the test driver.
    std::string_view handler;
    /// Without one the row is greyed out.
    Action action = nullptr;
    std::string_view shortcut;
    std::string_view hint_text;
    /// What it adds to the Recent Commands box, if anything.
    std::string_view recorded;
    /// The option that its check mark shows.
    bool Settings::*option = nullptr;
    Icon icon = Icon::none;
    DatasetStep dataset_step = DatasetStep::none;
    /// While it runs, `settings.LastMenuDataset` stands in for `settings.LastDataset`.
    bool on_menu_dataset = false;
    bool visible = true;
    bool is_separator = false;

    constexpr Command key(std::string_view keys) const { return with(&Command::shortcut, keys); }
    constexpr Command hint(std::string_view text) const { return with(&Command::hint_text, text); }
    constexpr Command hidden() const { return with(&Command::visible, false); }
    constexpr Command shows(bool Settings::*flag) const { return with(&Command::option, flag); }
    constexpr Command records(std::string_view name) const { return with(&Command::recorded, name); }
    constexpr Command records() const { return records(handler); }
    constexpr Command keeps_dataset() const { return with(&Command::dataset_step, DatasetStep::keep); }
    constexpr Command clears_dataset() const { return with(&Command::dataset_step, DatasetStep::clear); }
    constexpr Command uses_menu_dataset() const { return with(&Command::on_menu_dataset, true); }

private:
    template <class T>
    constexpr Command with(T Command::*field, T value) const {
        Command changed = *this;
        changed.*field = value;
        return changed;
    }
};

/// A row of a menu, with the rows of the sub-menu that it opens.
struct MenuItem {
    MenuItem(const Command& row);

    Command command;
    std::vector<MenuItem> items;
};

struct CommandTable {
    std::vector<MenuItem> menu_bar;
    std::vector<Command> toolbar;
    std::vector<Command> folder_panel;
    std::vector<Command> unbound;
};

const CommandTable& command_table();

struct ListedCommand {
    const Command* command;
    /// Such as "Network > Centrality and Power > Degree"; for a row outside the menus, its handler.
    std::string path;
};

/// Every row that has a handler, in the table's order.
const std::vector<ListedCommand>& all_commands();

/// The row with this handler, case ignored, or null.
const Command* find_command(std::string_view handler);

}  // namespace kovalt
