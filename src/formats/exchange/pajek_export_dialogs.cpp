/*
 * Runs the dialogs that write a network, partitions or vectors as Pajek text files. The network
 * dialog loads a square matrix, finds or computes a position for its nodes, applies the cutoff,
 * chooses the nodes to keep, and writes the network file before any partition files. The two
 * attribute dialogs are one template, set apart by an AttributeKind, and write one file for each
 * selected column. All three start from the entries in shared_names() and store theirs there when
 * run, so a choice made in one shows up in the others.
 */
#include "base/parser.h"
#include "base/strings.h"
#include "core/columns.h"
#include "core/recode.h"
#include "dataset/older_matrix.h"
#include "formats/exchange/commands.h"
#include "formats/exchange/exchange_text.h"
#include "formats/exchange/launchers.h"
#include "formats/exchange/pajek_writer.h"
#include "graph/graph_layout.h"
#include "numeric/scaling/start_configuration.h"
#include "report/log.h"
#include "report/one_line_labels.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"
#include "ui/log_viewer.h"

namespace kovalt {
namespace {

/// As an output name: each file is named after its attribute.
constexpr std::string_view automatic = "Automatic";

/// What the three dialogs remember together.
struct AttributeNames {
    std::string attributes;
    std::string partitions{automatic};
    std::string vectors{automatic};
};

// Returns a reference, so what run() assigns here is what the next activate() reads.
AttributeNames& shared_names() { return ui::remembered<AttributeNames>(); }

/// Columns without labels are named after their dataset.
tsmat load_attributes(const std::string& text) {
    tsmat attributes = LoadSelectedColumnsOrRows(text);
    // The first word is the dataset, and the selection after it is left out: "campnet_attributes
    // Col 3" gives the prefix "campnet_at".
    attributes.cdvn.prefix = left_chars(StripQuotes(parser(text).nextword()), 10);
    return attributes;
}

/// A label comes from the data, so it must lead neither to another folder nor to a device.
std::string file_stem_for(std::string label) {
    label = file_name_part(label);
    // Done after the folder is removed, so that the star is looked for at the front of the final
    // name: "*age" becomes "_age".
    if (label.starts_with('*')) label.front() = '_';
    return label;
}

// With the output "groups.clu" and three columns the files are groups-1.clu, groups-2.clu and
// groups-3.clu; a single column gives plain groups.clu. With Automatic, in upper or lower case,
// the label of column j is the stem.
std::string attribute_file(const tsmat& attributes, int j, const std::string& output, std::string_view extension) {
    if (EqualNoCase(output, automatic)) return file_stem_for(attributes.cdvn.labelget(j)).append(extension);
    return fmt::format("{}{}{}", StripExtension(output), attributes.nc() > 1 ? fmt::format("-{}", j) : "", extension);
}

void write_values_file(const std::string& path, const tsvec& values, int decimals) {
    TextWriter file(path);
    write_pajek_values(file, values, decimals);
    file.close();
}

class TAskExport2Pajek final : public ui::Dialog {
public:
    TAskExport2Pajek() : Dialog("Export to Pajek", 1075) {
        add(InputNetFn.button("SpeedButton1"), InputCoordFn.button("SpeedButton2"),
            InputAttribFnFrm.button("SpeedButton5"), dichvalfrm, DelIsolatesFrm, OutputFn.button("SpeedButton3"),
            OutputAttribFrm.button("SpeedButton4"), pLaunch);
        InputNetFn.browse_button.hint("Browse files");
        OutputFn.follow(InputNetFn, ".net");
        OutputAttribFrm.follow(InputAttribFnFrm, ".clu");
    }

private:
    void activate() override {
        ShowDatasetName(InputNetFn, InputNetFn.text());
        if (!InputCoordFn.given()) InputCoordFn.set_text("");
        // An entry that is no number reads as missing and is shown as an empty field, which run()
        // takes as no dichotomizing.
        dichvalfrm.set_text(is_missing(cutoff()) ? "" : FloatToStrPad(cutoff(), 0, 3));
        DelIsolatesFrm.set_text(DelIsolatesFrm.yes() ? "Yes" : "No");
        pLaunch.set_text(launches() ? "Yes" : "No");
        InputAttribFnFrm.set_text(shared_names().attributes);
        ProposeOutputName(OutputAttribFrm, shared_names().partitions);
        OutputFn.set_text(StripExtension(InputNetFn.text()) + ".net");
    }

