/*
 * Keeps at most one progress window, which is made when first shown, reused while it is open and
 * destroyed on closing. The other functions find it through `window`, and lines that come while
 * there is none are dropped.
 */
#include "ui/progress_dialog.h"

#include <QDialog>
#include <QVBoxLayout>

#include "platform/processor.h"
#include "ui/desktop.h"
#include "ui/displays.h"
#include "ui/edits.h"
#include "ui/waiting_window.h"
#include "ui/widgets.h"

namespace kovalt::ui {
namespace {

class TProgressDlg final : public QDialog {
public:
    // As a child of the open form it is not blocked by it, and does not outlive it.
    TProgressDlg() : QDialog(front_window(), waiting_window_flags) {
        setObjectName("TProgressDlg");
        setWindowTitle(" Computational Progress");
        // The form in use keeps the keyboard when this window appears.
        setAttribute(Qt::WA_ShowWithoutActivating);
        Memo1.set_read_only(true);
        auto* page = new QVBoxLayout(this);
        page->addWidget(ProgressBar1.widgets().field);
        page->addWidget(Memo1.widgets().field);
        resize(520, 320);
    }

    ProgressBar ProgressBar1;
    Memo Memo1{"Memo1"};
};

// Becomes null by itself when the window is destroyed, also when its parent form deletes it.
QPointer<TProgressDlg> window;

}  // namespace

void show_progress_dialog() {
    if (!window) window = new TProgressDlg;
    window->show();
    repaint_windows();
}

void close_progress_dialog() {
    // Deleting null does nothing, so closing twice is harmless; the next showing makes a new
    // window with an empty memo.
    delete window.data();
    clear_upper_vector_registers();
}

void add_progress_line(std::string_view line) {
    if (!window) return;
    window->Memo1.add_line(line);
    repaint_windows();
}

}  // namespace kovalt::ui
