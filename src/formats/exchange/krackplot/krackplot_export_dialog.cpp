/*
 * Asks for a network, optional coordinates and optional node attributes, and writes them as one
 * Krackplot file. The run loads and checks the network first, since the coordinates and attributes
 * are measured against its node count. The labels of all three then decide the encoding, and only
 * after that is the output opened, so a bad input is reported before any writing. The written file
 * is shown at the end, with the labels that had to be put on one line.
 */
#include "base/keywords.h"
#include "base/parser.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "formats/exchange/exchange_text.h"
#include "formats/exchange/krackplot/commands.h"
#include "formats/exchange/krackplot/geodesic_scaling.h"
#include "formats/exchange/krackplot/krackplot_file.h"
#include "numeric/scaling/start_configuration.h"
#include "report/one_line_labels.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/log_viewer.h"

namespace kovalt {
namespace {

enum class CoordinateSource { none, scaled, random, dataset };

// The comparison is exact, and whatever is not one of the three words counts as a dataset's name.
// A dataset called RANDOM or MDS can therefore not be chosen by that bare name.
CoordinateSource CoordinateSourceKind(std::string_view choice) {
    if (choice.empty() || choice == "NONE") return CoordinateSource::none;
    if (choice == "MDS") return CoordinateSource::scaled;
    return choice == "RANDOM" ? CoordinateSource::random : CoordinateSource::dataset;
}

/// A dataset's name, then optionally COLS and a selection of its columns: all of them by default.
tsmat LoadKrackplotAttributes(const std::string& text) {
    parser words(text);
    // Skips the dataset's name, so that a dataset whose name resembles the keyword is not refused.
    // The parser serves this check only; the loader below gets the whole text again.
    words.nexttoken();
    if (MatchKeywords(words.nexttoken(), "row"))
        throw Error("Sorry, this procedure can only work with column attributes.");
    return LoadSelectedColumnsOrRows(text);
}

/// The labels that may reach the file.
tstrvec texts_written(const tsmat& network, const tsmat& coordinates, const tsmat& attributes) {
    tstrvec texts;
    // Node labels come from the first three lists and field names from the last. The attributes'
    // row labels are left out because write_krackplot does not use them, so they must not force
    // another encoding.
    for (const tstrvec* labels : {&network.rdvn, &network.cdvn, &coordinates.rdvn, &attributes.cdvn}) {
        for (const std::string& label : *labels) texts.append(label);
    }
    return texts;
}

class TExportKrackDlg final : public ui::Dialog {
public:
    TExportKrackDlg() : Dialog("Export Krackplot") {
        add(InputNetFn.button("SpeedButton1"), InputCoordFn.button("SpeedButton2"), OutputFn.button("SpeedButton3"),
            NodeAtt.button("SpeedButton4")
                .hint("Enter <dataset> COLS <list of columns>. E.g., ATTRIB COLS 1 TO 3, 8 10"));
        for (ui::BrowseEdit* edit :
             std::initializer_list<ui::BrowseEdit*>{&InputNetFn, &InputCoordFn, &OutputFn, &NodeAtt})
            edit->browse_button.hint("Browse files");
        HelpBtn.set_visible(false);
        OutputFn.follow(InputNetFn, ".kp");
        InputNetFn.on_browse([this] { propose_output(); });
        ask_again_after_error();
    }

private:
    void activate() override {
        ShowDatasetName(InputNetFn, InputNetFn.text());
        propose_output();
    }

    void propose_output() { OutputFn.set_text(StripExtension(InputNetFn.text()) + ".kp"); }

    void run() override {
        if (InputNetFn.empty() || OutputFn.empty()) return ask_again();
        const std::string path = OutputPath(OutputFn.text());
        const tsmat network = load_dataset(InputNetFn.text());
        // A Krackplot file has a single list of nodes, which serves rows and columns alike.
        if (network.nr() != network.nc()) throw Error("ERROR: matrix " + InputNetFn.text() + " is not square!");
        if (network.nr() == 0) throw Error("ERROR: matrix " + InputNetFn.text() + " has no nodes.");
        const tsmat coordinates = coordinates_for(network);
        const tsmat attributes = NodeAtt.empty() ? tsmat() : attributes_for(network);

        TextFileOptions options = encoding_for(texts_written(network, coordinates, attributes));
        options.keep_written = true;
        TextWriter file(path, options);
        const LabelsOnOneLine one_line = write_krackplot(file, network, coordinates, attributes);
        // Closed before it is shown, so that the viewer comes after the last of the output.
        file.close();
        ui::show_written_file(file);
        show_labels_on_one_line("Export Krackplot", one_line);
    }

    tsmat coordinates_for(const tsmat& network) const {
        const int n = network.nr();
        switch (CoordinateSourceKind(InputCoordFn.text())) {
            // A matrix without cells tells write_krackplot to leave the coordinates out.
            case CoordinateSource::none: return {};
            case CoordinateSource::scaled: return MdsCoordinatesFromNetwork(network);
            case CoordinateSource::random: {
                tsmat points = RandomStartConfiguration(n, 2, system_generator);
                // Stretches and shifts each coordinate about the origin: 0 becomes -1, 0.5 becomes
                // 0 and 1 becomes 1.
                for (float& x : points.cells()) x = 2 * x - 1;
                return points;
            }
            // Leaves the switch for the loading below, the only source whose size must be checked.
            case CoordinateSource::dataset: break;
        }
        const tsmat points = load_dataset(InputCoordFn.text());
        // Row i is taken as node i by position, without matching labels, so the counts must agree
        // exactly. Columns after the second are accepted but not written.
        if (points.nr() != n) {
            throw Error("ERROR: matrix " + InputNetFn.text() + " and coordinates " + InputCoordFn.text() +
                        " are not the same size.");
        }
        if (points.nc() < 2) throw Error("ERROR: coordinates " + InputCoordFn.text() + " need an x and a y column.");
        return points;
    }

    tsmat attributes_for(const tsmat& network) const {
        const tsmat attributes = LoadKrackplotAttributes(NodeAtt.text());
        // Surplus rows are allowed, unlike for coordinates: the writer stops at the network's last
        // node. Too few would make it read past the last row.
        if (attributes.nr() < network.nr()) {
            throw Error(fmt::format("ERROR: attributes {} have {} rows, but the network has {} nodes.", NodeAtt.text(),
                                    attributes.nr(), network.nr()));
        }
        return attributes;
    }

    ui::InputDataset InputNetFn{"InputNetFn", "(Input) - Network dataset:"};
    ui::InputDataset InputCoordFn{"InputCoordFn", "(Input) - Coordinate dataset:"};
    ui::InputDataset NodeAtt{"NodeAtt", "(input) Node attributes (if any):"};
    ui::OutputFile OutputFn{"OutputFn",
                            "Output file:",
                            "Exported",
                            {.filter = "Krackplot files|*.kp|All files|*.*", .default_extension = ".kp"}};
};

}  // namespace

void ExportKrackplot() { ui::show<TExportKrackDlg>(); }

}  // namespace kovalt
