/*
 * Cuts a network and an attribute dataset down to the labels they have in common and writes both
 * in the same sorted order. The form works out the positions to keep from the two headers alone.
 * write_part then picks a cell type that suits the stored one and copies the chosen cells one
 * matrix at a time, so a large network is never held as a whole. Positions count from 1
 * throughout.
 */
#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "core/label_lookup.h"
#include "dataset/dataset.h"
#include "report/log.h"
#include "storage/dataset_names.h"
#include "transform/matching/commands.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

/// The chosen rows and columns of every matrix of a dataset, matrix by matrix, the bars following. Each matrix is
/// held once, in the cells of the type it is stored in, and its chosen part goes out row by row.
template <class T>
void write_part(const std::string& input, const std::string& output, datatype stored, const tivec& rows,
                const tivec* columns) {
    auto m = open_dataset<with_dataset<DenseMatrix<T>>>(input);
    DatasetWriter writer(output, stored == datatype::nodelistdt ? datatype::nodt : stored);
    const tivec all_columns = one2n(m.nc());
    // A null pointer stands for all columns. all_columns is a named variable because this
    // reference may point to it until the end.
    const tivec& chosen_columns = columns ? *columns : all_columns;
    // One buffer serves all rows, as each row is written before the next is gathered.
    std::vector<T> gathered(chosen_columns.size());
    for (const int k : m.matrices()) {
        checkpoint();
        for (const int i : rows) {
            const std::span<const T> row = std::as_const(m).row(i);
            // Column numbers start at 1 and the span at 0. Columns 3, 1 of a row 7, 8, 9 come out
            // as 9, 7, so the order of the list decides the order of the output.
            std::ranges::transform(chosen_columns, gathered.begin(), [row](int j) { return row[j - 1]; });
            writer.cells().savetyped<T>(gathered);
        }
        ui::ProgressBar::show_fraction(static_cast<double>(k) / m.nm());
    }
    // The cells have already gone to the writer; this supplies the shape, title and labels. finish
    // comes last, after the cells of every matrix.
    tsmat description(rows.n(), chosen_columns.n());
    description.title = m.title;
    description.mdvn = m.mdvn;
    description.rdvn = m.rdvn.subset(rows);
    description.cdvn = m.cdvn.subset(chosen_columns);
    // The description is built as one matrix, so the number of matrices written has to be set.
    description.setnm(m.nm());
    writer.finish(description);
}

/// Single and double precision stay as they are, whole numbers that a float may not hold exactly go as such, and the
/// narrower kinds of cell are held in single precision, which keeps every value they can have.
void write_part(const std::string& input, const std::string& output, const tivec& rows, const tivec* columns) {
    const datatype stored = ReadHeaderDatatype(input);
    switch (stored) {
        case datatype::singledt:
        case datatype::bytedt:
        case datatype::booleandt:
        case datatype::smallintdt:
        case datatype::setdt:
        case datatype::nodelistdt: return write_part<float>(input, output, stored, rows, columns);
        // A float has 24 significant bits, so 16777217 would come back as 16777216.
        case datatype::integerdt: return write_part<int>(input, output, stored, rows, columns);
        default: return write_part<double>(input, output, stored, rows, columns);
    }
}

// Form for one network and one attribute dataset, whose attributes are columns and whose rows are
// matched to the network's labels.
class TMatchDatafiles final : public ui::Form {
public:
    TMatchDatafiles() : Form("Match Network and Attribute Datasets", 4350) {
        add(group("Input Files:", netinfn.echoes("Network dataset:"), attinfn.echoes("Attribute dataset:")),
            group("Output Files:", netoutfn.echoes("Output Network dataset:"),
                  attoutfn.echoes("Output Attribute dataset:")),
            row(Method, column(CaseSensitive.echoes("Case Sensitive?"), MatchDim)), ProgressBar1, ProgressBar2);
        // The choice is fixed at Intersection, its preset, which is what run carries out.
        Method.set_enabled(false);
        netinfn.on_change([this] { setfiles(); });
        attinfn.on_change([this] { setfiles(); });
    }

private:
    // Both output names are rebuilt when either input changes, which also replaces a name typed by
    // hand. An input net gives net-matched.
    void setfiles() {
        netoutfn.set_text(BaseFileName(netinfn.text()) + "-matched");
        attoutfn.set_text(BaseFileName(attinfn.text()) + "-matched");
    }

