#pragma once

#include <functional>
#include <string_view>

namespace kovalt::ui {

/// Adds a line to the main window's memo. Without a main window the line is dropped.
void add_to_main_memo(std::string_view line);

/// How the main window receives those lines; an empty function disconnects it.
void connect_main_memo(std::function<void(std::string_view)> receiver);

}  // namespace kovalt::ui
