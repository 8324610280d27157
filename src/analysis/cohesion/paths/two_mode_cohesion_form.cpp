/*
 * Computes the two-mode cohesion measures for the matrices of a dataset and reports them as one
 * table. The constructor lays out the form and lets the output name follow the input name; run
 * opens the log, echoes both names and passes control to analyse. There each matrix fills one row
 * of the table, which is saved first and then labelled for display, printed and followed by the
 * notes.
 */
#include "analysis/cohesion/paths/commands.h"
#include "analysis/cohesion/paths/two_mode_cohesion.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr std::string_view notes =
    "NOTE: If fragmentation is > 0, the graph is disconnected. All measures based on lengths of geodesics are "
    "computed within components.\n\n"
    "Density is the number of ties divided by n*m, where these no. of rows and cols in matrix.\n"
    "Avg Dist is the average geodesic path length in the bipartite graph, within components.\n"
    "Radius is the smallest eccentricity in the bipartite graph, within components.\n"
    "Diameter is the length of the longest geodesic in the bipartite graph, within components.\n"
    "Transitivity is the no. of quadruples with 4 legs divided by no. with 3 or more legs, in bipartite graph.\n"
    "Norm Dist is Avg Dist divided into minimum possible in bipartite graph of given node-set sizes.";

class TTwoModeCohesion final : public ui::Form {
public:
    TTwoModeCohesion() : Form(" 2-Mode Cohesion") {
        add(ifn.button("SpeedButton1").echoes("Input dataset: "), ofn.button("SpeedButton2"), Note, ProgressBar1);
        ofn.follow(ifn, "-2coh");
        ProgressBar1.on_activate([] { ui::ProgressBar::show_fraction(0); });
    }

private:
    void run() override {
        logfile log("2-Mode Cohesion");
        ui::echo(log, ifn, ofn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        tsmatds incidence = open_dataset(ifn.text());
        tsmat results(incidence.nm(), 7);
        // These names, the width of 7 and the order of the values in row must stay in step, since
        // values and columns are matched by position alone.
        for (const char* name :
             {"Density", "Avg Dist", "Radius", "Diameter", "Fragmentation", "Transitivity", "Norm Dist"}) {
            results.cdvn.append(name);
        }
        results.rdvn = incidence.mdvn;
        for (const int k : incidence.matrices()) {
            // No matrix number is passed: the call measures whichever matrix the loop has made
            // current in incidence.
            const TwoModeCohesion m = two_mode_cohesion(incidence);
            const double row[] = {m.density,      m.average_distance,   m.radius, m.diameter, m.fragmentation,
                                  m.transitivity, m.normalized_distance};
            // The array counts from 0 and the table from 1, so row[0], the density, goes to column
            // 1.
            for (int j = 1; j <= 7; ++j) results(k, j) = static_cast<float>(row[j - 1]);
            ui::ProgressBar::show_fraction(static_cast<double>(k) / incidence.nm());
        }
        results.title = "2-Mode Cohesion Measures for " + BaseFileName(ifn.text()) + " dataset.";
        save_dataset(ofn.text(), results);
        // Coming after the save, this fills blank names for the report while the saved dataset
        // keeps them blank. An unnamed second matrix is shown as "Matrix 2".
        for (int k = 1; k <= results.rdvn.n(); ++k) {
            if (results.rdvn[k].empty()) results.rdvn[k] = "Matrix " + std::to_string(k);
        }
        DisplayMatrix(log, results, {.w = 10});
        log.put(notes);
    }

    ui::InputDataset ifn{"ifn", "Input 2-mode incidence matrix:"};
    ui::OutputDataset ofn{"ofn", "Output cohesion measures:"};
    ui::Label Note{"Label3", "Note: This routine is intended for binary data."};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowTwoModeCohesion() { ui::show<TTwoModeCohesion>(); }

}  // namespace kovalt
