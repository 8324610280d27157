/*
 * Cuts a list of networks down to the nodes they all share and stacks the results as matrices of
 * one dataset. The first pass numbers the nodes by key and counts the inputs that hold each one;
 * the second copies the cells whose row and column both belong to shared nodes. Two steps of
 * translation link them: maps leads from an input row to a node, and place from a node to its row
 * in the result.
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
class Tintersectiondlg final : public ui::Form {
public:
    Tintersectiondlg() : Form("Intersection Graph") {
        add(row(Memo1, Memo1.browse_button),
            ui::note("Note: Node labels are used to match nodes across different datasets."), pOutputfn);
        Memo1.browse_button.set_caption("..");
    }

private:
    void run() override {
        logfile log("Intersection Graph");
        const std::vector<std::string> names = Memo1.names();
        const std::vector<ListedNetwork> inputs = read_listed(names, log);
        ValueIndex<std::string> nodes;
        std::vector<int> counts;
        std::vector<tivec> maps;
        for (const ListedNetwork& input : inputs) {
            tivec& map = maps.emplace_back();
            // Node numbers start at 1 and this input can add at most one per row: with 10 nodes
            // known and 5 rows the highest is 15, so 16 flags are enough.
            std::vector<char> counted(nodes.n() + input.network.nr() + 1, 0);
            for (int j = 1; j <= input.network.nr(); ++j) {
                const int node = nodes.appendifnew(node_key(input.network, names[input.line - 1], j));
                counts.resize(nodes.n(), 0);
                // A label that occurs twice in one network counts once; otherwise it could reach
                // the full count without being in every input.
                if (!counted[node]) ++counts[node - 1];
                counted[node] = 1;
                map.append(node);
            }
        }
        // Only the nodes that every line has: the result is as large as they are, not as all nodes.
        tivec common;
        for (int node = 1; node <= nodes.n(); ++node) {
            // The count is compared with the lines of the list, so an input that is absent from
            // inputs keeps every node out.
            if (counts[node - 1] == static_cast<int>(names.size())) common.append(node);
        }
        // An empty list of datasets ends here too, before a result without matrices would be
        // allocated.
        if (common.isempty()) {
            log.println("No node is in every dataset of the list, so no dataset is written.");
            log.browse();
            return;
        }
        // Zero marks a node that is not shared. If nodes 2 and 5 are, place[2] is 1 and place[5]
        // is 2.
        std::vector<int> place(nodes.n() + 1, 0);
        for (int c = 1; c <= common.n(); ++c) place[common[c]] = c;

        tsmat3 result(common.n(), common.n(), static_cast<int>(names.size()));
        result.rdvn = result.cdvn = tstrvec(nodes.values()).subset(common);
        result.title = "Intersection Graph";
        // The labels are assigned by line number below, so every line needs its entry first.
        for (int line = 1; line <= result.nm(); ++line) result.mdvn.append("");
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            const ListedNetwork& input = inputs[i];
            result.mdvn[input.line] = BaseFileName(input.name);
            // maps has an entry for each row, and k also runs over columns, so neither index may
            // pass the smaller extent.
            const int size = std::min(input.network.nr(), input.network.nc());
            for (int j = 1; j <= size; ++j) {
                const int row = place[maps[i][j]];
                if (row == 0) continue;
                for (int k = 1; k <= size; ++k) {
                    // Where a label repeats within a network, several cells fall on one place and
                    // the last one read stays.
                    if (const int column = place[maps[i][k]]; column != 0)
                        result.level(input.line)(row, column) = input.network(j, k);
                }
            }
        }
        save_dataset(pOutputfn.text(), result);
        print_unless_large(log, nodes.n(), AtLimit::is_large,
                           "Display suppressed due to size. Use Data|Display to view results.",
                           [&] { DisplayDataset(log, result); });
        log.browse();
    }

    ui::DatasetList Memo1{"Memo1", "Input Datasets:"};
    ui::OutputDataset pOutputfn{"pOutputfn", "Output Dataset:", "IntersectionGraph"};
};

}  // namespace

void ShowIntersectionGraph() { ui::show<Tintersectiondlg>(); }

}  // namespace kovalt
