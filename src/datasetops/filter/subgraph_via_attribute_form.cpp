/*
 * Cuts out of a network the nodes whose value in one column of an attribute dataset meets a
 * criterion, and saves the result as a new dataset. The form offers the columns of the attribute
 * file in a list that setlabels() refills when the file name changes. validate() checks the
 * inputs, and run() opens the log and hands over to extract(). There attribute rows are matched to
 * nodes by label or position, the kept node numbers are gathered, and the same selection is
 * applied to each matrix.
 */
#include "base/comparison.h"
#include "core/cell_conversion.h"
#include "core/columns.h"
#include "core/label_ops.h"
#include "core/submatrix.h"
#include "core/value_index.h"
#include "dataset/dataset.h"
#include "datasetops/filter/commands.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// In the order of the MatchBy buttons, since the chosen index is read as this type.
enum class MatchNodes { labels, position };

/// A missing value passes no test, and "=" asks for the very value.
bool passes(float value, Comparison comparison, float cutoff) {
    // Comes first because missing values are stored as very large numbers, which would pass a >
    // test.
    if (is_missing(value)) return false;
    return comparison == Comparison::equal ? value == cutoff : satisfies(value, comparison, cutoff);
}

class TExtractSubgraph final : public ui::Form {
public:
    TExtractSubgraph() : Form(" Extract Subgraph Via Attribute Vector") {
        NetFn.echoes("Input Network dataset:");
        add(group("Files", NetFn, AttribFn.echoes("Input Attribute dataset:"), OutputFn), column,
            MatchBy.echoes("Match Nodes by"), group("Keep nodes with attribute values ...", row(Op, Cutoff)));
        OutputFn.follow(NetFn, "-ext");
        OutputFn.notes_saved("Subgraph saved as dataset ", SavedAs::path_column);
        AttribFn.on_change([this] { setlabels(); });
        column.on_enter([this] {
            // Only the prompt is in the list, so the columns have not been read yet.
            if (column.count() <= 1) setlabels();
        });
    }

private:
    void setlabels() {
        // Without a file to read, the list stays as it is.
        if (!HeaderFileExists(AttribFn.text())) return;
        const tsmat header = load_header(AttribFn.text());
        // The prompt takes index 0, so the index of an item equals its column number, and
        // validate() can refuse 0 as no choice.
        ui::Texts items{"Select:"};
        for (int j = 1; j <= header.nc(); ++j) items.push_back(label_or_number(header.cdvn, j));
        column.set_items(items, 1);
    }

    float cutoff() const {
        if (Cutoff.empty()) return 0;
        return static_cast<float>(Cutoff.plain_real());
    }

    void validate() override {
        if (column.index() <= 0) throw Error("Select the column of the attribute dataset that holds the attribute.");
        // The value is dropped; the call serves to bring up errors in the number before run()
        // starts.
        cutoff();
    }

    void run() override {
        logfile log("Extract Subgraph via Attribute Vector");
        ui::echo(log, NetFn, AttribFn);
        log.putstr("Criterion:", column.text() + " " + Op.text() + " " + Cutoff.text());
        log.report([&] { extract(log); }, AfterFailure::show);
    }

    void extract(Log& log) {
        tsmatds network = open_dataset(NetFn.text());
        // One list of nodes selects both rows and columns, which needs a square matrix.
        require_square(network);
        const tsmat attributes = load_dataset(AttribFn.text());
        // The list was filled earlier from the header, and the file may have changed since.
        if (column.index() > attributes.nc())
            throw Error(fmt::format("{} has no column {}.", AttribFn.text(), column.index()));
        const tsvec values = extractcolumn<float>(attributes, column.index());
        // Labels can be matched only if the network has them on both sides and the attributes on
        // their rows. Setting the control itself makes the echo below show the method really used,
        // which is why run() does not echo it.
        if (!network.rdvn.hasval() || !network.cdvn.hasval() || !attributes.rdvn.hasval())
            MatchBy.set_index(static_cast<int>(MatchNodes::position));
        const bool by_labels = MatchBy.as<MatchNodes>() == MatchNodes::labels;
        ui::echo(log, MatchBy);
        log.lf();

        const ValueIndex<std::string> nodes(by_labels ? network.rdvn : tstrvec());
        // Must follow the order of the items in Op: item 0 is > and item 3 is <=.
        const Comparison comparison = Op.as_one_of({Comparison::greater, Comparison::greater_or_equal,
                                                    Comparison::equal, Comparison::less_or_equal, Comparison::less});
        const float cut = cutoff_for<float>(cutoff());
        tivec kept;
        for (int i = 1; i <= values.n(); ++i) {
            // Zero means no such node. By position, with 12 attribute rows and 10 nodes, rows 11
            // and 12 give 0 and are skipped. Node numbers are kept in the order of the attribute
            // rows.
            const int node = by_labels ? nodes.lookup(attributes.rdvn[i]) : (i <= network.nr() ? i : 0);
            if (node > 0 && passes(values[i], comparison, cut)) kept.append(node);
        }
        // Refused before the writer is created, so no output is begun for an empty selection.
        if (kept.isempty()) throw Refusal("ERROR: No node of the network meets the criterion.");

        DatasetWriter writer(OutputFn.text());
        // Declared outside the loop because the listing below prints what it holds at the end, the
        // part from the last matrix.
        tsmat part;
        for (const int k : network.matrices()) {
            checkpoint(k, network.nm());
            part = submatrix<float>(network, kept, kept);
            writer.append(part);
        }
        writer.finish();
        log.println("Extracted subgraph has {} nodes.", kept.n());
        log.lf();
        print_unless_large(log, kept.n(), AtLimit::is_large, {}, [&] {
            DisplayMatrixDefault(log, part, "Subgraph");
            log.lf();
        });
        OutputFn.saved(log);

        log.lf();
    }

    ui::InputDataset NetFn{"NetFn", "Input Network:"};
    ui::InputDataset AttribFn{"AttribFn", "Input Attribute Vector:"};
    ui::OutputDataset OutputFn{"OutputFn", "Output Matrix:"};
    ui::ComboBox column{"column", "Column:", {"Select:"}};
    ui::RadioGroup MatchBy{"MatchBy", "Match nodes by:", {"Labels", "Position in file"}};
    ui::ComboBox Op{"Op", "", {">", ">=", "=", "<=", "<"}};
    ui::Edit Cutoff{"Cutoff", "", "0"};
};

}  // namespace

void ShowExtractSubgraph() { ui::show<TExtractSubgraph>(); }

}  // namespace kovalt
