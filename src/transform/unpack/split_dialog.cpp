/*
 * Runs the dialog that splits a dataset into several, one for each group of a partition of its
 * rows, columns, matrices, or rows and columns together. The partition's codes are renumbered from
 * 1, and for each group the members are listed, the submatrix is cut out, saved under the prefix
 * plus the group's number, and displayed matrix by matrix. The input is loaded whole, since every
 * part is cut from the same data.
 */
#include "base/strings.h"
#include "core/label_ops.h"
#include "core/renumber.h"
#include "core/submatrix.h"
#include "dataset/dataset.h"
#include "dataset/selection_texts.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/unpack/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

enum class SplitDimension { none, rows, columns, both, matrices };

// Only the initial counts, so "Cols" and "Columns" mean the same. Any other initial gives none,
// for which run creates no datasets.
SplitDimension dimension_of(std::string_view text) {
    switch (initial_of(text)) {
        case 'R': return SplitDimension::rows;
        case 'C': return SplitDimension::columns;
        case 'B': return SplitDimension::both;
        case 'M': return SplitDimension::matrices;
        default: return SplitDimension::none;
    }
}

std::string_view DimensionName(SplitDimension dimension) {
    // In the order of SplitDimension, whose value is the index.
    constexpr std::string_view names[] = {"", "ROWS", "COLUMNS", "BOTH", "MATRICES"};
    return names[static_cast<int>(dimension)];
}

/// The elements 1..size in group g, in order. Elements beyond the partition are in no group.
tivec members(const tivec& groups, int g, int size) {
    tivec list;
    // With groups 1 2 1 and size 5, group 1 has elements 1 and 3, while 4 and 5 are left out. With
    // size 2, only element 1 remains. A group can therefore come out empty.
    for (int j = 1; j <= std::min(size, groups.n()); ++j) {
        if (groups[j] == g) list.append(j);
    }
    return list;
}

/// The labels of the split dimension, numbers where none is stored. Both takes the rows', or else the columns'.
tstrvec split_labels(const tmat& m, SplitDimension dimension) {
    // run takes the length of this list as the size of the split dimension, so each case has to
    // pass the count that belongs to its labels.
    switch (dimension) {
        case SplitDimension::rows: return all_labels(m.rdvn, m.nr());
        case SplitDimension::columns: return all_labels(m.cdvn, m.nc());
        case SplitDimension::both: return all_labels(m.rdvn.isempty() ? m.cdvn : m.rdvn, m.nr());
        case SplitDimension::matrices: return all_labels(m.mdvn, m.nm());
        default: return {};
    }
}

class TSplitDialog final : public ui::Dialog {
public:
    TSplitDialog() : Dialog("Split", 1220) {
        InputFn.echoes("Input dataset: ");
        OutputFn.echoes("Prefix for output files: ", ui::EchoedAs::typed);
        add(InputFn.hint("Enter name of dataset to be split-up."), Dimension,
            Partition.hint("Enter <dataset> ROW/COL <number> to identify categorical attribute vector."),
            OutputFn.hint("Enter name of dataset to contain new dataset."));
        propose(InputFn);
        hand_back(InputFn);
    }

private:
    void run() override {
        const SplitDimension dimension = dimension_of(Dimension.text());
        logfile log("Split Dataset", {});
        ui::echo(log, InputFn);
        log.putstr("Dimension to split:", DimensionName(dimension));
        log.putstr("Partition: ", StripExtension(Partition.text()));
        ui::echo(log, OutputFn);
        log.lf();

        const tsmat3 input = load_dataset<tsmat3>(InputFn.text());
        // One list of members selects both rows and columns below, which makes sense only if they
        // are the same nodes.
        if (dimension == SplitDimension::both && !input.IsSquare())
            throw Error("ERROR: The \"BOTH\" option requires square data.");
        const datatype stored = ReadHeaderDatatype(InputFn.text());
        // The parts keep the input's datatype, except that a node list is saved as nodt.
        const SaveOptions options{.dt = stored == datatype::nodelistdt ? datatype::nodt : stored};
        // The partition may describe any of the three dimensions, so the limit is the largest: 10
        // for a dataset of 10 rows, 10 columns and 3 matrices.
        const int largest = std::max({input.nr(), input.nc(), input.nm()});
        // Codes such as 5, 9, 5 become two groups numbered 1 and 2. The output names carry these
        // numbers, not the original codes.
        const Renumbering<int> groups = simplerenumber(ParseValueList<int>(Partition.text(), largest));

        const tstrvec labels = split_labels(input, dimension);
        const tivec all_rows = one2n(input.nr()), all_columns = one2n(input.nc()), all_matrices = one2n(input.nm());
        // Decides two things for columns and both: groups without members are skipped, and each
        // saved dataset is reported in the log.
        const bool announced = dimension == SplitDimension::columns || dimension == SplitDimension::both;
        for (int g = 1; g <= groups.k() && dimension != SplitDimension::none; ++g) {
            // The prefix "net" gives net1, net2 and so on.
            const std::string name = OutputFn.text() + std::to_string(g);
            const tivec chosen = members(groups.codes, g, labels.n());
            if (announced && chosen.isempty()) continue;
            tsmat3 part;
            switch (dimension) {
                case SplitDimension::rows:
                    part = submatrix(input, chosen, all_columns, all_matrices);
                    // Since split_labels numbers unlabelled elements by their place in the input,
                    // rows 2 and 5 keep the labels 2 and 5 in the part and are not renumbered to 1
                    // and 2.
                    part.rdvn = labels.subset(chosen);
                    break;
                case SplitDimension::columns:
                    part = submatrix(input, all_rows, chosen, all_matrices);
                    part.cdvn = labels.subset(chosen);
                    break;
                case SplitDimension::both:
                    part = submatrix(input, chosen, chosen, all_matrices);
                    // Rows and columns get the same labels, even where the input's column labels
                    // differed from its row labels.
                    part.rdvn = part.cdvn = labels.subset(chosen);
                    break;
                // Only matrices gets here, as the loop's condition rules out none.
                default: part = submatrix(input, all_rows, all_columns, chosen);
            }
            save_dataset(name, part, options);
            for (int k = 1; k <= part.nm(); ++k) {
                const tsmat level = takematrix(part, k);
                const std::string label = part.mdvn.isempty() ? "" : part.mdvn[k];
                display(log, level, {.tit = name + "  " + label});
            }
            if (announced) log.println("Dataset {} saved.", name);
        }
        log.browse();
    }

    ui::InputDataset InputFn{"InputFn", "Input dataset:"};
    ui::EditableComboBox Dimension{
        "Dimension", "Which dimension to split:", {"Rows", "Cols", "Both", "Matrices"}, "Both"};
    ui::InputDataset Partition{"Partition", "Dimension partition:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output dataset:", "SPLIT"};
};

}  // namespace

void RunSplitDataset() { ui::show<TSplitDialog>(); }

}  // namespace kovalt
