/*
 * Brings several one-mode networks onto one list of nodes, which becomes both the rows and the
 * columns of every output. The row and column labels of each input are first reduced to one list
 * by the asymmetry choice, and the method then combines these lists across the inputs. Each input
 * is matched to the result and written under its name with the suffix.
 */
#include "base/values.h"
#include "dataset/dataset.h"
#include "datasetops/matching/commands.h"
#include "datasetops/matching/matched_outputs.h"
#include "ui/echo.h"
#include "ui/form.h"

namespace kovalt {
namespace {

// Only first_dataset is told apart from the others in node_list; lexicographic and numerical take
// the same path.
enum class NodeOrder { first_dataset, lexicographic, numerical };

class TMatch1ModeDatasets final : public ui::Form {
public:
    TMatch1ModeDatasets() : Form("  Match 1-Mode Networks", 4350) {
        add(Note, group("Datasets to match:", Memo1.echoes("Input files:", ui::ListEcho::under_heading)),
            row(Method.echoes("Method"), SortMethod.echoes("Sort Method")),
            row(HandleAsymmetry.echoes("Handle asymmetry")),
            group("Options", Suffix.echoes("Suffix"), CaseSensitive, RecodeNa.echoes("Treat non-values as 0s?")));
        Memo1.browse_button.set_caption("...");
        Memo1.clear_button.set_caption("X");
        // The user cannot change these two boxes, which start with CaseSensitive checked and
        // RecodeNa clear.
        CaseSensitive.set_enabled(false);
        RecodeNa.set_enabled(false);
    }

private:
    void run() override {
        tlogfile log("Match 1-Mode Matrices");
        ui::echo(log, Memo1, Method, SortMethod, CaseSensitive, HandleAsymmetry, Suffix, RecodeNa);
        log.lf();
        log.report([&] { match(log); }, AfterFailure::show);
    }

    void match(Log& log) {
        const Names inputs = existing_datasets(log, Memo1.names());
        Memo1.set_lines(inputs);
        const tstrvec nodes = node_list(inputs);
        // Tested before the loop, so that nothing is written when the inputs share no node.
        if (nodes.isempty()) throw Error("No labels in common across datasets.");
        Names outputs;
        for (const std::string& input : inputs) {
            outputs.push_back(matched_name(input, Suffix.text()));
            // The asymmetry choice must be the same one that node_list used; otherwise nodes could
            // be looked up among labels that did not go into the list.
            const MatchedPositions at = match_nodes(load_header(input), nodes, HandleAsymmetry.as<NodeLabels>());
            // The list is passed twice, for rows and for columns, which makes the output square
            // with the same labels on both sides.
            write_matched(input, outputs.back(), at, nodes, nodes, RecodeNa.checked() ? 0 : missing);
        }
        log.println("Use the Display function to see the newly create matrices\n\nNEWLY CREATED DATASETS:\n");
        list_outputs(log, outputs);
        log.lf();
    }

    tstrvec node_list(const Names& inputs) const {
        const auto how = Method.as<LabelSet>();
        // For the primary method the first header alone is read, as the others cannot add nodes.
        // The first dataset is the first of those that exist, not of those typed. The test for an
        // empty list guards front().
        const Names read = how == LabelSet::primary && !inputs.empty() ? Names{inputs.front()} : inputs;
        std::vector<tstrvec> lists;
        for (const tsmat& header : headers_of(read))
            lists.push_back(node_labels(header, HandleAsymmetry.as<NodeLabels>()));
        // Combines across datasets, after each has been reduced to one list. An intersection here
        // keeps a node only if the reduced list of every input has it.
        tstrvec nodes = combine_labels(lists, how);
        // Numeric labels are sorted as texts too.
        if (SortMethod.as<NodeOrder>() != NodeOrder::first_dataset) sort_labels(nodes);
        return nodes;
    }

    ui::Label Note{"Note",
                   "NOTE: This procedure is not suitable for matching a network dataset to an attribute dataset, nor "
                   "for matching attribute datasets to networks"};
    ui::DatasetList Memo1{"Memo1"};
    // Read as a LabelSet by position, so the captions must stay in the order of its values. The
    // initial choice is the intersection.
    ui::RadioGroup Method{
        "Method",
        "Which nodes to end up with",
        {"Primary - only nodes in the first dataset will be used", "Intersection - only nodes present in all datasets",
         "Union - nodes found in ANY of the datasets"},
        1};
    ui::RadioGroup SortMethod{"SortMethod",
                              "Sort Results By",
                              {"Primary - Order of nodes in first dataset", "Lexicographic - Alphabetical order",
                               "Numerical - (Only for numeric labels)"},
                              1};
    // Read as a NodeLabels by position. The initial choice, 2, uses a label only where it is both
    // a row and a column of the dataset.
    ui::RadioGroup HandleAsymmetry{"HandleAsymmetry",
                                   "If row and column labels aren't the same:",
                                   {"Choose the ROW labels", "Choose the COLUMN labels",
                                    "Intersection - Choose labels present in both rows and columns",
                                    "Union - Choose labels that appear in either rows or columns"},
                                   2};
    ui::Edit Suffix{"Suffix", "Suffix for Output Files:", "-Matched"};
    ui::CheckBox CaseSensitive{"CaseSensitive", "Case sensitive", true};
    ui::CheckBox RecodeNa{"RecodeNa", "Code NA as 0"};
};

}  // namespace

void ShowMatchOneModeDatasets() { ui::show<TMatch1ModeDatasets>(); }

}  // namespace kovalt
