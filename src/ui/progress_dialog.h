#pragma once

#include <string_view>

// The window " Computational Progress": a bar that follows checkpoint() over a memo that receives what the computation
// says with report_progress() (platform/progress.h).

namespace kovalt::ui {

/// Opens it, or leaves it open with its lines.
void show_progress_dialog();
void close_progress_dialog();
/// Does nothing while it is closed.
void add_progress_line(std::string_view line);

/// The progress window, open for the lifetime of this object.
class ProgressDialog {
public:
    ProgressDialog() { show_progress_dialog(); }
    ~ProgressDialog() { close_progress_dialog(); }
    ProgressDialog(const ProgressDialog&) = delete;
    ProgressDialog& operator=(const ProgressDialog&) = delete;
};

}  // namespace kovalt::ui
