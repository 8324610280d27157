/*
 * Lets the user pick two nodes of a network and lists the paths between them up to a length.
 * Choosing an input fills both node lists from the dataset's header, and the picks are held as
 * positions in those lists. `run` branches on the type of path; for lengths, `trace` loads the
 * whole network, checks the picks against it, settles the cutoff and hands over to
 * `TracePathsUpTo`.
 */
#include "analysis/centrality/paths/commands.h"
#include "analysis/centrality/paths/trace_paths.h"
#include "base/strings.h"
#include "core/label_ops.h"
#include "dataset/node_list_dataset.h"
#include "graph/distances.h"
#include "report/log.h"
#include "report/node_list_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The node that a list names, from 1.
int chosen_node(const ui::Choice& list, const tmat& network) {
    // The lists were filled from the header at an earlier time, so a position can be negative for
    // no choice or lie beyond the network now loaded.
    if (list.index() < 0 || list.index() >= network.nr()) throw Refusal("ERROR: Choose a From node and a To node.");
    return list.index() + 1;
}

class TTracePaths final : public ui::Form {
public:
    TTracePaths() : Form("Trace Paths", 4400) {
        add(InputFn.echoes("Input Network:"), FromNode, ToNode, row(PathType, group("Value of K:", pCutoff)));
        InputFn.on_change([this] { list_nodes(); });
        OKBtn.set_name("BitBtn1");
        OKBtn.set_caption("&Run");
        CancelBtn.set_caption("&Close");
    }

private:
    enum class Criterion { strength, length };

    void offer(const ui::Texts& nodes) {
        FromNode.set_items(nodes, 0);
        ToNode.set_items(nodes, 0);
    }

    void list_nodes() {
        // While the name matches no dataset, the lists stay as they are.
        if (!InputFn.exists()) return;
        const tsmat header = load_header(InputFn.text());
        const tstrvec labels = all_labels(header.rdvn, header.nr());
        if (header.IsSquare()) offer({labels.begin(), labels.end()});
    }

    void activate() override { InputFn.exists() ? list_nodes() : offer({}); }

    bool automatic() const { return EqualNoCase(pCutoff.text(), "auto"); }

    int typed_cutoff() const {
        constexpr double limit = std::numeric_limits<int>::max();
        // Text that is no number gives 0, which `TracePathsUpTo` reads as any length. The clamp
        // keeps the conversion within int: 1e12 becomes 2147483647.
        return to_cell<int>(std::clamp(pCutoff.real_or(0), -limit, limit));
    }

    void run() override {
        logfile log("Trace Paths");
        ui::echo(log, InputFn);
        log.report([&] {
            if (PathType.as<Criterion>() == Criterion::length) return trace(log);
            log.println("Type of paths: {}\n", automatic() ? "Strongest paths" : "Strength >= " + pCutoff.text());
            ShowMessage("Not yet implemented");
        });
    }

    void trace(Log& log) const {
        log.println("Type of paths: {}\n", automatic() ? "Shortest paths" : "Length <= " + pCutoff.text());
        const auto network = load_dataset<tnodelist>(InputFn.text());
        require_square(network);
        const int from = chosen_node(FromNode, network), to = chosen_node(ToNode, network);
        // In automatic mode the cutoff is the distance itself, so only shortest paths qualify; a
        // cutoff of -1 leaves no arcs and yields no path.
        const int cutoff = automatic() ? getdistance(network, from, to, -1) : typed_cutoff();
        log.println("Distance cutoff: {}\n", cutoff);

        tnodelist paths = TracePathsUpTo(network, from, to, cutoff);
        log.println("{} paths found.\n", paths.nr());
        if (paths.nr() == 0) return log.put("No paths found.");
        paths.title = "Selected Paths from " + FromNode.text() + " to " + ToNode.text();
        // The paths are rows of node numbers, so the network's row labels become the column
        // labels, one for each node.
        paths.cdvn = network.rdvn;
        displaypaths(log, paths);
    }

    ui::InputDataset InputFn{"InputFn", "Input Dataset:"};
    ui::ComboBox FromNode{"FromNode", "From node:"};
    ui::ComboBox ToNode{"ToNode", "To node:"};
    ui::RadioGroup PathType{"PathType",
                            "Type of paths desired:", ui::items_for<Criterion>("Avg Strength >= K", "Length <= K"), 1};
    ui::Edit pCutoff{"pCutoff", "", "Auto"};
};

}  // namespace

void ShowTracePaths() { ui::show<TTracePaths>(); }

}  // namespace kovalt