    double cutoff() const { return dichvalfrm.real_or(missing); }
    bool launches() const { return is_one_of(initial_of(pLaunch.text()), "TY"); }

    void run() override {
        // Remembered before anything is loaded, so that the entries survive a run that ends in an
        // error.
        shared_names().attributes = InputAttribFnFrm.text();
        shared_names().partitions = OutputAttribFrm.text();
        const std::string path = OutputPath(OutputFn.text());

        smatrix network = load_dataset<smatrix>(InputNetFn.text());
        if (!network.IsSquare()) {
            throw Error(
                "Error: This routine is intended for simple 1-mode networks represented by square adjacency matrices. "
                "Your data are 2-mode. To export to Pajek, first run Transform|Bipartite, or Data|Affiliations and "
                "export the results to Pajek.");
        }
        // Made before dichotomize changes the network, so a computed layout is based on the tie
        // values as loaded.
        const tsmat coordinates = coordinates_for(network);
        if (!is_missing(cutoff())) dichotomize(network, {.cutoff = cutoff()});
        // Isolates are judged after the cutoff: with a cutoff of 3, a node whose strongest tie is
        // 2 has no ties left and is dropped if isolates are to be deleted. The numbers in nodes
        // still refer to rows of the full network.
        const tivec nodes = DelIsolatesFrm.yes() ? nodes_with_ties(network) : one2n(network.nr());

        TextFileOptions options = encoding_for(network.rdvn, ByteOrderMark::left_out);
        // The writer itself is handed to show_written_file after it is closed, so its text has to
        // be kept.
        options.keep_written = true;
        TextWriter file(path, options);
        const LabelsOnOneLine one_line = write_pajek_network(file, network, coordinates, nodes);
        file.close();
        // The network file is complete by now. An error in the attributes leaves it in place but
        // ends the run before the launch or the viewer.
        if (!InputAttribFnFrm.empty()) write_partitions(network.nr(), nodes);

        // LaunchPajek takes no path, so the file must be entered here before the call.
        launch_files().pajek = path;
        launches() ? LaunchPajek() : ui::show_written_file(file);
        show_labels_on_one_line("Export to Pajek", one_line);
    }

    tsmat coordinates_for(const tsmat& network) const {
        tsmat points = InputCoordFn.given() ? LoadStartConfiguration(InputCoordFn.text(), 2)
                                            : GraphStartConfiguration(network, 2, system_generator);
        // Extra rows are accepted; with fewer, some nodes would have no position.
        if (points.nr() < network.nr()) {
            throw Error(
                fmt::format("ERROR: The coordinates have {} rows, but the network has {}.", points.nr(), network.nr()));
        }
        // Covers the rows of isolates too, since nodes are chosen later. Deleting isolates
        // therefore does not move the remaining nodes.
        RescaleColumns(points, 0.15f, 0.85f);
        return points;
    }

    void write_partitions(int network_rows, const tivec& nodes) const {
        const tsmat attributes = load_attributes(InputAttribFnFrm.text());
        // Compared with the whole network and not with the nodes kept, because nodes holds row
        // numbers of the full network. The test precedes the loop, so a mismatch leaves no partial
        // set of files.
        if (attributes.nr() != network_rows) {
            throw Error(
                fmt::format("ERROR: The attribute has {} rows, but the network has {}. No partition file was written.",
                            attributes.nr(), network_rows));
        }
        for (int j = 1; j <= attributes.nc(); ++j) {
            // copydsl picks the rows listed in nodes, the same list that write_pajek_network was
            // given, so the values line up with the vertices of the network file.
            write_values_file(attribute_file(attributes, j, OutputAttribFrm.text(), ".clu"),
                              copydsl(extractcolumn(attributes, j), nodes), 0);
        }
    }

