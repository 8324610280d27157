#include "analysis/positions/clustering/commands.h"
#include "ui/form.h"
#include "viewers/picture_review.h"

namespace kovalt {
namespace {

class TReloadDendrogramDlg final : public ui::Dialog {
public:
    TReloadDendrogramDlg() : Dialog("Review Dendrogram / Tree Diagram") {
        add(InputFn);
        HelpBtn.set_visible(false);
    }

private:
    // Each showing starts without a name, also after a file that was no picture.
    void activate() override { InputFn.set_text(""); }

    void run() override {
        if (!ShowDendrogramPicture(InputFn.text())) ask_again();
    }

    ui::InputFile InputFn{
        "InputFn", "Input bitmap file name:", "", {.filter = "Bitmap files|*.bmp", .default_extension = ".bmp"}};
};

}  // namespace

void ReviewDendrogramPicture() { TReloadDendrogramDlg().show(); }

}  // namespace kovalt
