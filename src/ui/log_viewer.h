#pragma once

#include <functional>
#include <string>

class QWidget;

// The window "Output Log File": a text file in a fixed-width font, unwrapped, with saving, printing and the clipboard.

namespace kovalt {
class TextWriter;
}  // namespace kovalt

namespace kovalt::ui {

/// Opens it modeless; `place`, if given, puts it where it is to open before it is shown.
QWidget& open_log_viewer(const std::string& path, const std::function<void(QWidget&)>& place = {});
/// Shows it modally, captioned with the file's name.
void show_text_file(const std::string& path);
/// Shows what `file`, closed, wrote with keep_written, modally and captioned with its name: what was written, whatever
/// stands at the name since. Nothing for a device.
void show_written_file(TextWriter& file);
/// Opens it modeless, captioned with the file's name: for documents that the desktop cannot open.
void open_text_viewer(const std::string& path);

}  // namespace kovalt::ui
