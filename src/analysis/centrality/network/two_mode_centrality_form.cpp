/*
 * Loads a 2-mode network, scores both modes and writes one dataset and one table for each. The
 * proposed output names follow the input name, each with its own ending. `analyse` computes both
 * tables before it saves, and saves both before it prints, so a failure in the calculation comes
 * before anything is written.
 */
#include "analysis/centrality/network/commands.h"
#include "analysis/centrality/network/two_mode_centrality.h"
#include "dataset/node_list_dataset.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TTwoModeCentrality final : public ui::Form {
public:
    TTwoModeCentrality() : Form(" 2-Mode Centrality") {
        add(group("Files", ifn.button("SpeedButton1").echoes("Input dataset: "),
                  rfn.button("SpeedButton2").echoes("Output ROW measures:"),
                  cfn.button("SpeedButton3").echoes("Output COLUMN measures:")));
        // The note is only advice: `analyse` neither tests nor recodes the values it loads.
        add(ui::note("Note: This routine is intended for binary data."), row(ui::note("Progress:"), ProgressBar1));
        rfn.follow(ifn, "-rowcent");
        cfn.follow(ifn, "-colcent");
        require(ifn);
        OKBtn.set_name("BitBtn1");
        CancelBtn.set_name("BitBtn2");
        HelpBtn.set_name("BitBtn3");
    }

private:
    void run() override {
        logfile log("2-Mode Centrality");
        ui::echo(log, ifn, rfn, cfn);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const auto network = load_dataset<tnodelist>(ifn.text());
        auto [rows, columns] = while_waiting([&] { return two_mode_centrality(network); });
        // The tables arrive with labels but no title, so each is named after its mode and the
        // input dataset.
        rows.title = "2-Mode Centrality Measures for ROWS of " + BaseFileName(ifn.text());
        columns.title = "2-Mode Centrality Measures for COLUMNS of " + BaseFileName(ifn.text());
        save_dataset(rfn.text(), rows);
        save_dataset(cfn.text(), columns);

        // The mode with more nodes is listed first; with 5 rows and 8 columns that is the columns,
        // and at equal sizes the rows.
        const bool more_columns = rows.nr() < columns.nr();
        DisplayMatrix(log, more_columns ? columns : rows, {.w = 10});
        DisplayMatrix(log, more_columns ? rows : columns, {.w = 10});
        log.put("The 2-local measure is the sum of normalized degree of a node's alters.");
    }

    ui::InputDataset ifn{"ifn", "Input 2-mode matrix:"};
    ui::OutputDataset rfn{"rfn", "(output) Row centrality measures:"};
    ui::OutputDataset cfn{"cfn", "(output) Column centrality measures:"};
    ui::ProgressBar ProgressBar1;
};

}  // namespace

void ShowTwoModeCentrality() { ui::show<TTwoModeCentrality>(); }

}  // namespace kovalt
