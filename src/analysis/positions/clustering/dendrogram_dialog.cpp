/*
 * Asks for a dataset and hands its name to ShowDendrogram, with one dialog class serving both the
 * dendrogram and the tree diagram.
 */
#include "analysis/positions/clustering/commands.h"
#include "ui/form.h"
#include "viewers/dendrogram.h"

namespace kovalt {
namespace {

class TDendrogramDlg final : public ui::Dialog {
public:
    explicit TDendrogramDlg(DiagramKind kind) : Dialog("Dendrogram / Tree Diagram"), kind_(kind) {
        add(InputFn);
        HelpBtn.set_visible(false);
        ask_again_after_error();
    }

private:
    void run() override { ShowDendrogram(InputFn.text(), kind_); }

    // Set by the command that opens the dialog; the user can't change it there.
    DiagramKind kind_;
    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
};

}  // namespace

void DrawDendrogram() { TDendrogramDlg(DiagramKind::dendrogram).show(); }
void DrawTreeDiagram() { TDendrogramDlg(DiagramKind::tree).show(); }

}  // namespace kovalt
