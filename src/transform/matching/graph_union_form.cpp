/*
 * Merges a list of networks into one graph and records which networks each node came from. A first
 * pass gives the nodes of each input a number in the union, kept in one map per input; a second
 * pass sends the cells through these maps and combines those that meet. Cells that received no
 * value are settled last, when all inputs have been seen. The membership dataset and the graph
 * share one set of node labels.
 */
#include <fmt/format.h>

#include "dataset/dataset.h"
#include "report/log.h"
#include "report/matrix_listing.h"
#include "report/matrix_printer.h"
#include "storage/dataset_names.h"
#include "transform/matching/commands.h"
#include "transform/matching/node_keys.h"
#include "ui/form.h"

namespace kovalt {
namespace {
class TUnionDlg final : public ui::Form {
public:
    TUnionDlg() : Form("Graph Union") {
        add(row(Memo1, Memo1.browse_button), pOutputfn, pnetworkidfn,
            group("Options", pMatchLabels, ui::note("For links between graphs:"), pUseMissing, pUseZeros,
                  pAddDuplicates),
            PrefixType);
        Memo1.browse_button.set_caption("..");
        pMatchLabels.on_change([this] { PrefixType.set_enabled(!pMatchLabels.checked()); });
    }

private:
    // Prefixes apply only to unmatched nodes. The change handler follows later clicks, and this
    // sets the same state when the form opens.
    void activate() override { PrefixType.set_enabled(!pMatchLabels.checked()); }

    // Gives the text that names node j in the union. When matching, it is the key from node_key
    // and the prefix choice is ignored. Otherwise, for file net, relation likes and node Ann, the
    // choices give Ann, net-Ann and likesAnn; without a relation label the last is net-1Ann.
    std::string union_label(const ListedNetwork& input, int j) const {
        const std::string file = BaseFileName(input.name);
        if (pMatchLabels.checked()) return node_key(input.network, file, j);
        const std::string label = input.network.rdvn.isempty() ? std::to_string(j) : input.network.rdvn.labelget(j);
        switch (PrefixType.index()) {
            case 1: return file + "-" + label;
            case 2: return (input.network.mdvn.isempty() ? file + "-1" : input.network.mdvn[1]) + label;
            default: return label;
        }
    }

    void run() override {
        const std::string output = OutputPath(pOutputfn.text());
        logfile log("Graph Union");
        const std::vector<std::string> names = Memo1.names();
        const std::vector<ListedNetwork> inputs = read_listed(names, log);

        // Matched nodes merge by label; otherwise every node is a node of its own.
        ValueIndex<std::string> matched;
        tstrvec labels;
        // maps[i][j] is the union node of row j of input i.
        std::vector<tivec> maps;
        for (const ListedNetwork& input : inputs) {
            tivec& map = maps.emplace_back();
            for (int j = 1; j <= input.network.nr(); ++j) {
                const std::string label = union_label(input, j);
                if (!pMatchLabels.checked()) {
                    // append returns the position of the new label, which serves as the node
                    // number, so equal labels stay separate nodes here.
                    map.append(labels.append(label));
                    continue;
                }
                const int before = matched.n();
                map.append(matched.appendifnew(label));
                // labels grows only when matched does, which keeps the two numberings equal.
                // Inputs with A, B and B, C give the maps 1, 2 and 2, 3 and the labels A, B, C.
                if (matched.n() > before) labels.append(label);
            }
        }
        const int n = labels.n(), lines = static_cast<int>(names.size());
        tsmat graph(n, n);
        // What each cell of the union has met: nothing, only missing cells, or a value.
        enum Met : char { none, only_missing, value };
        // The cast makes the product a size_t; 50000 nodes need 2500000000 cells, more than a
        // 32-bit int holds.
        std::vector<Met> met(static_cast<std::size_t>(n) * n, none);
        timat membership(n, lines + 1);
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const ListedNetwork& input = inputs[i];
            const tivec& map = maps[i];
            // j and k each serve as a row and as a column index, so the smaller extent bounds
            // both.
            const int size = std::min(input.network.nr(), input.network.nc());
            for (int j = 1; j <= size; ++j) {
                membership(map[j], input.line) = 1;
                membership(map[j], lines + 1) = input.line;
                for (int k = 1; k <= size; ++k) {
                    const float x = input.network(j, k);
                    // Cells lie row by row from 0 while nodes count from 1: with n = 4, the pair
                    // 2, 3 is at 1 * 4 + 3 - 1 = 6.
                    Met& state = met[static_cast<std::size_t>(map[j] - 1) * n + map[k] - 1];
                    float& cell = graph(map[j], map[k]);
                    if (is_missing(x)) {
                        // A missing cell never replaces a value, whichever of the two comes first.
                        if (state == none) state = only_missing;
                    } else if (state != value) {
                        cell = x;
                        state = value;
                    } else if (pAddDuplicates.checked()) {
                        cell = static_cast<float>(static_cast<double>(cell) + x);
                    } else if (cell <= 0) {
                        cell = x;
                    }
                }
            }
        }
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                const Met state = met[static_cast<std::size_t>(i - 1) * n + j - 1];
                // A pair that met only missing cells is missing under either option. A pair that
                // no input covers becomes missing only on request, and never on the diagonal.
                if (state == only_missing || (state == none && pUseMissing.checked() && i != j)) graph(i, j) = missing;
            }
        }
        graph.rdvn = graph.cdvn = membership.rdvn = labels;
        graph.title = "Union Graph";
        // Column names follow the lines of the list, as the input.line index does, with the
        // partition after them.
        for (const std::string& name : names) membership.cdvn.append(BaseFileName(name));
        membership.cdvn.append("Partition");
        save_dataset(pnetworkidfn.text(), membership, datatype::integerdt);
        save_dataset(output, graph);
        print_unless_large(log, n, AtLimit::is_large,
                           "Display suppressed due to size. Use Data|Display to view results.",
                           [&] { DisplayMatrix(log, graph); });
        log.browse();
    }

    ui::DatasetList Memo1{"Memo1", "Input Datasets:"};
    ui::OutputDataset pOutputfn{"pOutputfn", "Output Network:", "UnionGraph"};
    ui::OutputDataset pnetworkidfn{"pnetworkidfn", "Output Vector (identifies source net for each node):", "NetworkId"};
    ui::CheckBox pMatchLabels{"pMatchLabels", "Match on labels", true};
    ui::RadioButton pUseMissing{"pUseMissing", "Use missing values"};
    ui::RadioButton pUseZeros{"pUseZeros", "Use zeros", true};
    ui::CheckBox pAddDuplicates{"pAddDuplicates", "Add up duplicate ties", true};
    ui::RadioGroup PrefixType{"PrefixType", "Prefix labels with:", {"Nothing", "Filename", "Relation name"}};
};

}  // namespace

void ShowGraphUnion() { ui::show<TUnionDlg>(); }

}  // namespace kovalt
