/*
 * Asks for a network, coordinates, node attributes and drawing sizes, and writes them as a
 * kinemage. When the dialog opens, activate() fills the boxes; run() then loads what was given,
 * makes up what was not, brings network and points to matching sizes and picks one of the three
 * writers. The sizes live in one remembered style that outlasts the dialog, and the written path
 * goes into launch_files() for LaunchMage to propose.
 */
#include "base/startup.h"
#include "base/strings.h"
#include "dataset/dataset.h"
#include "formats/exchange/exchange_text.h"
#include "formats/exchange/launchers.h"
#include "formats/exchange/mage/commands.h"
#include "formats/exchange/mage/kinemage.h"
#include "graph/graph_layout.h"
#include "numeric/scaling/start_configuration.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "report/one_line_labels.h"
#include "storage/dataset_names.h"
#include "ui/form.h"
#include "ui/log_viewer.h"

namespace kovalt {
namespace {

constexpr int axes = 3;

const ui::FilePicker kinemage_files{.filter = "Mage files (*.kin)|*.kin|All files|*.*", .default_extension = ".kin"};

/// The sizes last accepted: a box whose text is no number keeps its value.
KinemageStyle& remembered_style() { return ui::remembered<KinemageStyle>(); }

void settle(const ui::Edit& box, double& value) { value = box.try_real().value_or(value); }

// Serves as the network when only coordinates are given. It is square with a row for each point,
// so fit_together leaves it as it is.
tsmat labelled_zeros(const tsmat& coordinates) {
    tsmat network(coordinates.nr(), coordinates.nr());
    network.rdvn = network.cdvn = coordinates.rdvn;
    return network;
}

/// Random points for the rows and then the columns of a network that is not square, labelled as they are.
tsmat two_mode_points(const tsmat& network) {
    // The order must match WriteMageTwoMode, which takes row i as point i and column j as point nr
    // + j.
    tsmat points = RandomStartConfiguration(network.nr() + network.nc(), axes, system_generator);
    for (int i = 1; i <= network.nr(); ++i) points.rdvn.append(network.rdvn.labelget(i));
    for (int j = 1; j <= network.nc(); ++j) points.rdvn.append(network.cdvn.labelget(j));
    return points;
}

class Taskexp2mage final : public ui::Dialog {
public:
    Taskexp2mage() : Dialog("Export Network to Mage") {
        add(InputNetFn.button("SpeedButton1"), InputCoordFn.button("SpeedButton2"),
            NodeAtt.button("SpeedButton4")
                .hint("Enter <dataset> COLS <list of columns>. E.g., ATTRIB COLS 1 TO 3, 8 10"),
            BallSizeStr, LineWidthStr, ArrowRadiusStr, ArrowAngleStr, FontSizeStr, pLaunch,
            OutputFn.button("SpeedButton3"));
        for (ui::BrowseEdit* edit :
             std::initializer_list<ui::BrowseEdit*>{&InputNetFn, &InputCoordFn, &NodeAtt, &OutputFn})
            edit->browse_button.hint("Browse files");
        HelpBtn.set_visible(false);
        // A new network name replaces the proposed output name. A new coordinate name does so only
        // while no network is given, so the network's name wins.
        InputNetFn.on_change([this] { OutputFn.set_text(StripExtension(StripQuotes(InputNetFn.text())) + ".kin"); });
        InputCoordFn.on_change([this] {
            if (InputNetFn.empty()) OutputFn.set_text(StripExtension(StripQuotes(InputCoordFn.text())) + ".kin");
        });
        for (ui::Edit* box : std::initializer_list<ui::Edit*>{&BallSizeStr, &LineWidthStr, &ArrowRadiusStr,
                                                              &ArrowAngleStr, &FontSizeStr})
            box->on_double_click([this] { BrowseOutputFile(OutputFn, kinemage_files); });
    }

private:
    void activate() override {
        ShowDatasetName(InputNetFn, InputNetFn.text());
        const std::string proposed = StripExtension(InputNetFn.text()) + ".kin";
        // Without a network the proposal is a bare ".kin", so a full default name takes its place.
        OutputFn.set_text(proposed == ".kin" ? "FromKOVALT.kin" : proposed);
        const KinemageStyle& style = remembered_style();
        BallSizeStr.set_text(FloatToStrDecimals(style.ball_size, 3));
        LineWidthStr.set_text(FloatToStrDecimals(style.line_thickness, 0));
        ArrowRadiusStr.set_text(FloatToStrDecimals(style.arrow_size, 3));
        ArrowAngleStr.set_text(FloatToStrDecimals(style.arrow_angle, 3));
        FontSizeStr.set_integer(style.font_size);
    }

