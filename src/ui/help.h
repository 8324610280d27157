#pragma once

namespace kovalt::ui {

/// Opens the help file with the desktop's opener; a web page opens at the topic's number. Throws Error if it cannot.
void show_help(int topic);

}  // namespace kovalt::ui
