/*
 * Offers the frequency table as a form: the choices are turned into CellFrequencyOptions,
 * cell_frequencies builds the table, and the result is saved and then shown in the log.
 */
#include "analysis/groups/counting/cell_frequencies.h"
#include "analysis/groups/counting/commands.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TFrequenciesDlg final : public ui::Form {
public:
    TFrequenciesDlg() : Form("Frequencies", 3095) {
        pInputFile.echoes("Input dataset: ");
        pOutputFile.echoes("Output dataset:", ui::EchoedAs::typed);
        add(pInputFile.button("SpeedButton1"), pOutputFile.button("SpeedButton2"), row(pMode, pDiagonal),
            row(pMethod, pSortBy));
        pOutputFile.follow(pInputFile, "-freq");
    }

private:
    void run() override {
        logfile log("Frequencies");
        ui::echo(log, pInputFile, pOutputFile);
        log.lf();
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const tsmat3 data = load_dataset<tsmat3>(pInputFile.text());
        // The enumerations are taken straight from the selected item, while the other two groups
        // are tested by position: Include is item 0 and Proportions is item 1. Reordering those
        // captions means changing these tests.
        const CellFrequencyOptions options{.unit = pMode.as<FrequencyUnit>(),
                                           .diagonal = pDiagonal.index() == 0,
                                           .proportions = pMethod.index() == 1,
                                           .order = pSortBy.as<FrequencyOrder>()};
        const tsmat table = cell_frequencies(data, options);
        save_dataset(pOutputFile.text(), table);
        // Frequencies are whole numbers and need no decimals; proportions get 6.
        DisplayMatrix(log, table, {.w = 10, .d = options.proportions ? 6 : 0});
    }

    ui::InputDataset pInputFile{"pInputFile", "Input dataset:"};
    ui::OutputDataset pOutputFile{"pOutputFile", "Output dataset:"};
    // The captions stand in the order of the enumerators, and the initial item 2, counted from 0,
    // is Whole Matrices, as in the defaults of CellFrequencyOptions.
    ui::RadioGroup pMode{"pMode", "Compute for ", ui::items_for<FrequencyUnit>("Rows", "Columns", "Whole Matrices"), 2};
    ui::RadioGroup pDiagonal{"pDiagonal", "Diagonal (if square)", {"Include", "Exclude"}, 1};
    ui::RadioGroup pMethod{"pMethod", "Calculate", {"Frequencies", "Proportions"}};
    ui::RadioGroup pSortBy{"pSortBy", "Sort values by", ui::items_for<FrequencyOrder>("Values", "Frequencies"), 1};
};

}  // namespace

void ShowFrequencies() { ui::show<TFrequenciesDlg>(); }

}  // namespace kovalt
