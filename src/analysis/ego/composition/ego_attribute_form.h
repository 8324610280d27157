/*
 * Gives forms that relate ego networks to a node attribute their common fields and the steps
 * around the computation. A derived constructor places files() and EgoNetType itself, as the base
 * adds neither to the form. In a run it calls put_inputs for the log, one of the two loaders for
 * checked data, and save_and_print for the result. The loaders differ in whether the shaped
 * network comes back as a full matrix or as sparse rows.
 */
#pragma once

#include <string>

#include "analysis/ego/ego_attributes.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/echo.h"

namespace kovalt {

/// The choices of the forms that measure ego networks by an attribute, and the start of their runs.
class EgoAttributeForm : public ui::Form {
protected:
    // The suffix is what the output name adds to that of the input network, and definition is the
    // index handed to the ego network choice.
    EgoAttributeForm(std::string_view caption, std::string_view output_caption, std::string_view suffix,
                     std::string_view attribute_length,
                     std::string_view attribute_caption = "Input Attribute dataset:", int definition = 0)
        : Form(caption),
          attribute({"InputAttrFn", attribute_caption}, {"Dimension", "Dimension:"}, {"DimensionValue", "Value:"}),
          OutputFn("OutputFn", output_caption),
          EgoNetType("EgoNetType", "Definition of Ego Network", ego_network_items(), definition),
          attribute_length_(attribute_length) {
        InputNetFn.echoes("Input Network:");
        EgoNetType.echoes("Ego Network Type:");
        OutputFn.echoes("Output dataset:");
        OutputFn.notes_saved("Output dataset:", SavedAs::path_column);
        attribute.dataset.button("SpeedButton2");
        OutputFn.follow(InputNetFn, suffix, ui::Stem::with_folder);
        warn_without_attribute_dataset(attribute);
    }

    ui::Item files() {
        return group("Files", InputNetFn.button("SpeedButton1"), attribute, OutputFn.button("SpeedButton3"));
    }

    void put_inputs(Log& log) const {
        ui::echo(log, InputNetFn);
        log.putfn("Input Attribute:", attribute_line(attribute));
        ui::echo(log, EgoNetType);
    }

    struct Inputs {
        tsmat network;
        tsvec attribute;
    };

    /// The network shaped by the chosen definition, and an attribute value for each of its nodes.
    Inputs load_inputs() const {
        Inputs inputs{load_dataset(InputNetFn.text()), attribute.load()};
        // The loaded matrix is reshaped in place, so callers get the ego network's ties and not
        // the cells as stored.
        ApplyEgoNetworkDefinition(inputs.network, ego_network_definition(EgoNetType));
        // The measures index the attribute by node number, so a vector of another length has to be
        // stopped here.
        require_attribute_for_each_node(inputs.network, inputs.attribute.n(), attribute_length_);
        return inputs;
    }

    struct SparseInputs {
        tstrvec labels;
        SparseRows ties;
        tsvec attribute;
    };

    /// The same, the network's cells that are not zero alone.
    SparseInputs load_sparse_inputs() const {
        const tsmat network = load_dataset(InputNetFn.text());
        // The full matrix lives only as long as this call, so its row labels are copied out beside
        // the sparse cells.
        SparseInputs inputs{network.rdvn, {}, attribute.load()};
        inputs.ties = ego_network_cells(network, ego_network_definition(EgoNetType));
        require_attribute_for_each_node(network, inputs.attribute.n(), attribute_length_);
        return inputs;
    }

    void save_and_print(Log& log, tsmat& results, std::string title, const tdisplayoptions& options) const {
        save_dataset(OutputFn.text(), results);
        // Set after saving, so this title belongs to the printed matrix and not to the saved
        // dataset.
        results.title = std::move(title);
        DisplayMatrix(log, results, options);
        // Comes last, so the log does not name the output when saving has failed.
        OutputFn.saved(log);
    }

    ui::InputDataset InputNetFn{"InputNetFn", "Input Network Dataset:"};
    ui::AttributeChooser attribute;
    ui::OutputDataset OutputFn;
    ui::RadioGroup EgoNetType;

private:
    // A view and not a copy: the text given to the constructor must outlive the form, as a string
    // literal does.
    std::string_view attribute_length_;
};

}  // namespace kovalt
