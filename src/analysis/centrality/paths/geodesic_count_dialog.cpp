/*
 * Counts the shortest paths between the nodes of each matrix in a dataset. `run` takes the
 * matrices one at a time and passes them to `report_counts`, which prints the counts and hands
 * them back; `save_counts` then writes them all to one dataset. Nothing is saved until the last
 * matrix is counted, because the cell type has to suit the largest count among them.
 */
#include "analysis/centrality/paths/commands.h"
#include "dataset/input_checks.h"
#include "dataset/older_matrix.h"
#include "graph/geodesics.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

tdmat report_counts(Log& log, simatrix network) {
    if (std::ranges::any_of(network.cells(), [](int cell) { return cell > 1; }))
        log.put("WARNING: All values greater than 1 have been recoded to 1.");
    // The graph and the labels must be taken before `network` is emptied below; the counts need
    // nothing else of it.
    const Graph ties(network);
    tsmat labels;
    labels.copydef(network);
    network = simatrix();  // room for the counts
    tdmat counts = geodesic_counts(ties);
    counts.copylabels(labels);
    counts.setnm(labels.nm());
    counts.title = "# of Geodesic Paths";
    print_unless_large(log, counts, {Measured::rows}, {}, [&] { display(log, counts, {.d = 0}); });
    return counts;
}

/// As small integers, unless some count is too large for those.
void save_counts(const std::string& name, const std::vector<tdmat>& matrices) {
    const bool small = std::ranges::all_of(matrices, [](const tdmat& counts) {
        return std::ranges::all_of(counts.cells(), [](double count) { return count <= INT16_MAX; });
    });
    // One cell type serves the whole dataset: a single count of 32768 in one matrix turns all of
    // them from small integers to `singledt`.
    DatasetWriter writer(name, older_conventions(small ? datatype::smallintdt : datatype::singledt));
    for (const tdmat& counts : matrices) writer.append(counts);
    writer.finish();
}

class TGeoCountDlg final : public ui::Dialog {
public:
    TGeoCountDlg() : Dialog(" Number of Geodesics", 4388) {
        InputFn.echoes("Input dataset: ");
        add(InputFn, OutputFn);
        OutputFn.notes_saved("Output matrix of geodesic counts saved as dataset ");
        hand_back(InputFn);
    }

private:
    void run() override {
        logfile log("# of geodesic paths between pairs of points");
        ui::echo(log, InputFn);
        log.lf();
        auto network = open_square<simatrix>(InputFn.text());
        warn_unless_binary(InputFn.text());

        std::vector<tdmat> counts;
        // `report_counts` owns the matrix it is given and so can release it early.
        for ([[maybe_unused]] const int k : network.matrices())
            counts.push_back(report_counts(log, network.take_matrix()));
        save_counts(OutputFn.text(), counts);
        OutputFn.saved(log);
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Filename:", "GeodesicsCount"};
};

}  // namespace

void RunGeodesicCount() { ui::show<TGeoCountDlg>(); }

}  // namespace kovalt