    ui::InputDataset InputNetFn{"InputNetFn", "(Input) - Network dataset:"};
    ui::InputDataset InputCoordFn{"InputCoordFn", "(Input) - Coordinate dataset:"};
    ui::InputDataset InputAttribFnFrm{"InputAttribFnFrm", "(Input) - Attribute dataset:"};
    ui::Edit dichvalfrm{"dichvalfrm", "Dichotomize vals > than:"};
    ui::YesNoCombo DelIsolatesFrm{"DelIsolatesFrm", "Delete isolates?", "No"};
    ui::OutputFile OutputFn{"OutputFn", "Output network file:"};
    ui::OutputFile OutputAttribFrm{"OutputAttribFrm", "Output Attribute file:"};
    ui::YesNoCombo pLaunch{"pLaunch", "Launch Pajek on exit?", "Yes"};
};

/// What tells the two attribute exports apart.
struct AttributeKind {
    std::string_view scale;
    std::string_view name;
    std::string_view extension;
    int help_topic;
    int decimals;
    // Points to the member of AttributeNames that remembers this kind's output name, which lets
    // one template serve both kinds.
    std::string AttributeNames::*output;
};

// These two are template arguments by reference, so they need static storage and must stay at
// namespace scope or be static.
constexpr AttributeKind partitions{"Categorical", "Partition", ".clu", 1077, 0, &AttributeNames::partitions};
constexpr AttributeKind vectors{"Quantitative", "Vector", ".vec", 1079, 5, &AttributeNames::vectors};

template <const AttributeKind& kind>
class TAskExportClu2Pajek final : public ui::Dialog {
public:
    TAskExportClu2Pajek()
        : Dialog(fmt::format("Export {} Attributes to Pajek {} files", kind.scale, kind.extension), kind.help_topic) {
        InputNetFn.echoes("Input dataset: ");
        add(InputNetFn.button("SpeedButton1").hint("<dataset> <row|col> <numbers>  e.g., Attr Col 3,4"),
            OutputFn.button("SpeedButton3"), pDecimals);
        // Another input drops the typed prefix and returns to files named after their attributes.
        InputNetFn.on_change([this] { OutputFn.set_text(automatic); });
    }

private:
    void activate() override {
        InputNetFn.set_text(shared_names().attributes);
        // Set after the input, because a change of the input puts OutputFn back to Automatic and
        // would wipe out the remembered name.
        ProposeOutputName(OutputFn, shared_names().*kind.output);
        pDecimals.set_integer(decimals());
    }

    // An entry that is no integer counts as 0, and others are held within bounds: 60 gives 50 and
    // -2 gives 0.
    int decimals() const { return std::clamp(pDecimals.integer_or(0), 0, most_decimals); }

    void run() override {
        shared_names().attributes = InputNetFn.text();
        // The plain dot binds tighter than .*, so kind.output is looked up first and then applied
        // to the shared names.
        shared_names().*kind.output = OutputFn.text();
        logfile log(fmt::format("Create Pajek {} Files", kind.name));
        ui::echo(log, InputNetFn);
        // No input gives an empty matrix: the loop writes nothing, and the log still opens.
        const tsmat attributes = InputNetFn.empty() ? tsmat() : load_attributes(InputNetFn.text());
        for (int j = 1; j <= attributes.nc(); ++j) {
            const std::string path = OutputPath(attribute_file(attributes, j, OutputFn.text(), kind.extension));
            write_values_file(path, extractcolumn(attributes, j), decimals());
            log.println("\n\nPajek {} file {} created.", LowerCaseStr(kind.name), path);
        }
        log.browse();
    }

    static constexpr int most_decimals = 50;

    ui::InputDataset InputNetFn{"InputNetFn", "(Input) - Attribute dataset:"};
    ui::OutputFile OutputFn{"OutputFn", "Output file(s) prefix:"};
    ui::Edit pDecimals{"pDecimals", "No. of decimal places:", std::to_string(kind.decimals)};
};

}  // namespace

void ExportPajekNetwork() { ui::show<TAskExport2Pajek>(); }
void ExportPajekPartitions() { ui::show<TAskExportClu2Pajek<partitions>>(); }
void ExportPajekVectors() { ui::show<TAskExportClu2Pajek<vectors>>(); }

}  // namespace kovalt
