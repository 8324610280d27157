/*
 * Turns a Krackplot file into a network dataset and, if the file has positions, a coordinate
 * dataset, and logs both. The file is read completely before anything is saved, so one that cannot
 * be read leaves no datasets behind. Saving comes before the listings, which may be suppressed for
 * size without affecting what was stored.
 */
#include <fmt/ranges.h>

#include "base/parser.h"
#include "base/strings.h"
#include "dataset/older_matrix.h"
#include "formats/exchange/krackplot/commands.h"
#include "formats/exchange/krackplot/krackplot_file.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

class TImportKrackDlg final : public ui::Dialog {
public:
    TImportKrackDlg() : Dialog("Import Krackplot") {
        add(InputFn.button("SpeedButton1"), OutputNetFn.button("SpeedButton3"), OutputCoordFn.button("SpeedButton2"));
        for (ui::BrowseEdit* edit : std::initializer_list<ui::BrowseEdit*>{&InputFn, &OutputNetFn, &OutputCoordFn})
            edit->browse_button.hint("Browse files");
        HelpBtn.set_visible(false);
        // Both outputs take their proposed names from the input file; the suffix keeps the
        // coordinates from getting the same name as the network.
        OutputNetFn.follow(InputFn, "");
        OutputCoordFn.follow(InputFn, "_Coords");
        ask_again_after_error();
    }

private:
    void run() override {
        if (InputFn.empty()) return;
        logfile log("Import krackplot file");
        log.dataset(InputFn.text());
        log.putfn("Output network dataset:", OutputNetFn.text());
        log.putfn("Output coordinates dataset: ", OutputCoordFn.text());
        log.lf();

        // The result owns its matrices and lists, so nothing in it depends on the temporary reader
        // after this statement.
        KrackplotFile read = ReadKrackplot(TextReader(InputFn.text()).rest(), InputFn.text());
        log.println("{} actors in KrackPlot file {}", read.network.nr(), InputFn.text());
        if (!read.cut_labels.empty())
            log.println("WARNING: Labels are kept to {} characters; those of these nodes were cut: {}", longest_token,
                        fmt::join(read.cut_labels, ", "));
        // Titles are set before saving so that they go into the datasets as well as the listings.
        read.coordinates.title = left_chars("Point coordinates from KRACKPLOT file " + InputFn.text(), 255);
        read.network.title = left_chars("Adjacency information from KRACKPLOT file " + InputFn.text(), 255);
        save(read);

        const DisplayTest large{Measured::rows_or_columns, AtLimit::is_large};
        if (read.coordinates.nr() > 0)
            print_unless_large(log, read.coordinates, large, "Display suppressed due to size.",
                               [&] { display(log, read.coordinates, {.w = 0}); });
        print_unless_large(log, read.network, large, "Display suppressed due to size.",
                           [&] { display(log, read.network, {.w = 2, .d = 0}); });
        log.browse();
    }

    /// Neither replaces a dataset unless both could be written.
    void save(const KrackplotFile& read) const {
        // Bytes hold 0 to 255, which covers any file of single digits. One number outside that
        // range, such as 300 or -1, moves the whole matrix to single precision.
        DatasetWriter network_writer(OutputNetFn.text(),
                                     older_conventions(read.wide_cells ? datatype::singledt : datatype::bytedt));
        network_writer.append(read.network);
        if (read.coordinates.nr() > 0) {
            DatasetWriter coordinates_writer(OutputCoordFn.text(), older_conventions());
            coordinates_writer.append(read.coordinates);
            // The coordinates are finished while the network is still pending: if this throws, the
            // network's finish is not reached. The order matters, as does setting LastDataset only
            // after both.
            coordinates_writer.finish();
        }
        network_writer.finish();
        settings.LastDataset = OutputNetFn.text();
    }

    ui::InputFile InputFn{
        "InputFn",
        "Input file:",
        "*.kp",
        {.filter = "Krackplot files|*.kp|Text files|*.txt;*.prn|All files|*.*", .default_extension = ".kp"}};
    ui::OutputDataset OutputNetFn{"OutputNetFn", "(Output) - Network dataset:", "KPNET"};
    ui::OutputDataset OutputCoordFn{"OutputCoordFn", "(Output) - Coordinate dataset:", "KPCRD"};
};

}  // namespace

void ImportKrackplot() { ui::show<TImportKrackDlg>(); }

}  // namespace kovalt
