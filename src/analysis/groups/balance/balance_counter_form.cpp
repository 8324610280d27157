/*
 * Lets the user pick a positive network, a negative network and an attribute column, then reports
 * how often each balance category occurs. The run loads all three inputs, refuses sizes that do
 * not agree, and counts triples for the whole network and for each node in one waiting step. The
 * network totals are logged and saved as frequencies with proportions; the node table is saved
 * with nodes as rows and logged transposed. Both tables take their category labels from the same
 * list, in the order of the counts.
 */
#include "analysis/groups/balance/balance_counter.h"
#include "analysis/groups/balance/commands.h"
#include "base/strings.h"
#include "core/transpose.h"
#include "dataset/dataset.h"
#include "dataset/vector_datasets.h"
#include "platform/progress.h"
#include "report/log.h"
#include "report/matrix_printer.h"
#include "ui/form.h"

namespace kovalt {
namespace {

constexpr const char* not_the_same_size = "Matrices not the same size.";

class TBalanceCounter final : public ui::Form {
public:
    TBalanceCounter() : Form("Balance Counter", 4337) {
        add(group("Files", PosFn, NegFn, Attribfn, Column, NetworkOutputFn, NodeOutputFn),
            group("Node-Level Options:", egonet), group(Relations, NodeItoJ, NodeJtoI, NodeItoK));
        Relations.set_visible(false);
        // Runs both when the dataset name changes and when the field is left, so the column
        // choices follow the named file.
        const auto refill = [this] { ui::FillDimensionCombo(Column, Attribfn.text(), Dimension::columns, 0); };
        Attribfn.on_change(refill);
        Attribfn.on_exit(refill);
    }

private:
    void run() override {
        logfile log("Balance Counter");
        log.report([&] { analyse(log); });
    }

    void analyse(Log& log) const {
        const tsmat positive = load_dataset(PosFn.text());
        const tsmat negative = load_dataset(NegFn.text());
        if (positive.nr() != negative.nr()) throw Refusal(not_the_same_size);
        // A combo with no selection is clamped to index 0, so column 1 is read.
        const tivec attribute = load_line<int>(Attribfn.text(), Line::column, std::max(Column.index(), 0) + 1);
        const int n = attribute.n();
        const auto fits = [n](const tsmat& m) { return m.nr() == n && m.nc() == n; };
        // The counting loops index both networks from 1 to n with no size check of their own, so
        // anything but n by n has to be refused before them.
        if (!fits(positive) || !fits(negative)) throw Refusal(not_the_same_size);
        // This holds references only; the two matrices and the attribute must outlive the
        // counting.
        const SignedNetwork network{positive, negative, attribute};
        const auto labels = balance_category_labels();

        // The egonet box restricts the node counts alone; the network counts take in all triples.
        const auto [counts, nodes_counted] = while_waiting(
            [&] { return std::pair(count_balance_triples(network), count_node_triples(network, egonet.checked())); },
            Gauge::hidden);
        // Each ordered triple falls into exactly one category, so the sum is n(n-1)(n-2), for
        // example 24 for 4 nodes.
        std::int64_t triples = 0;
        for (const std::int64_t count : counts) triples += count;
        tsmat frequencies(balance_categories, 2);
        frequencies.cdvn = tstrvec{"Freq", "Prop"};
        log.lf();
        log.put("Triad Frequencies");
        log.lf();
        log.put(PadLeft("iRj|jRk|iRk", 12) + PadLeft("Freq", 12) + PadLeft("Prop", 12));
        log.put(" -----------" + std::string(" -----------") + " -----------");
        for (int c = 0; c < balance_categories; ++c) {
            // Fewer than three nodes give no triples, and the proportions are then 0 instead of a
            // division by zero.
            const double share = triples > 0 ? static_cast<double>(counts[c]) / static_cast<double>(triples) : 0;
            frequencies.rdvn.append(labels[c]);
            frequencies(c + 1, 1) = static_cast<float>(counts[c]);
            frequencies(c + 1, 2) = static_cast<float>(share);
            log.put(PadLeft(labels[c], 12) + PadLeft(std::to_string(counts[c]), 12) +
                    PadLeft(FloatToStrDecimals(share, 3), 12));
        }
        log.lf();
        save_dataset(NetworkOutputFn.text(), frequencies);

        // The counted result is const, so a copy is made to receive the row and column labels.
        timat nodes = nodes_counted;
        nodes.rdvn = positive.rdvn;
        for (const std::string& label : labels) nodes.cdvn.append(label);
        save_dataset(NodeOutputFn.text(), nodes, datatype::integerdt);
        // The dataset is already saved with nodes as rows; turning the table puts the 216
        // categories down the page.
        timat transposed = transposeof(nodes);
        transposed.title = "Transpose";
        DisplayMatrix(log, transposed, {.w = 5, .d = 0});
    }

    ui::InputDataset PosFn{"PosFn", "Positive Network:"};
    ui::InputDataset NegFn{"NegFn", "Negative Network:"};
    ui::InputDataset Attribfn{"Attribfn", "Attribute dataset:"};
    ui::ComboBox Column{"Column", "Which column?"};
    ui::OutputDataset NetworkOutputFn{"NetworkOutputFn", "(Output) Network level statistics:", "NetworkLevelCounts"};
    ui::OutputDataset NodeOutputFn{"NodeOutputFn", "(Output) Node level statistics:", "NodeLevelCounts"};
    ui::CheckBox egonet{"egonet", "Within egonet only", true};
    // Which relations to count is not yet offered.
    ui::GroupBox Relations{"Relations", "Which relations to include in counts:"};
    static inline const ui::Texts relation_kinds = {
        "Ps - positive tie among similars", "Pd - positive tie among dissimilars",
        "Ns - negative tie among similars", "Nd - negative tie among dissimilars",
        "s - no tie among similars",        "d - no tie among dissimilars"};
    ui::CheckList NodeItoJ{"NodeItoJ", "Node i to node j", relation_kinds};
    ui::CheckList NodeJtoI{"NodeJtoI", "Node j to node i", relation_kinds};
    ui::CheckList NodeItoK{"NodeItoK", "Node i to node k", relation_kinds};
};

}  // namespace

void ShowBalanceCounter() { ui::show<TBalanceCounter>(); }

}  // namespace kovalt
