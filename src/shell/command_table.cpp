/*
 * Gathers the menus, buttons and unbound handlers into one table, flattens it into a list of rows
 * with their paths, and finds rows in that list by handler. Table and list are each built once, on
 * first use, the list from the table. The list points into the table, so the table's rows must
 * stay in place.
 */
#include "shell/command_table.h"

#include "base/strings.h"
#include "shell/menus/menus.h"

namespace kovalt {
namespace {

std::string without_accelerator(std::string_view caption) {
    std::string text;
    for (std::size_t at = 0; at < caption.size(); ++at) {
        // Skips the mark and takes the next character as it is: "&File" gives "File", and "A && B"
        // gives "A & B". A mark at the very end is kept.
        if (caption[at] == '&' && at + 1 < caption.size()) ++at;
        text += caption[at];
    }
    return text;
}

void list_menu(const std::vector<MenuItem>& items, const std::string& prefix, std::vector<ListedCommand>& list) {
    for (const auto& [command, sub_items] : items) {
        const std::string path = prefix + without_accelerator(command.caption);
        // A row without a handler is not listed, but its caption still leads the paths of the rows
        // under it.
        if (!command.handler.empty()) list.push_back({&command, path});
        list_menu(sub_items, path + " > ", list);
    }
}

std::vector<ListedCommand> list_commands(const CommandTable& table) {
    std::vector<ListedCommand> list;
    list_menu(table.menu_bar, "", list);
    for (const auto* rows : {&table.toolbar, &table.folder_panel, &table.unbound}) {
        for (const Command& command : *rows) list.push_back({&command, std::string(command.handler)});
    }
    return list;
}

}  // namespace

MenuItem::MenuItem(const Command& row) : command(row) {}

MenuItem menu(const Command& heading, std::initializer_list<MenuItem> items) {
    MenuItem opener(heading);
    opener.items = items;
    return opener;
}

MenuItem menu(std::string_view caption, std::initializer_list<MenuItem> items) { return menu(item(caption), items); }

const CommandTable& command_table() {
    static const CommandTable table{
        .menu_bar = {file_menu(), data_menu(), transform_menu(), tools_menu(), network_menu(), visualize_menu(),
                     options_menu(), help_menu()},
        .toolbar = toolbar_buttons(),
        .folder_panel = folder_buttons(),
        .unbound = unbound_handlers(),
    };
    return table;
}

const std::vector<ListedCommand>& all_commands() {
    static const std::vector<ListedCommand> list = list_commands(command_table());
    return list;
}

const Command* find_command(std::string_view handler) {
    // The first match wins, so where a menu row and a button share a handler, the menu row is
    // returned.
    for (const ListedCommand& row : all_commands()) {
        if (EqualNoCase(row.command->handler, handler)) return row.command;
    }
    return nullptr;
}

}  // namespace kovalt