    void activate() override { setfiles(); }

    void run() override {
        logfile log("Match Network and Attribute Datasets by Node Label");
        ui::echo(log, netinfn, attinfn, netoutfn, attoutfn, CaseSensitive);
        log.lf();
        log.report(
            [&] {
                // Labels and extents are enough to find the positions; the cells are read in
                // write_part.
                const tsmat network = load_header(netinfn.text());
                const tsmat attributes = load_header(attinfn.text());
                const int dimension = MatchDim.index();  // columns, rows, both
                // With both dimensions, one list of positions serves for rows and columns, which
                // makes sense only for a square matrix.
                if (dimension == 2 && !network.IsSquare())
                    throw Error("Matrix must be square if you select BOTH as dimension to match.");
                if (network.rdvn.isempty()) throw Error("Matrix must must have row labels.");
                if (attributes.rdvn.isempty()) throw Error("Attribute must must have row labels.");

                // For both dimensions the row labels decide, and the columns follow them.
                const tstrvec& matched = dimension == 0 ? network.cdvn : network.rdvn;
                const ValueIndex<std::string> attribute_rows = label_index(attributes.rdvn, LetterCase::significant);
                ValueIndex<std::string> shared;
                for (const std::string& label : matched) {
                    // The index takes a label once, so a repeated network label does not yield a
                    // repeated row.
                    if (attribute_rows.contains(label)) shared.appendifnew(label);
                }
                tstrvec common = shared.values();
                // This is plain character order, in which Zoe comes before ann. Both outputs take
                // their order from this list, so row i of one belongs to row i of the other.
                std::ranges::sort(common);

                // With network labels c, a, b and attribute labels b, c, d the common list is b,
                // c; the network positions are 3, 1 and the attribute positions 1, 2.
                const tivec network_positions = positions_of(common, matched, LetterCase::significant);
                const tivec attribute_positions = positions_of(common, attributes.rdvn, LetterCase::significant);
                const tivec all_rows = one2n(network.nr());
                const tivec& rows = dimension == 0 ? all_rows : network_positions;
                // Matching rows alone leaves the columns whole, which write_part takes as a null
                // pointer. The other two choices limit the columns to the matched positions.
                const tivec* columns = dimension == 1 ? nullptr : &network_positions;
                write_part(netinfn.text(), netoutfn.text(), rows, columns);
                // Attribute rows are selected in the same label order, and all attribute columns
                // stay.
                write_part(attinfn.text(), attoutfn.text(), attribute_positions, nullptr);
            },
            AfterFailure::show);
        ui::ProgressBar::show_fraction(0);
    }

    ui::InputDataset netinfn{"netinfn", "Network Dataset:"};
    ui::InputDataset attinfn{"attinfn", "Attribute Dataset (assumes attributes are columns):"};
    ui::OutputDataset netoutfn{"netoutfn", "Network Dataset:"};
    ui::OutputDataset attoutfn{"attoutfn", "Attribute Dataset"};
    ui::RadioGroup Method{
        "Method", "How to Match:", {"Network dataset", "Attribute dataset", "Intersection", "Union"}, 2};
    ui::CheckBox CaseSensitive{"CaseSensitive", "Case sensitive", true};
    ui::RadioGroup MatchDim{"MatchDim", "Dim of network dataset to match:", {"Columns", "Rows", "Both"}, 2};
    ui::ProgressBar ProgressBar1{"ProgressBar1"};
    ui::ProgressBar ProgressBar2{"ProgressBar2"};
};

}  // namespace

void ShowMatchNetworkAndAttributes() { ui::show<TMatchDatafiles>(); }

}  // namespace kovalt
