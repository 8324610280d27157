#pragma once

#include <optional>
#include <string>

namespace kovalt {

/// Opens the suite's own plain-text editor, modeless.
void open_text_editor();

/// The dialog "Save Text File". Nothing if cancelled.
std::optional<std::string> ask_text_file_name();

}  // namespace kovalt
