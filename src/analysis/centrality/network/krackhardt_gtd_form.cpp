/*
 * Runs KrackhardtGTD on a square network and reports the measures ticked in the list. run loads
 * and checks the network and has checked_measures lay out the scores before the report starts,
 * which then prints the table and saves it.
 */
#include <array>

#include "analysis/centrality/network/commands.h"
#include "analysis/centrality/network/krackhardt_gtd.h"
#include "dataset/node_list_dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class Tkrackhardtgtddlg final : public ui::Form {
public:
    Tkrackhardtgtddlg() : Form("Krackhardt GTD") {
        add(group("Parameters", InputFn.button("inputfnspeedbutton"), outputfn.button("SpeedButton1"), CheckListBox1));
        outputfn.follow(InputFn, "-GTD");
        outputfn.notes_saved("GTD measures saved as dataset: ");
        require(InputFn);
    }

private:
    void run() override {
        logfile log("Krackhardt GTD Measures");
        ui::echo(log, InputFn, outputfn);
        log.lf();
        const auto network = load_dataset<tnodelist>(InputFn.text());
        // Rows and columns must be the same nodes, since the measures follow paths from one node
        // to the next.
        if (!network.IsSquare()) throw Error("Network dataset must be square.");
        const tsmat table = checked_measures(KrackhardtGTD(network));
        log.report([&] {
            DisplayMatrix(log, table, {.d = 4});
            log.lf();
            outputfn.save(log, table);
        });
    }

    tsmat checked_measures(const GtdMeasures& gtd) const {
        // The order must be that of the row labels below and of the items in CheckListBox1,
        // because a checked index picks both the value and its row.
        const std::array values{gtd.connectedness, gtd.hierarchy, gtd.efficiency, gtd.lub};
        // The table has four rows whatever is ticked; a measure that isn't ticked stays missing.
        tsmat table(4, 1, missing_as<float>);
        table.title = "Krackhardt GTD Measures";
        table.rdvn = {"Connectedness", "Hierarchy", "Efficiency", "LUB"};
        for (const int index : CheckListBox1.checked_indices()) table.fput(index + 1, 1, values[index]);
        return table;
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::OutputDataset outputfn{"outputfn", "Output dataset:", "GTD"};
    ui::CheckList CheckListBox1{
        "CheckListBox1", "Measures:", {"Connectedness", "Hierarchy", "Efficiency", "LUBedness"}, {0, 1, 2, 3}};
};

}  // namespace

void ShowKrackhardtGtd() { ui::show<Tkrackhardtgtddlg>(); }

}  // namespace kovalt