    void run() override {
        // A reference, so the sizes are remembered at once, even if a later step throws.
        KinemageStyle& style = remembered_style();
        settle(BallSizeStr, style.ball_size);
        settle(LineWidthStr, style.line_thickness);
        settle(ArrowRadiusStr, style.arrow_size);
        settle(ArrowAngleStr, style.arrow_angle);
        style.font_size = FontSizeStr.integer_or(style.font_size);
        const std::string path = OutputPath(OutputFn.text());

        if (InputNetFn.empty() && !InputCoordFn.given())
            throw Error("ERROR: Give a network dataset, a coordinate dataset or both.");
        // The order matters. Coordinates may be derived from the network, so it is loaded first;
        // the substitute network needs the number of points, so it comes last. Thanks to the check
        // above, coordinates_for sees no empty name for both.
        tsmat network = InputNetFn.empty() ? tsmat() : load_dataset(InputNetFn.text());
        tsmat coordinates = coordinates_for(network);
        if (InputNetFn.empty()) network = labelled_zeros(coordinates);
        fit_together(network, coordinates);
        coordinates.reallocsize(coordinates.nr(), axes);

        TextFileOptions options = encoding_for(coordinates.rdvn);
        // The writer keeps its text because show_written_file is handed the writer, not the path.
        options.keep_written = true;
        TextWriter file(path, options);
        const KinemageHeading heading{path, timestamp_text(), DefaultLogFooter()};
        LabelsOnOneLine one_line;
        // Attributes decide first, whatever the shape of the network. Otherwise fit_together has
        // left either a point for each row and column, such as 7 for 3 by 4, or as many points as
        // rows, which is the one-mode case.
        if (!NodeAtt.empty()) {
            one_line =
                WriteMageGrouped(file, heading, style, network, coordinates, LoadSelectedColumnsOrRows(NodeAtt.text()));
        } else if (coordinates.nr() == network.nr() + network.nc()) {
            one_line = WriteMageTwoMode(file, heading, style, network, coordinates);
        } else {
            one_line = WriteMageOneMode(file, heading, style, network, coordinates);
        }
        // Closed before the launch, so that the other program finds the whole file.
        file.close();

        // Set before the call below, since LaunchMage proposes this path.
        launch_files().mage = path;
        is_one_of(initial_of(pLaunch.text()), "YT") ? LaunchMage() : ui::show_written_file(file);
        show_labels_on_one_line("Export Network to Mage", one_line);
    }

    // A given dataset wins. Failing that, a square network is laid out as a graph, and a
    // rectangular one gets random points for rows and columns alike: 7 for a 3 by 4 network.
    tsmat coordinates_for(const tsmat& network) const {
        if (InputCoordFn.given()) return LoadStartConfiguration(InputCoordFn.text(), axes);
        if (network.IsSquare()) return GraphStartConfiguration(network, axes);
        return two_mode_points(network);
    }

    /// Points for the rows alone, or for the rows and then the columns. Any other count draws the smaller part of
    /// each, after a warning.
    static void fit_together(tsmat& network, tsmat& coordinates) {
        const int rows = network.nr(), points = coordinates.nr();
        // Tested first, so a square network of 4 nodes with 8 points counts as two-mode, its rows
        // and columns drawn apart.
        if (points == rows + network.nc()) return;
        if (points == rows && !network.IsSquare()) {
            throw Error(fmt::format(
                "ERROR: The network has {} rows and {} columns, so the coordinates need {} rows: one for each row "
                "and column.",
                rows, network.nc(), rows + network.nc()));
        }
        if (points == rows) return;
        ErrorMessage(
            "Number of rows in coordinate file does not match number of rows in adjacency dataset.The smaller of the "
            "two is used, but the results MAY NOT BE CORRECT.");
        // A 5 by 5 network with 3 points is cut to its first 3 rows and columns. A label list may
        // be shorter than its matrix, and the minimum keeps it from being lengthened.
        const int c = std::min(points, rows);
        coordinates.reallocsize(c, coordinates.nc());
        coordinates.rdvn.reallocsize(std::min(coordinates.rdvn.n(), c));
        network.reallocsize(c, c);
        network.rdvn.reallocsize(std::min(network.rdvn.n(), c));
        network.cdvn.reallocsize(std::min(network.cdvn.n(), c));
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Network dataset (if any):"};
    ui::InputDataset InputCoordFn{"InputCoordFn", "Coordinate dataset (if any):"};
    ui::InputDataset NodeAtt{"NodeAtt", "Node attributes (if any):"};
    ui::Edit BallSizeStr{"BallSizeStr", "Ball size:"};
    ui::Edit LineWidthStr{"LineWidthStr", "Line thickness:"};
    ui::Edit ArrowRadiusStr{"ArrowRadiusStr", "Arrow size:"};
    ui::Edit ArrowAngleStr{"ArrowAngleStr", "Arrow angle:"};
    ui::Edit FontSizeStr{"FontSizeStr", "Font size:"};
    ui::YesNoCombo pLaunch{"pLaunch", "Launch Mage on exit?", "Yes"};
    ui::OutputFile OutputFn{"OutputFn", "Output file:", "Exported", kinemage_files};
};

}  // namespace

void ExportMage() { ui::show<Taskexp2mage>(); }

}  // namespace kovalt
