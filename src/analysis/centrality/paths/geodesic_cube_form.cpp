/*
 * Builds a cube of shares with one level for each intermediate node, saves it and lists it. The
 * whole cube is held in memory and saved before the listing starts. The listing then goes level by
 * level, and `print_shares` writes a level as one line for each starting node.
 */
#include "analysis/centrality/paths/commands.h"
#include "dataset/input_checks.h"
#include "dataset/node_list_dataset.h"
#include "graph/geodesics.h"
#include "report/log.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// The lines carry no labels, so position tells the pair: the third number on the second line runs
// from node 2 to node 3.
void print_shares(Log& log, const tsmat& shares) {
    for (int from = 1; from <= shares.nr(); ++from) {
        std::string line;
        for (const float share : shares.row(from)) append_fixed(line, share, 6, 1);
        log.put(line);
    }
}

class TGeodesicCubeDlg final : public ui::Form {
public:
    TGeodesicCubeDlg() : Form(" Geodesic Cube", 4389) {
        add(group("Files", InputFn.hint("File containing data to be imported.").echoes("Input dataset: "),
                  OutputFn.hint("File to contain converted data.").echoes("Output dataset:")));
        OutputFn.follow(InputFn, "-gCube");
        OKBtn.set_caption("&Ok");
    }

private:
    void run() override {
        logfile log("GEODESIC CUBE");
        ui::echo(log, InputFn, OutputFn);
        log.lf();
        const tsmat3 cube = BuildGeodesicCube(load_square<tnodelist>(InputFn.text()));
        save_dataset(OutputFn.text(), cube);
        for (int via = 1; via <= cube.nm(); ++via) {
            checkpoint();
            log.println("Via node {}\n", via);
            print_shares(log, cube.level(via));
            log.lf();
        }
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input Network:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output network:", "GeodesicCube"};
};

}  // namespace

void ShowGeodesicCube() { ui::show<TGeodesicCubeDlg>(); }

}  // namespace kovalt
