#pragma once

#include <initializer_list>

#include "shell/command_table.h"

namespace kovalt {

// The words in which the command table is written. To connect a command, include its folder's commands.h and put its
// entry point in place of `unbuilt`.

inline constexpr Action unbuilt = nullptr;
/// For a row whose only effects, if any, are those written after it.
inline void nothing() {}

constexpr Command item(std::string_view caption, std::string_view handler = {}, Action action = unbuilt) {
    return {.caption = caption, .handler = handler, .action = action};
}

constexpr Command button(Icon icon, std::string_view hint, std::string_view handler, Action action) {
    return {.handler = handler, .action = action, .hint_text = hint, .icon = icon};
}

constexpr Command handler(std::string_view name, Action action) { return item({}, name, action).hidden(); }

inline constexpr Command separator{.is_separator = true};

MenuItem menu(const Command& heading, std::initializer_list<MenuItem> items);
MenuItem menu(std::string_view caption, std::initializer_list<MenuItem> items);

MenuItem file_menu();
MenuItem data_menu();
MenuItem transform_menu();
MenuItem tools_menu();
MenuItem network_menu();
MenuItem visualize_menu();
MenuItem options_menu();
MenuItem help_menu();
std::vector<Command> toolbar_buttons();
std::vector<Command> folder_buttons();
std::vector<Command> unbound_handlers();

}  // namespace kovalt
